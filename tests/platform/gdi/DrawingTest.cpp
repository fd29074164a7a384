#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

namespace
{
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kPen = RGB(0x20, 0x40, 0x60);
const COLORREF kBrush = RGB(0xC0, 0xA0, 0x80);

bool Inside(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}
} // namespace

TEST(GdiDrawing, RectanglesAndFillsStopShortOfTheRightAndBottomEdges)
{
    // Each case draws on a 10x8 white canvas and names, for every pixel, the colour it must have.
    static const struct
    {
        const char* pszName;
        int nPenStyle; // -1: no pen selected change (fills)
        int nOp;       // 0 Rectangle, 1 FillRect, 2 FrameRect
        RECT rc;
        COLORREF (*expected)(int x, int y);
    } kCases[] = {
        {"Rectangle, pen and brush",
         PS_SOLID,
         0,
         {1, 1, 8, 6},
         [](int x, int y) -> COLORREF
         {
             if (!Inside(x, y, 1, 1, 8, 6))
                 return kWhite;
             return Inside(x, y, 2, 2, 7, 5) ? kBrush : kPen;
         }},
        {"Rectangle, null pen",
         PS_NULL,
         0,
         {1, 1, 8, 6},
         [](int x, int y) -> COLORREF { return Inside(x, y, 1, 1, 7, 5) ? kBrush : kWhite; }},
        {"Rectangle, corners given backwards",
         PS_SOLID,
         0,
         {8, 6, 1, 1},
         [](int x, int y) -> COLORREF
         {
             if (!Inside(x, y, 1, 1, 8, 6))
                 return kWhite;
             return Inside(x, y, 2, 2, 7, 5) ? kBrush : kPen;
         }},
        {"Rectangle one pixel high",
         PS_SOLID,
         0,
         {2, 3, 6, 4},
         [](int x, int y) -> COLORREF { return Inside(x, y, 2, 3, 6, 4) ? kPen : kWhite; }},
        {"FillRect",
         -1,
         1,
         {2, 1, 9, 7},
         [](int x, int y) -> COLORREF { return Inside(x, y, 2, 1, 9, 7) ? kBrush : kWhite; }},
        {"FillRect of an empty rectangle", -1, 1, {5, 5, 5, 7}, [](int, int) -> COLORREF { return kWhite; }},
        {"FrameRect",
         -1,
         2,
         {0, 0, 10, 8},
         [](int x, int y) -> COLORREF { return Inside(x, y, 1, 1, 9, 7) ? kWhite : kBrush; }},
    };
    for (const auto& c : kCases)
    {
        CPixelCanvas canvas(10, 8);
        HPEN hPen = CreatePen(c.nPenStyle < 0 ? PS_SOLID : c.nPenStyle, 1, kPen);
        HBRUSH hBrush = CreateSolidBrush(kBrush);
        HGDIOBJ hOldPen = SelectObject(canvas.DC(), hPen);
        HGDIOBJ hOldBrush = SelectObject(canvas.DC(), hBrush);
        switch (c.nOp)
        {
            case 0:
                EXPECT_TRUE(Rectangle(canvas.DC(), c.rc.left, c.rc.top, c.rc.right, c.rc.bottom))
                    << c.pszName;
                break;
            case 1: EXPECT_TRUE(FillRect(canvas.DC(), &c.rc, hBrush)) << c.pszName; break;
            default: EXPECT_TRUE(FrameRect(canvas.DC(), &c.rc, hBrush)) << c.pszName; break;
        }
        EXPECT_TRUE(canvas.Matches(c.expected)) << c.pszName;
        SelectObject(canvas.DC(), hOldPen);
        SelectObject(canvas.DC(), hOldBrush);
        DeleteObject(hPen);
        DeleteObject(hBrush);
    }
}

