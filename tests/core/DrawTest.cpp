// The design-view placeholder: a frame in the border colour and the name in the text colour, over whatever
// the host painted. Each picture is compared, pixel for pixel, with one drawn independently: the frame with
// FillRect, the text with TextOutW at the centred position, cut with "..." where it does not fit.
#include "tests/core/CoreTestSupport.h"
#include "tests/support/PixelCanvas.h"

#include "platform/win/Windows.h"

#include <string>

namespace
{
const std::u16string kName = u"Orvelle-Calendar";

// A host background that shows any pixel painted over it: two colours in a checkerboard.
COLORREF Background(int x, int y)
{
    return (x + y) % 2 ? RGB(0xD0, 0xE0, 0xF0) : RGB(0xF8, 0xF4, 0xF0);
}

void PaintBackground(CPixelCanvas& canvas)
{
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            SetPixel(canvas.DC(), x, y, Background(x, y));
        }
    }
}

// The placeholder as it must look: the frame along the inside of rc, and the name (or as much of it as fits,
// with "...") centred in rc in the GUI font.
void DrawExpected(CPixelCanvas& canvas, const RECT& rc, COLORREF crBorder, COLORREF crText)
{
    PaintBackground(canvas);
    HBRUSH hBorder = CreateSolidBrush(crBorder);
    const RECT sides[] = {{rc.left, rc.top, rc.right, rc.top + 1},
                          {rc.left, rc.bottom - 1, rc.right, rc.bottom},
                          {rc.left, rc.top, rc.left + 1, rc.bottom},
                          {rc.right - 1, rc.top, rc.right, rc.bottom}};
    for (const RECT& side : sides)
    {
        FillRect(canvas.DC(), &side, hBorder);
    }
    DeleteObject(hBorder);

    HGDIOBJ hOldFont = SelectObject(canvas.DC(), GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    std::u16string strShown = kName;
    GetTextExtentPoint32W(canvas.DC(), strShown.data(), static_cast<int>(strShown.size()), &size);
    const int nWidth = rc.right - rc.left;
    for (size_t n = kName.size(); size.cx > nWidth && n > 0; --n)
    {
        strShown = kName.substr(0, n - 1) + u"...";
        GetTextExtentPoint32W(canvas.DC(), strShown.data(), static_cast<int>(strShown.size()), &size);
    }
    SetTextColor(canvas.DC(), crText);
    SetBkMode(canvas.DC(), TRANSPARENT);
    HRGN hClip = CreateRectRgnIndirect(&rc);
    SelectClipRgn(canvas.DC(), hClip);
    DeleteObject(hClip);
    TextOutW(canvas.DC(), rc.left + (nWidth - size.cx) / 2, rc.top + (rc.bottom - rc.top - size.cy) / 2,
             strShown.data(), static_cast<int>(strShown.size()));
    SelectClipRgn(canvas.DC(), nullptr);
    SelectObject(canvas.DC(), hOldFont);
    SetBkMode(canvas.DC(), OPAQUE);
    SetTextColor(canvas.DC(), RGB(0, 0, 0));
}

SIZE NameExtent()
{
    CPixelCanvas canvas(1, 1);
    SelectObject(canvas.DC(), GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(canvas.DC(), kName.data(), static_cast<int>(kName.size()), &size);
    return size;
}
} // namespace

TEST(CoreDraw, ThePlaceholderIsTheFrameAndTheCentredNameOverTheHostsBackground)
{
    const SIZE name = NameExtent();
    static const struct
    {
        const char* pszName;
        RECT rc;
        COLORREF crBorder; // 0: the default
    } kCases[] = {
        {"wide", {3, 2, 157, 42}, 0},
        {"odd sizes", {1, 1, 130, 26}, 0},
        {"narrow: cut with an ellipsis on one line", {4, 3, 54, 40}, 0},
        {"a border colour of the style page", {3, 2, 157, 42}, RGB(0x12, 0x9A, 0x3C)},
        {"lower than the text", {2, 2, 150, 8}, 0},
    };
    for (const auto& c : kCases)
    {
        CQuorvaneExtension object;
        if (c.crBorder != 0)
        {
            object.m_crBorder = c.crBorder;
        }
        ASSERT_EQ(object.m_crText, RGB(0x38, 0x38, 0x5C));
        const COLORREF crBorder = c.crBorder != 0 ? c.crBorder : RGB(0xEB, 0xEB, 0xEB);
        ASSERT_EQ(object.m_crBorder, crBorder);

        CPixelCanvas expected(160, 45);
        DrawExpected(expected, c.rc, crBorder, object.m_crText);
        CPixelCanvas actual(160, 45);
        PaintBackground(actual);
        object.Draw(actual.DC(), &c.rc);
        EXPECT_TRUE(actual.Matches([&](int x, int y) { return expected.At(x, y); })) << c.pszName;

        // What that picture means: the frame on all four sides, the host's pixels outside and inside around
        // the text, and the text on one line within the rectangle (over the frame when the rectangle is
        // lower than the text, as it is drawn after the frame).
        EXPECT_TRUE(actual.Matches(
            [&](int x, int y)
            {
                const bool bInside = x >= c.rc.left && x < c.rc.right && y >= c.rc.top && y < c.rc.bottom;
                const int nTextTop = c.rc.top + (c.rc.bottom - c.rc.top - name.cy) / 2;
                const bool bTextLine = y >= nTextTop && y < nTextTop + name.cy;
                const bool bFrame = bInside && (x == c.rc.left || x == c.rc.right - 1 || y == c.rc.top ||
                                                y == c.rc.bottom - 1);
                if (bInside && bTextLine && (!bFrame || actual.At(x, y) != crBorder))
                    return actual.At(x, y);
                return bFrame ? crBorder : Background(x, y);
            }))
            << c.pszName;
        if (c.rc.bottom - c.rc.top >= name.cy)
        {
            EXPECT_GT(actual.Count(object.m_crText), 0) << c.pszName;
        }
    }
}

TEST(CoreDraw, TheNameIsCutOnlyWhenTheRectangleIsNarrowerThanIt)
{
    const SIZE name = NameExtent();
    CQuorvaneExtension object;
    // Just wide enough: the whole name; one pixel less: the ellipsis. Both pictures match the reference,
    // which cuts exactly then.
    for (LONG nWidth : {static_cast<LONG>(name.cx), static_cast<LONG>(name.cx - 1)})
    {
        const RECT rc{0, 0, nWidth, 30};
        CPixelCanvas expected(name.cx + 2, 30);
        DrawExpected(expected, rc, object.m_crBorder, object.m_crText);
        CPixelCanvas actual(name.cx + 2, 30);
        PaintBackground(actual);
        object.Draw(actual.DC(), &rc);
        EXPECT_TRUE(actual.Matches([&](int x, int y) { return expected.At(x, y); })) << nWidth;
    }
}

TEST(CoreDraw, TheDeviceContextIsLeftAsItWasFound)
{
    CQuorvaneExtension object;
    CPixelCanvas canvas(160, 40);
    PaintBackground(canvas);
    HFONT hHostFont = CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  u"Liberation Serif");
    HGDIOBJ hOldFont = SelectObject(canvas.DC(), hHostFont);
    SetTextColor(canvas.DC(), RGB(0xFF, 0, 0));
    SetBkMode(canvas.DC(), OPAQUE);
    SetBkColor(canvas.DC(), RGB(0, 0xFF, 0));
    const size_t nLive = OrvelleGetLiveGdiObjectCount();

    const RECT rc{0, 0, 160, 40};
    object.Draw(canvas.DC(), &rc);

    EXPECT_EQ(GetCurrentObject(canvas.DC(), OBJ_FONT), hHostFont);
    EXPECT_EQ(GetTextColor(canvas.DC()), RGB(0xFF, 0, 0));
    EXPECT_EQ(GetBkMode(canvas.DC()), OPAQUE);
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive) << "the font made for the paint is deleted";
    // The text was drawn transparently, in the placeholder's colour and font, whatever the host had set.
    EXPECT_EQ(canvas.Count(RGB(0xFF, 0, 0)), 0);
    EXPECT_EQ(canvas.Count(RGB(0, 0xFF, 0)), 0);
    EXPECT_GT(canvas.Count(object.m_crText), 0);

    SelectObject(canvas.DC(), hOldFont);
    DeleteObject(hHostFont);
}

TEST(CoreDraw, NothingIsDrawnOutsideAnEmptyOrMissingRectangle)
{
    CQuorvaneExtension object;
    CPixelCanvas canvas(20, 20);
    PaintBackground(canvas);
    const RECT empty{10, 10, 10, 10};
    object.Draw(canvas.DC(), &empty);
    object.Draw(canvas.DC(), nullptr);
    object.Draw(nullptr, &empty);
    EXPECT_TRUE(canvas.Matches(Background));
    // One pixel wide: that column is the frame, with what of the dots falls into it; nothing beside it.
    const RECT line{5, 2, 6, 12};
    object.Draw(canvas.DC(), &line);
    CPixelCanvas expected(20, 20);
    DrawExpected(expected, line, object.m_crBorder, object.m_crText);
    EXPECT_TRUE(canvas.Matches([&](int x, int y) { return expected.At(x, y); }));
    EXPECT_TRUE(canvas.Matches([&](int x, int y)
                               { return x == 5 && y >= 2 && y < 12 ? canvas.At(x, y) : Background(x, y); }));
}
