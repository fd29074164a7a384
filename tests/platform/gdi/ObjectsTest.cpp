#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GdiObjects, AMemoryDcStartsWithTheDefaultObjectsColoursAndModes)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    ASSERT_NE(hDC, nullptr);
    EXPECT_EQ(GetObjectType(hDC), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(GetCurrentObject(hDC, OBJ_BITMAP), sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(GetTextColor(hDC), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(hDC), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(hDC), OPAQUE);
    EXPECT_EQ(GetROP2(hDC), R2_COPYPEN);
    EXPECT_TRUE(DeleteDC(hDC));
    EXPECT_EQ(GetObjectType(hDC), 0u);
    EXPECT_FALSE(DeleteDC(hDC));
}

TEST(GdiObjects, SelectObjectReturnsThePreviousObjectOfEachKind)
{
    CPixelCanvas canvas(4, 4);
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH hBrush = CreateSolidBrush(RGB(4, 5, 6));
    LOGFONTW lf{};
    lf.lfHeight = -11;
    HFONT hFont = CreateFontIndirectW(&lf);
    static const struct
    {
        const char* pszName;
        int nStock;
    } kCases[] = {{"pen", BLACK_PEN}, {"brush", WHITE_BRUSH}, {"font", SYSTEM_FONT}};
    const HGDIOBJ created[] = {hPen, hBrush, hFont};
    for (size_t i = 0; i < std::size(kCases); ++i)
    {
        EXPECT_EQ(SelectObject(canvas.DC(), created[i]), GetStockObject(kCases[i].nStock))
            << kCases[i].pszName;
        EXPECT_EQ(SelectObject(canvas.DC(), GetStockObject(kCases[i].nStock)), created[i])
            << kCases[i].pszName;
        EXPECT_TRUE(DeleteObject(created[i])) << kCases[i].pszName;
    }
    // Nothing selects through a stale handle or into one.
    EXPECT_EQ(SelectObject(canvas.DC(), hPen), nullptr);
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(hPen), GetStockObject(BLACK_PEN)), nullptr);
}

TEST(GdiObjects, AnObjectDeletedWhileSelectedStaysUntilItIsDeselected)
{
    const size_t nLive = OrvelleGetLiveGdiObjectCount();
    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH hBrush = CreateSolidBrush(RGB(0, 255, 0));
    LOGFONTW lf{};
    lf.lfHeight = -12;
    HFONT hFont = CreateFontIndirectW(&lf);
    const HGDIOBJ objects[] = {hBitmap, hPen, hBrush, hFont};
    for (HGDIOBJ h : objects)
    {
        ASSERT_NE(SelectObject(hDC, h), nullptr);
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_NE(GetObjectType(h), 0u) << "still selected, still there";
    }
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive + 5);
    // The deferred objects still draw.
    EXPECT_TRUE(Rectangle(hDC, 0, 0, 2, 2));
    COLORREF cr = GetPixel(hDC, 0, 0);
    EXPECT_EQ(cr, RGB(255, 0, 0));

    SelectObject(hDC, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(hPen), 0u);
    EXPECT_NE(GetObjectType(hBrush), 0u);
    // Deleting the device context releases the rest.
    EXPECT_TRUE(DeleteDC(hDC));
    for (HGDIOBJ h : objects)
    {
        EXPECT_EQ(GetObjectType(h), 0u);
    }
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive);
}

TEST(GdiObjects, ABitmapIsSelectedIntoOneDcAtATime)
{
    HDC hFirst = CreateCompatibleDC(nullptr);
    HDC hSecond = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hFirst, 3, 3);
    HGDIOBJ hDefault = SelectObject(hFirst, hBitmap);
    EXPECT_NE(hDefault, nullptr);
    EXPECT_EQ(SelectObject(hSecond, hBitmap), nullptr);
    SelectObject(hFirst, hDefault);
    EXPECT_NE(SelectObject(hSecond, hBitmap), nullptr);
    DeleteDC(hSecond);
    DeleteDC(hFirst);
    EXPECT_TRUE(DeleteObject(hBitmap));
}