TEST(GdiDrawing, FillRectTakesASystemColourIndexPlusOneAsItsBrush)
{
    CPixelCanvas canvas(3, 3);
    RECT rc{0, 0, 3, 3};
    EXPECT_TRUE(
        FillRect(canvas.DC(), &rc, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNSHADOW + 1))));
    EXPECT_EQ(canvas.Count(GetSysColor(COLOR_BTNSHADOW)), 9);
    // The null brush paints nothing; a stale brush is refused.
    canvas.Fill(kWhite);
    EXPECT_TRUE(FillRect(canvas.DC(), &rc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_EQ(canvas.Count(kWhite), 9);
    HBRUSH hGone = CreateSolidBrush(0);
    DeleteObject(hGone);
    EXPECT_FALSE(FillRect(canvas.DC(), &rc, hGone));
}

TEST(GdiDrawing, LinesLeaveOutTheirEndPoint)
{
    static const struct
    {
        const char* pszName;
        POINT from;
        POINT to;
        const char* pszPicture; // 6x4, X the pen
    } kCases[] = {
        {"left to right",
         {1, 1},
         {5, 1},
         "......"
         ".XXXX."
         "......"
         "......"},
        {"right to left",
         {5, 1},
         {1, 1},
         "......"
         "..XXXX"
         "......"
         "......"},
        {"downwards",
         {2, 0},
         {2, 3},
         "..X..."
         "..X..."
         "..X..."
         "......"},
        {"upwards",
         {2, 3},
         {2, 0},
         "......"
         "..X..."
         "..X..."
         "..X..."},
        {"diagonal",
         {0, 0},
         {3, 3},
         "X....."
         ".X...."
         "..X..."
         "......"},
        {"a point",
         {3, 2},
         {3, 2},
         "......"
         "......"
         "......"
         "......"},
    };
    for (const auto& c : kCases)
    {
        CPixelCanvas canvas(6, 4);
        HPEN hPen = CreatePen(PS_SOLID, 1, kPen);
        HGDIOBJ hOld = SelectObject(canvas.DC(), hPen);
        MoveToEx(canvas.DC(), c.from.x, c.from.y, nullptr);
        EXPECT_TRUE(LineTo(canvas.DC(), c.to.x, c.to.y)) << c.pszName;
        POINT pt{};
        GetCurrentPositionEx(canvas.DC(), &pt);
        EXPECT_EQ(pt.x, c.to.x) << c.pszName;
        EXPECT_TRUE(
            canvas.Matches([&](int x, int y) { return c.pszPicture[y * 6 + x] == 'X' ? kPen : kWhite; }))
            << c.pszName;
        SelectObject(canvas.DC(), hOld);
        DeleteObject(hPen);
    }
}

TEST(GdiDrawing, ADottedPenDrawsThreeOnThreeOffWithTheBackgroundInOpaqueMode)
{
    const COLORREF kBk = RGB(0xEE, 0x11, 0x22);
    for (int nMode : {TRANSPARENT, OPAQUE})
    {
        CPixelCanvas canvas(14, 1);
        HPEN hPen = CreatePen(PS_DOT, 1, kPen);
        HGDIOBJ hOld = SelectObject(canvas.DC(), hPen);
        SetBkMode(canvas.DC(), nMode);
        SetBkColor(canvas.DC(), kBk);
        MoveToEx(canvas.DC(), 0, 0, nullptr);
        LineTo(canvas.DC(), 13, 0);
        EXPECT_TRUE(canvas.Matches(
            [&](int x, int)
            {
                if (x == 13)
                    return kWhite;
                return (x / 3) % 2 == 0 ? kPen : (nMode == OPAQUE ? kBk : kWhite);
            }))
            << nMode;
        SelectObject(canvas.DC(), hOld);
        DeleteObject(hPen);
    }
}

TEST(GdiDrawing, RasterOperationsOfPensAndBlits)
{
    CPixelCanvas canvas(4, 1, RGB(0x0F, 0xF0, 0x55));
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
    HGDIOBJ hOld = SelectObject(canvas.DC(), hPen);
    SetROP2(canvas.DC(), R2_XORPEN);
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    LineTo(canvas.DC(), 2, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(0xF0, 0x0F, 0xAA));
    EXPECT_EQ(canvas.At(2, 0), RGB(0x0F, 0xF0, 0x55));
    // Twice gives back what was there.
    MoveToEx(canvas.DC(), 0, 0, nullptr);
    LineTo(canvas.DC(), 2, 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(0x0F, 0xF0, 0x55));
    SetROP2(canvas.DC(), R2_NOP);
    LineTo(canvas.DC(), 4, 0);
    EXPECT_EQ(canvas.Count(RGB(0x0F, 0xF0, 0x55)), 4);
    SelectObject(canvas.DC(), hOld);
    DeleteObject(hPen);

    EXPECT_TRUE(PatBlt(canvas.DC(), 0, 0, 2, 1, DSTINVERT));
    EXPECT_TRUE(PatBlt(canvas.DC(), 2, 0, 1, 1, BLACKNESS));
    EXPECT_TRUE(PatBlt(canvas.DC(), 3, 0, 1, 1, PATCOPY)); // the default white brush
    EXPECT_EQ(canvas.At(0, 0), RGB(0xF0, 0x0F, 0xAA));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(3, 0), RGB(255, 255, 255));
    EXPECT_FALSE(PatBlt(canvas.DC(), 0, 0, 1, 1, SRCCOPY));
}

