#include "platform/afx/Rect.h"

#include <gtest/gtest.h>

namespace
{
::testing::AssertionResult Is(const RECT& rc, LONG l, LONG t, LONG r, LONG b)
{
    if (rc.left == l && rc.top == t && rc.right == r && rc.bottom == b)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
}
} // namespace

TEST(AfxGeometry, RectanglesIncludeTheirTopLeftAndExcludeTheirBottomRight)
{
    const CRect rc(10, 20, 50, 80);
    EXPECT_EQ(rc.Width(), 40);
    EXPECT_EQ(rc.Height(), 60);
    EXPECT_EQ(rc.Size(), CSize(40, 60));
    EXPECT_EQ(rc.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(rc.BottomRight(), CPoint(50, 80));
    EXPECT_EQ(rc.CenterPoint(), CPoint(30, 50));
    EXPECT_TRUE(rc.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(rc.PtInRect(CPoint(50, 20)));
    EXPECT_FALSE(rc.PtInRect(CPoint(10, 80)));
    EXPECT_FALSE(rc.IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(Is(CRect(CPoint(1, 2), CSize(3, 4)), 1, 2, 4, 6));

    // The corners are the rectangle's own fields.
    CRect moving(0, 0, 4, 4);
    moving.BottomRight() = CPoint(9, 8);
    EXPECT_TRUE(Is(moving, 0, 0, 9, 8));
}

TEST(AfxGeometry, RectanglesGrowShrinkMoveAndCombine)
{
    static const struct
    {
        const char* pszName;
        void (*apply)(CRect& rc);
        RECT result;
    } kCases[] = {
        {"deflate by x, y", [](CRect& rc) { rc.DeflateRect(2, 3); }, {12, 23, 48, 77}},
        {"deflate by sides", [](CRect& rc) { rc.DeflateRect(1, 2, 3, 4); }, {11, 22, 47, 76}},
        {"deflate by a rectangle",
         [](CRect& rc)
         {
             const RECT by{1, 2, 3, 4};
             rc.DeflateRect(&by);
         },
         {11, 22, 47, 76}},
        {"inflate", [](CRect& rc) { rc.InflateRect(1, 1); }, {9, 19, 51, 81}},
        {"inflate by size", [](CRect& rc) { rc.InflateRect(CSize(2, 0)); }, {8, 20, 52, 80}},
        {"offset", [](CRect& rc) { rc.OffsetRect(-10, 5); }, {0, 25, 40, 85}},
        {"move to", [](CRect& rc) { rc.MoveToXY(0, 0); }, {0, 0, 40, 60}},
        {"plus a point", [](CRect& rc) { rc += CPoint(1, 1); }, {11, 21, 51, 81}},
        {"minus a size", [](CRect& rc) { rc = rc - CSize(10, 20); }, {0, 0, 40, 60}},
        {"intersect", [](CRect& rc) { rc &= CRect(30, 0, 100, 30); }, {30, 20, 50, 30}},
        {"intersect apart", [](CRect& rc) { rc &= CRect(60, 0, 100, 30); }, {0, 0, 0, 0}},
        {"union", [](CRect& rc) { rc |= CRect(0, 0, 5, 5); }, {0, 0, 50, 80}},
        {"union with an empty one", [](CRect& rc) { rc |= CRect(0, 0, 0, 5); }, {10, 20, 50, 80}},
        {"normalize",
         [](CRect& rc)
         {
             rc.SetRect(5, 6, 1, 2);
             rc.NormalizeRect();
         },
         {1, 2, 5, 6}},
    };
    for (const auto& c : kCases)
    {
        CRect rc(10, 20, 50, 80);
        c.apply(rc);
        EXPECT_TRUE(Is(rc, c.result.left, c.result.top, c.result.right, c.result.bottom)) << c.pszName;
    }
    CRect rc;
    EXPECT_FALSE(rc.IntersectRect(CRect(0, 0, 5, 5), CRect(5, 0, 9, 5)));
    EXPECT_TRUE(rc.UnionRect(CRect(0, 0, 5, 5), CRect(5, 0, 9, 5)));
    EXPECT_TRUE(Is(rc, 0, 0, 9, 5));
    EXPECT_FALSE(rc.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_TRUE(rc == CRect());
}

TEST(AfxGeometry, PointsAndSizesAddUp)
{
    CPoint pt(3, 4);
    pt += CSize(1, 1);
    EXPECT_EQ(pt, CPoint(4, 5));
    EXPECT_EQ(pt - CPoint(1, 2), CSize(3, 3));
    EXPECT_EQ(pt + CPoint(1, 1), CPoint(5, 6));
    EXPECT_EQ(-pt, CPoint(-4, -5));
    pt.Offset(-4, -5);
    EXPECT_EQ(pt, CPoint(0, 0));
    // A message's coordinates, both signed.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(0xFFFE0005)), CPoint(5, -2));
    CSize size(2, 3);
    size += CSize(1, 1);
    EXPECT_EQ(size, CSize(3, 4));
    EXPECT_NE(size, CSize(3, 5));
    EXPECT_EQ(-size, CSize(-3, -4));
}