TEST(GdiObjects, StockObjectsAndSystemColourBrushesAreNeverDeleted)
{
    const size_t nLive = OrvelleGetLiveGdiObjectCount();
    static const struct
    {
        int nStock;
        DWORD dwType;
    } kStock[] = {
        {WHITE_BRUSH, OBJ_BRUSH},     {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH},
        {WHITE_PEN, OBJ_PEN},         {BLACK_PEN, OBJ_PEN},     {NULL_PEN, OBJ_PEN},
        {DEFAULT_GUI_FONT, OBJ_FONT}, {SYSTEM_FONT, OBJ_FONT},  {DEFAULT_PALETTE, OBJ_PAL},
    };
    for (const auto& c : kStock)
    {
        HGDIOBJ h = GetStockObject(c.nStock);
        EXPECT_EQ(GetObjectType(h), c.dwType) << c.nStock;
        EXPECT_TRUE(DeleteObject(h)) << c.nStock;
        EXPECT_EQ(GetObjectType(h), c.dwType) << c.nStock;
        EXPECT_EQ(GetStockObject(c.nStock), h) << c.nStock;
    }
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);

    HBRUSH hFace = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(DeleteObject(hFace));
    LOGBRUSH brush{};
    ASSERT_EQ(GetObjectW(hFace, sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLive);
}

