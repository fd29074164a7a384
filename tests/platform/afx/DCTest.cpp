#include "platform/afx/AfxGdi.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

namespace
{
const COLORREF kWhite = RGB(255, 255, 255);
}

TEST(AfxDC, WrappersOfHandlesAreTemporaryAndNeverOwnTheirHandle)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    CDC* pDC = CDC::FromHandle(hDC);
    ASSERT_NE(pDC, nullptr);
    EXPECT_EQ(pDC->GetSafeHdc(), hDC);
    EXPECT_EQ(CDC::FromHandle(hDC), pDC) << "one wrapper per handle";
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

    // A device context attached to an object is found as that object.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc()), &dc);

    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen* pPen = CPen::FromHandle(hPen);
    EXPECT_EQ(pPen->GetObjectType(), static_cast<UINT>(OBJ_PEN));
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    EXPECT_EQ(GetObjectType(hPen), static_cast<DWORD>(OBJ_PEN)) << "the temporary wrapper left the pen alone";
    EXPECT_EQ(GetObjectType(hDC), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_TRUE(DeleteObject(hPen));
    EXPECT_TRUE(DeleteDC(hDC));
}

TEST(AfxDC, ObjectsDeleteTheirHandlesAndSelectObjectGivesThePreviousWrapper)
{
    const size_t nLive = OrvelleGetLiveGdiObjectCount();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
        CBrush brush(RGB(8, 8, 8));
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(90, u"Segoe UI"));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));

        CPen* pOldPen = dc.SelectObject(&pen);
        ASSERT_NE(pOldPen, nullptr);
        EXPECT_EQ(pOldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
        CBrush* pOldBrush = dc.SelectObject(&brush);
        CFont* pOldFont = dc.SelectObject(&font);
        CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
        EXPECT_EQ(dc.GetCurrentPen(), &pen);
        EXPECT_EQ(dc.SelectObject(pOldPen), &pen) << "the attached object itself comes back";
        EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &brush);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldFont);
        dc.SelectObject(pOldBitmap);
        EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive + 5);

        // Nine points at 96 DPI are twelve pixels of character height.
        LOGFONT lf{};
        font.GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, -12);
        EXPECT_EQ(std::u16string(lf.lfFaceName), u"Segoe UI");
        EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    }
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive);
}

TEST(AfxDC, APenThatCannotBeMadeThrowsAResourceException)
{
    try
    {
        CPen pen(9, 1, 0); // no pen style has this number
        FAIL() << "no exception";
    }
    catch (CResourceException* e)
    {
        EXPECT_FALSE(e->GetErrorText().IsEmpty());
        e->Delete();
    }
    CPen pen;
    EXPECT_FALSE(pen.CreatePen(9, 1, 0));
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_FALSE(pen.DeleteObject());
}

TEST(AfxDC, Draw3dRectFramesTheRectangleAndFillSolidRectKeepsItsColourAsBackground)
{
    const COLORREF kTopLeft = RGB(0x10, 0x20, 0x30);
    const COLORREF kBottomRight = RGB(0x40, 0x50, 0x60);
    CPixelCanvas canvas(8, 6);
    CDC* pDC = CDC::FromHandle(canvas.DC());
    pDC->Draw3dRect(CRect(1, 1, 7, 5), kTopLeft, kBottomRight);
    EXPECT_TRUE(canvas.Matches(
        [&](int x, int y)
        {
            if (x < 1 || x > 6 || y < 1 || y > 4 || (x > 1 && x < 6 && y > 1 && y < 4))
                return kWhite;
            // The bottom-right colour owns the far corners.
            return (x == 6 || y == 4) ? kBottomRight : kTopLeft;
        }));
    EXPECT_EQ(pDC->GetBkColor(), kBottomRight);

    pDC->FillSolidRect(2, 2, 3, 1, RGB(1, 1, 1));
    EXPECT_EQ(canvas.Count(RGB(1, 1, 1)), 3);
    EXPECT_EQ(pDC->GetBkColor(), RGB(1, 1, 1));
    CDC::DeleteTempMap();
}

TEST(AfxDC, TextMembersMeasureAndDrawThroughTheSelectedFont)
{
    CPixelCanvas canvas(100, 20);
    CDC* pDC = CDC::FromHandle(canvas.DC());
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -11;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Liberation Sans", 15);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* pOld = pDC->SelectObject(&font);
    CString strFace;
    EXPECT_EQ(pDC->GetTextFace(strFace), 16);
    EXPECT_EQ(strFace, CString(u"Liberation Sans"));
    const CSize size = pDC->GetTextExtent(CString(u"Orvelle"));
    TEXTMETRIC tm{};
    ASSERT_TRUE(pDC->GetTextMetrics(&tm));
    EXPECT_EQ(size.cy, tm.tmHeight);
    pDC->SetBkMode(TRANSPARENT);
    CRect rc(0, 0, 100, 20);
    EXPECT_EQ(pDC->DrawText(CString(u"Orvelle"), rc, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(rc.Width(), size.cx);
    EXPECT_TRUE(pDC->TextOut(0, 0, CString(u"Orvelle")));
    EXPECT_GT(canvas.Count(RGB(0, 0, 0)), 0);
    pDC->SelectObject(pOld);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}
