#include "platform/gdi/Gdi.h"
#include "platform/win/Module.h"
#include "platform/win/Resource.h"
#include "platform/win/ResourceTable.h"
#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<DWORD> Pixels(HBITMAP hBitmap)
{
    BITMAP bm{};
    if (GetObjectW(hBitmap, sizeof(bm), &bm) != sizeof(bm))
    {
        return {};
    }
    std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    LONG nBytes = GetBitmapBits(hBitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    EXPECT_EQ(static_cast<size_t>(nBytes), pixels.size() * 4);
    return pixels;
}

// Bitmap resources this layer must refuse without reading past their end.
const BYTE kTruncatedHeader[] = {40, 0, 0, 0, 2, 0};
// A 2x2 24-bit header whose rows are missing.
const BYTE kRowsMissing[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,    0,    0,   0,
                             0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0xff, 0xff, 0xff};
// 8 bits per pixel with a palette: not read by this layer.
const BYTE kPaletted[] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0,
                          0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const ORVELLE_RESOURCE_ENTRY kBadBitmaps[] = {
    {{2, nullptr}, {0, u"TRUNCATED"}, kTruncatedHeader, sizeof(kTruncatedHeader)},
    {{2, nullptr}, {0, u"ROWSMISSING"}, kRowsMissing, sizeof(kRowsMissing)},
    {{2, nullptr}, {0, u"PALETTED"}, kPaletted, sizeof(kPaletted)},
};
const CResourceTableRegistration s_badBitmaps(kBadBitmaps, 3);
} // namespace

TEST(GdiBitmap, LoadBitmapGivesTheExactPixelsOfTheResource)
{
    static const struct
    {
        const char* pszName;
        int nId;
        LONG nWidth;
        LONG nHeight;
        std::vector<DWORD> pixels; // 0x00RRGGBB, rows top-down
    } kCases[] = {
        {"24 bits, padded rows", 101, 3, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xfffefd, 0x000000, 0x123456}},
        {"32 bits", 102, 2, 2, {0x010203, 0xa0b0c0, 0xa0b0c0, 0x010203}},
    };
    const size_t nLiveBefore = OrvelleGetLiveGdiObjectCount();
    for (const auto& c : kCases)
    {
        HBITMAP hBitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.nId));
        ASSERT_NE(hBitmap, nullptr) << c.pszName;
        EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLiveBefore + 1) << c.pszName;
        EXPECT_EQ(GetObjectType(hBitmap), static_cast<DWORD>(OBJ_BITMAP)) << c.pszName;
        BITMAP bm{};
        ASSERT_EQ(GetObjectW(hBitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm))) << c.pszName;
        EXPECT_EQ(bm.bmWidth, c.nWidth) << c.pszName;
        EXPECT_EQ(bm.bmHeight, c.nHeight) << c.pszName;
        EXPECT_EQ(bm.bmBitsPixel, 32) << c.pszName;
        EXPECT_EQ(bm.bmWidthBytes, c.nWidth * 4) << c.pszName;
        EXPECT_EQ(Pixels(hBitmap), c.pixels) << c.pszName;
        EXPECT_TRUE(DeleteObject(hBitmap)) << c.pszName;
        EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLiveBefore) << c.pszName;
        EXPECT_FALSE(DeleteObject(hBitmap)) << c.pszName;
        EXPECT_EQ(GetObjectW(hBitmap, sizeof(bm), &bm), 0) << c.pszName;
    }
}

TEST(GdiBitmap, BitmapsThatCannotBeReadGiveNoHandle)
{
    static const struct
    {
        const char* pszName;
        LPCWSTR pszBitmap;
        DWORD dwError;
    } kCases[] = {
        {"no such bitmap", MAKEINTRESOURCEW(999), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"header cut short", u"truncated", ERROR_INVALID_DATA},
        {"rows missing", u"RowsMissing", ERROR_INVALID_DATA},
        {"8 bits with palette", u"PALETTED", ERROR_INVALID_DATA},
    };
    const size_t nLiveBefore = OrvelleGetLiveGdiObjectCount();
    for (const auto& c : kCases)
    {
        EXPECT_EQ(LoadBitmapW(GetModuleHandleW(nullptr), c.pszBitmap), nullptr) << c.pszName;
        EXPECT_EQ(GetLastError(), c.dwError) << c.pszName;
    }
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(101)), nullptr);
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLiveBefore);
}

TEST(GdiBitmap, CreateBitmapTakesTopDownRowsOf32BitPixels)
{
    const DWORD pixels[] = {0x112233, 0x445566, 0x778899, 0xaabbcc, 0xddeeff, 0x000001};
    HBITMAP hBitmap = CreateBitmap(3, 2, 1, 32, pixels);
    ASSERT_NE(hBitmap, nullptr);
    EXPECT_EQ(Pixels(hBitmap), std::vector<DWORD>(std::begin(pixels), std::end(pixels)));
    const DWORD replaced[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(SetBitmapBits(hBitmap, sizeof(replaced), replaced), static_cast<LONG>(sizeof(replaced)));
    EXPECT_EQ(Pixels(hBitmap), std::vector<DWORD>(std::begin(replaced), std::end(replaced)));
    EXPECT_TRUE(DeleteObject(hBitmap));

    HBITMAP hBlack = CreateBitmap(2, 1, 1, 32, nullptr);
    EXPECT_EQ(Pixels(hBlack), std::vector<DWORD>(2, 0));
    EXPECT_TRUE(DeleteObject(hBlack));

    EXPECT_EQ(CreateBitmap(2, 2, 1, 24, pixels), nullptr);
    EXPECT_EQ(CreateBitmap(0, 2, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
}