TEST(GdiObjects, GetObjectDescribesEachKind)
{
    HPEN hPen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN pen{};
    EXPECT_EQ(GetObjectW(hPen, sizeof(pen), &pen), static_cast<int>(sizeof(pen)));
    EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(pen.lopnWidth.x, 1);
    EXPECT_EQ(pen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectW(hPen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));

    HBRUSH hBrush = CreateSolidBrush(RGB(7, 8, 9));
    LOGBRUSH brush{};
    EXPECT_EQ(GetObjectW(hBrush, sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
    EXPECT_EQ(brush.lbColor, RGB(7, 8, 9));

    HFONT hFont = CreateFontW(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"Tahoma");
    LOGFONTW lf{};
    EXPECT_EQ(GetObjectW(hFont, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");

    struct
    {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } palette{{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE hPalette = CreatePalette(&palette.header);
    WORD nEntries = 0;
    EXPECT_EQ(GetObjectW(hPalette, sizeof(nEntries), &nEntries), static_cast<int>(sizeof(WORD)));
    EXPECT_EQ(nEntries, 3);
    EXPECT_EQ(GetObjectType(hPalette), static_cast<DWORD>(OBJ_PAL));

    for (HGDIOBJ h : {static_cast<HGDIOBJ>(hPen), static_cast<HGDIOBJ>(hBrush), static_cast<HGDIOBJ>(hFont),
                      static_cast<HGDIOBJ>(hPalette)})
    {
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_EQ(GetObjectW(h, 0, nullptr), 0);
    }
}

TEST(GdiObjects, SaveDcAndRestoreDcBringBackObjectsColoursOriginsAndClip)
{
    CPixelCanvas canvas(10, 10);
    HDC hDC = canvas.DC();
    HPEN hRed = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int nFirst = SaveDC(hDC);
    EXPECT_EQ(nFirst, 1);
    SelectObject(hDC, hRed);
    SetTextColor(hDC, RGB(1, 1, 1));
    SetBkMode(hDC, TRANSPARENT);
    SetViewportOrgEx(hDC, 3, 4, nullptr);
    IntersectClipRect(hDC, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(hDC), 2);
    SetTextColor(hDC, RGB(2, 2, 2));
    SetViewportOrgEx(hDC, 5, 5, nullptr);

    EXPECT_TRUE(RestoreDC(hDC, -1));
    EXPECT_EQ(GetTextColor(hDC), RGB(1, 1, 1));
    POINT pt{};
    GetViewportOrgEx(hDC, &pt);
    EXPECT_EQ(pt.x, 3);
    RECT rcClip{};
    EXPECT_EQ(GetClipBox(hDC, &rcClip), SIMPLEREGION);
    EXPECT_EQ(rcClip.left, 0);
    EXPECT_EQ(rcClip.right, 2);

    EXPECT_TRUE(RestoreDC(hDC, nFirst));
    EXPECT_EQ(GetCurrentObject(hDC, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextColor(hDC), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(hDC), OPAQUE);
    GetViewportOrgEx(hDC, &pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(GetClipBox(hDC, &rcClip), SIMPLEREGION);
    EXPECT_EQ(rcClip.right, 10);
    EXPECT_EQ(rcClip.bottom, 10);

    // No saved state is left.
    EXPECT_FALSE(RestoreDC(hDC, -1));
    EXPECT_FALSE(RestoreDC(hDC, 1));
    EXPECT_FALSE(RestoreDC(hDC, 0));
    // A pen deleted while a saved state held it goes when that state is dropped.
    SaveDC(hDC);
    SelectObject(hDC, hRed);
    SaveDC(hDC);
    SelectObject(hDC, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(hRed));
    EXPECT_EQ(GetObjectType(hRed), static_cast<DWORD>(OBJ_PEN));
    EXPECT_TRUE(RestoreDC(hDC, 1));
    EXPECT_EQ(GetObjectType(hRed), 0u);
}

TEST(GdiObjects, TheDeviceIsA32BitTrueColourScreen)
{
    CPixelCanvas canvas(2, 2);
    static const struct
    {
        int nIndex;
        int nValue;
    } kCaps[] = {{LOGPIXELSX, 96}, {LOGPIXELSY, 96},           {BITSPIXEL, 32}, {PLANES, 1}, {NUMCOLORS, -1},
                 {SIZEPALETTE, 0}, {TECHNOLOGY, DT_RASDISPLAY}};
    for (const auto& c : kCaps)
    {
        EXPECT_EQ(GetDeviceCaps(canvas.DC(), c.nIndex), c.nValue) << c.nIndex;
    }
    EXPECT_EQ(GetDeviceCaps(canvas.DC(), RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(canvas.DC(), RASTERCAPS) & RC_BITBLT, 0);
    EXPECT_EQ(GetDeviceCaps(canvas.DC(), HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(canvas.DC(), VERTRES), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

TEST(GdiObjects, PalettesMapNothingOnATrueColourDevice)
{
    CPixelCanvas canvas(4, 1);
    struct
    {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } palette{{0x300, 2, {{0x11, 0x22, 0x33, 0}}}, {{0xF0, 0xE0, 0xD0, 0}}};
    HPALETTE hPalette = CreatePalette(&palette.header);
    ASSERT_NE(hPalette, nullptr);
    EXPECT_EQ(SelectPalette(canvas.DC(), hPalette, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.DC()), 0u);
    EXPECT_EQ(GetNearestPaletteIndex(hPalette, RGB(0xEE, 0xEE, 0xEE)), 1u);
    PALETTEENTRY entries[2]{};
    EXPECT_EQ(GetPaletteEntries(hPalette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[1].peGreen, 0xE0);

    // Palette-relative colours draw as their RGB value, palette indexes through the selected palette.
    SetPixel(canvas.DC(), 0, 0, PALETTERGB(0x12, 0x34, 0x56));
    SetPixel(canvas.DC(), 1, 0, PALETTEINDEX(1));
    HBRUSH hBrush = CreateSolidBrush(0x02000000 | RGB(0xAB, 0xCD, 0xEF));
    RECT rc{2, 0, 4, 1};
    FillRect(canvas.DC(), &rc, hBrush);
    EXPECT_EQ(canvas.At(0, 0), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(canvas.At(1, 0), RGB(0xF0, 0xE0, 0xD0));
    EXPECT_EQ(canvas.At(3, 0), RGB(0xAB, 0xCD, 0xEF));

    EXPECT_EQ(SelectPalette(canvas.DC(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
              hPalette);
    DeleteObject(hBrush);
    DeleteObject(hPalette);
    LOGPALETTE wrongVersion{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
    LOGPALETTE empty{0x300, 0, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&empty), nullptr);
}

TEST(GdiObjects, RegionsCombineAndDescribeThemselves)
{
    HRGN hA = CreateRectRgn(0, 0, 10, 10);
    HRGN hB = CreateRectRgn(5, 5, 15, 15);
    HRGN hOut = CreateRectRgn(0, 0, 0, 0);
    RECT rc{};
    static const struct
    {
        int nMode;
        int nKind;
        RECT box;
    } kCases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},   {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}}, {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(CombineRgn(hOut, hA, hB, c.nMode), c.nKind) << c.nMode;
        EXPECT_EQ(GetRgnBox(hOut, &rc), c.nKind) << c.nMode;
        EXPECT_EQ(std::memcmp(&rc, &c.box, sizeof(rc)), 0) << c.nMode;
    }
    EXPECT_TRUE(PtInRegion(hA, 9, 9));
    EXPECT_FALSE(PtInRegion(hA, 10, 10));
    EXPECT_EQ(OffsetRgn(hA, 100, 0), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(hA, 100, 0));
    SetRectRgn(hOut, 3, 3, 3, 3);
    EXPECT_EQ(GetRgnBox(hOut, &rc), NULLREGION);
    EXPECT_EQ(CombineRgn(hOut, hA, nullptr, RGN_AND), ERROR);
    for (HRGN h : {hA, hB, hOut})
    {
        EXPECT_TRUE(DeleteObject(h));
    }
}