TEST(GdiDrawing, BitBltCopiesBetweenDcsThroughTheirOrigins)
{
    CPixelCanvas source(4, 4);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            SetPixel(source.DC(), x, y, RGB(x * 10, y * 10, 7));
        }
    }
    CPixelCanvas target(5, 5, RGB(1, 2, 3));
    SetViewportOrgEx(target.DC(), 1, 1, nullptr);
    EXPECT_TRUE(BitBlt(target.DC(), 0, 0, 2, 3, source.DC(), 2, 1, SRCCOPY));
    EXPECT_TRUE(target.Matches(
        [](int x, int y)
        {
            if (Inside(x, y, 1, 1, 3, 4))
                return RGB((x - 1 + 2) * 10, (y - 1 + 1) * 10, 7);
            return RGB(1, 2, 3);
        }));
    // SRCINVERT onto itself, overlapping, reads the source before writing.
    EXPECT_TRUE(BitBlt(source.DC(), 1, 0, 3, 1, source.DC(), 0, 0, SRCCOPY));
    EXPECT_EQ(source.At(1, 0), RGB(0, 0, 7));
    EXPECT_EQ(source.At(3, 0), RGB(20, 0, 7));
    EXPECT_FALSE(BitBlt(target.DC(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiDrawing, ClippingLimitsEveryDrawingAndGetClipBoxReportsIt)
{
    CPixelCanvas canvas(8, 6);
    RECT rcBox{};
    EXPECT_EQ(GetClipBox(canvas.DC(), &rcBox), SIMPLEREGION);
    EXPECT_EQ(rcBox.right, 8);
    EXPECT_EQ(rcBox.bottom, 6);

    EXPECT_EQ(IntersectClipRect(canvas.DC(), 1, 1, 7, 5), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(canvas.DC(), 3, 0, 5, 8), COMPLEXREGION);
    RECT rcAll{0, 0, 8, 6};
    FillRect(canvas.DC(), &rcAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(canvas.Matches(
        [](int x, int y) { return Inside(x, y, 1, 1, 7, 5) && !(x >= 3 && x < 5) ? RGB(0, 0, 0) : kWhite; }));
    EXPECT_EQ(GetClipBox(canvas.DC(), &rcBox), COMPLEXREGION);
    EXPECT_EQ(rcBox.left, 1);
    EXPECT_EQ(rcBox.right, 7);
    EXPECT_EQ(GetPixel(canvas.DC(), 3, 2), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.DC(), 3, 2, RGB(1, 1, 1)), CLR_INVALID);

    // A region replaces the clip, in device coordinates; the viewport origin moves logical coordinates.
    HRGN hRegion = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectClipRgn(canvas.DC(), hRegion), SIMPLEREGION);
    DeleteObject(hRegion);
    SetViewportOrgEx(canvas.DC(), 1, 1, nullptr);
    EXPECT_EQ(GetClipBox(canvas.DC(), &rcBox), SIMPLEREGION);
    EXPECT_EQ(rcBox.left, -1);
    EXPECT_EQ(rcBox.bottom, 1);
    canvas.Fill(kWhite);
    FillRect(canvas.DC(), &rcAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(
        canvas.Matches([](int x, int y) { return Inside(x, y, 1, 1, 2, 2) ? RGB(0, 0, 0) : kWhite; }));
    EXPECT_EQ(SelectClipRgn(canvas.DC(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(canvas.DC(), &rcBox), SIMPLEREGION);
    EXPECT_EQ(rcBox.right, 7);

    // Everything clipped away: nothing is drawn.
    IntersectClipRect(canvas.DC(), 0, 0, 0, 0);
    EXPECT_EQ(GetClipBox(canvas.DC(), &rcBox), NULLREGION);
    canvas.Fill(kWhite);
    FillRect(canvas.DC(), &rcAll, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Count(kWhite), 48);
}

TEST(GdiDrawing, OriginsMoveLogicalCoordinates)
{
    CPixelCanvas canvas(6, 6);
    POINT ptOld{};
    EXPECT_TRUE(SetViewportOrgEx(canvas.DC(), 2, 1, &ptOld));
    EXPECT_TRUE(OffsetViewportOrgEx(canvas.DC(), 1, 1, &ptOld));
    EXPECT_EQ(ptOld.x, 2);
    EXPECT_TRUE(SetWindowOrgEx(canvas.DC(), 1, 0, nullptr));
    // Device = logical - window origin + viewport origin = (x + 2, y + 2).
    SetPixel(canvas.DC(), 0, 0, RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(2, 2), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(canvas.DC(), 0, 0), RGB(9, 9, 9));
    POINT pts[] = {{0, 0}, {3, 3}};
    LPtoDP(canvas.DC(), pts, 2);
    EXPECT_EQ(pts[1].x, 5);
    DPtoLP(canvas.DC(), pts, 2);
    EXPECT_EQ(pts[1].x, 3);
}

TEST(GdiDrawing, AFocusRectangleInvertsEveryOtherPixelAndTheSecondOneRemovesIt)
{
    const COLORREF kBack = RGB(0x30, 0x60, 0x90);
    const COLORREF kInverted = RGB(0xCF, 0x9F, 0x6F);
    CPixelCanvas canvas(8, 6, kBack);
    RECT rc{1, 1, 7, 5};
    EXPECT_TRUE(DrawFocusRect(canvas.DC(), &rc));
    EXPECT_TRUE(canvas.Matches(
        [&](int x, int y)
        {
            const bool bFrame = Inside(x, y, 1, 1, 7, 5) && !Inside(x, y, 2, 2, 6, 4);
            return bFrame && (x + y) % 2 == 0 ? kInverted : kBack;
        }));
    EXPECT_TRUE(DrawFocusRect(canvas.DC(), &rc));
    EXPECT_EQ(canvas.Count(kBack), 48);
}

TEST(GdiDrawing, ShapesThroughQtStayInsideTheirRectangle)
{
    CPixelCanvas canvas(12, 10);
    HBRUSH hBrush = CreateSolidBrush(kBrush);
    HGDIOBJ hOld = SelectObject(canvas.DC(), hBrush);
    EXPECT_TRUE(Ellipse(canvas.DC(), 1, 1, 11, 9));
    const RECT ink = canvas.InkBounds(kWhite);
    EXPECT_EQ(ink.left, 1);
    EXPECT_EQ(ink.top, 1);
    EXPECT_EQ(ink.right, 11);
    EXPECT_EQ(ink.bottom, 9);
    EXPECT_EQ(canvas.At(6, 5), kBrush);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    SelectObject(canvas.DC(), hOld);
    DeleteObject(hBrush);
}
