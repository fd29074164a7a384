#include "tests/platform/comctl/ComctlTestSupport.h"

#include <vector>

namespace
{
// The pixels of a memory bitmap after drawing on it (0x00RRGGBB, rows top-down).
class CCanvas
{
public:
    CCanvas(int cx, int cy, COLORREF crBackground) : m_cx(cx), m_cy(cy)
    {
        m_hDC = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateBitmap(cx, cy, 1, 32, nullptr);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        RECT rect{0, 0, cx, cy};
        HBRUSH hBrush = CreateSolidBrush(crBackground);
        FillRect(m_hDC, &rect, hBrush);
        DeleteObject(hBrush);
    }
    ~CCanvas()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    HDC Dc() const { return m_hDC; }
    DWORD Pixel(int x, int y)
    {
        std::vector<DWORD> pixels(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
        GetBitmapBits(m_hBitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(m_cx) + static_cast<size_t>(x)] & 0xFFFFFF;
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

HICON LoadSized(int nId, int cx, int cy, UINT fuLoad = 0)
{
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nId), IMAGE_ICON, cx, cy, fuLoad));
}

TEST(ComctlIcons, TheGroupGivesTheImageOfTheSizeOrTheNearestLargerScaledDown)
{
    OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN);
    static const struct
    {
        int cx;
        DWORD dwColor; // the image the group gave: 16 red, 24 green, 32 blue, 48 yellow
        int nSize;
    } kCases[] = {{16, 0xFF0000, 16}, {24, 0x00FF00, 24}, {32, 0x0000FF, 32}, {20, 0x00FF00, 20},
                  {40, 0xFFFF00, 40}, {64, 0xFFFF00, 64}};
    for (const auto& c : kCases)
    {
        HICON hIcon = LoadSized(kSitesIcon, c.cx, c.cx);
        ASSERT_TRUE(hIcon) << c.cx;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(hIcon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmWidth, c.nSize) << c.cx;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        // Drawn on grey: the middle in the image's colour, the transparent top-left pixel grey (at the sizes
        // stored, where nothing is scaled).
        CCanvas canvas(c.cx, c.cx, RGB(128, 128, 128));
        ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, hIcon, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.Pixel(c.cx / 2, c.cx / 2), c.dwColor) << c.cx;
        if (c.cx == 16 || c.cx == 24 || c.cx == 32)
        {
            EXPECT_EQ(canvas.Pixel(0, 0), 0x808080u) << c.cx;
            EXPECT_EQ(canvas.Pixel(1, 0), c.dwColor) << c.cx;
        }
        EXPECT_TRUE(DestroyIcon(hIcon));
        EXPECT_FALSE(DestroyIcon(hIcon)) << "destroyed already";
    }
    EXPECT_FALSE(LoadSized(999, 16, 16)) << "no such group";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // LR_DEFAULTSIZE takes the system's icon size; LR_SHARED gives one icon that destroying leaves alone.
    HICON hShared = LoadSized(kSiteIcon, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
    EXPECT_EQ(hShared, LoadSized(kSiteIcon, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    EXPECT_TRUE(DestroyIcon(hShared));
    CCanvas canvas(40, 40, RGB(0, 0, 0));
    EXPECT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, hShared, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE));
}

TEST(ComctlIcons, IconsFromBitmapsKeepTheirMask)
{
    OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN);
    std::vector<DWORD> color(4, 0x00336699);
    std::vector<DWORD> mask{0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
    ICONINFO info{TRUE, 0, 0, CreateBitmap(2, 2, 1, 32, mask.data()), CreateBitmap(2, 2, 1, 32, color.data())};
    HICON hIcon = CreateIconIndirect(&info);
    ASSERT_TRUE(hIcon);
    CCanvas canvas(2, 2, RGB(255, 255, 255));
    DrawIconEx(canvas.Dc(), 0, 0, hIcon, 2, 2, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x336699u);
    EXPECT_EQ(canvas.Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(0, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x336699u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(hIcon);
}

TEST(ComctlImageLists, IconsAddedGrowTheListAndDrawAtItsSize)
{
    OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN);
    HIMAGELIST himl = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_TRUE(himl);
    for (int nId : {kSitesIcon, kPageIcon, kFolderIcon})
    {
        HICON hIcon = LoadSized(nId, 24, 24);
        const int nExpected = ImageList_GetImageCount(himl);
        EXPECT_EQ(ImageList_AddIcon(himl, hIcon), nExpected);
        DestroyIcon(hIcon);
    }
    EXPECT_EQ(ImageList_GetImageCount(himl), 3);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(himl, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    // Image 0 is the group's 24-pixel (green) image scaled to 16; drawn transparent it leaves the background
    // where the image is clear, and ILD_SELECTED mixes it half with the highlight colour.
    CCanvas canvas(40, 20, RGB(128, 128, 128));
    EXPECT_TRUE(ImageList_Draw(himl, 0, canvas.Dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.Pixel(8, 8), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(20, 8), 0x808080u);
    EXPECT_TRUE(ImageList_Draw(himl, 0, canvas.Dc(), 20, 0, ILD_SELECTED));
    const COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    const DWORD dwBlend = (static_cast<DWORD>(GetRValue(crHighlight) / 2) << 16) |
                          (static_cast<DWORD>((255 + GetGValue(crHighlight)) / 2) << 8) |
                          static_cast<DWORD>(GetBValue(crHighlight) / 2);
    EXPECT_EQ(canvas.Pixel(28, 8), dwBlend);
    HICON hIcon = LoadSized(kPageIcon, 16, 16);
    EXPECT_EQ(ImageList_ReplaceIcon(himl, 1, hIcon), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(himl, 7, hIcon), -1) << "no such image";
    EXPECT_FALSE(ImageList_Draw(himl, 3, canvas.Dc(), 0, 0, ILD_NORMAL));
    DestroyIcon(hIcon);
    EXPECT_TRUE(ImageList_Destroy(himl));
    EXPECT_FALSE(ImageList_Destroy(himl));
    EXPECT_EQ(ImageList_GetImageCount(himl), 0);
    EXPECT_FALSE(ImageList_Create(0, 16, ILC_COLOR32, 1, 1));
}
} // namespace
