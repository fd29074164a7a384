// System colours, metrics and parameters of a process without a QApplication: Windows' defaults.
#include "platform/gdi/SystemMetrics.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(GdiSystemMetrics, ColoursAreWindowsDefaultsWithoutAStyle)
{
    static const struct
    {
        int nIndex;
        COLORREF cr;
    } kCases[] = {
        {COLOR_WINDOW, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_BTNFACE, RGB(0xF0, 0xF0, 0xF0)},
        {COLOR_BTNSHADOW, RGB(0xA0, 0xA0, 0xA0)},
        {COLOR_BTNHIGHLIGHT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},
        {COLOR_3DDKSHADOW, RGB(0x69, 0x69, 0x69)},
        {COLOR_3DLIGHT, RGB(0xE3, 0xE3, 0xE3)},
        {COLOR_HIGHLIGHT, RGB(0x00, 0x78, 0xD7)},
        {COLOR_HIGHLIGHTTEXT, RGB(0xFF, 0xFF, 0xFF)},
        {COLOR_GRAYTEXT, RGB(0x6D, 0x6D, 0x6D)},
        {COLOR_INFOBK, RGB(0xFF, 0xFF, 0xE1)},
        {COLOR_INFOTEXT, RGB(0, 0, 0)},
        {COLOR_HOTLIGHT, RGB(0x00, 0x66, 0xCC)},
        {COLOR_WINDOWFRAME, RGB(0x64, 0x64, 0x64)},
        {-1, 0},
        {31, 0},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(GetSysColor(c.nIndex), c.cr) << c.nIndex;
        if (c.cr != 0 || c.nIndex == COLOR_WINDOWTEXT)
        {
            LOGBRUSH brush{};
            ASSERT_EQ(GetObjectW(GetSysColorBrush(c.nIndex), sizeof(brush), &brush),
                      static_cast<int>(sizeof(brush)));
            EXPECT_EQ(brush.lbColor, c.cr) << c.nIndex;
        }
    }
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

TEST(GdiSystemMetrics, MetricsAreWindowsDefaultsAtTheScreensDpi)
{
    static const struct
    {
        int nIndex;
        int nValue;
    } kCases[] = {
        {SM_CXEDGE, 2},     {SM_CYEDGE, 2},      {SM_CXBORDER, 1},      {SM_CXVSCROLL, 17},
        {SM_CYHSCROLL, 17}, {SM_CXHTHUMB, 17},   {SM_CYVTHUMB, 17},     {SM_CXICON, 32},
        {SM_CXSMICON, 16},  {SM_CXFRAME, 4},     {SM_CYCAPTION, 23},    {SM_CXMINTRACK, 136},
        {SM_CXDRAG, 4},     {SM_CXDOUBLECLK, 4}, {SM_CXFOCUSBORDER, 1}, {SM_CMONITORS, 1},
        {9999, 0},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(GetSystemMetrics(c.nIndex), c.nValue) << c.nIndex;
    }
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_LE(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CXSCREEN));
}

TEST(GdiSystemMetrics, NonClientMetricsComeInBothSizesWithTheMessageFont)
{
    for (UINT cbSize : {UINT(sizeof(NONCLIENTMETRICSW)), UINT(500)})
    {
        NONCLIENTMETRICSW metrics{};
        std::memset(&metrics, 0xAB, sizeof(metrics));
        metrics.cbSize = cbSize;
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, cbSize, &metrics, 0)) << cbSize;
        EXPECT_EQ(metrics.cbSize, cbSize);
        EXPECT_EQ(metrics.iScrollWidth, 17);
        EXPECT_EQ(metrics.lfMessageFont.lfHeight, -12) << "9 points at 96 DPI";
        EXPECT_EQ(metrics.lfMessageFont.lfWeight, FW_NORMAL);
        EXPECT_EQ(std::u16string(metrics.lfMessageFont.lfFaceName), u"Segoe UI");
        // The older form ends before the padded border, which stays as it was.
        if (cbSize == 500)
        {
            int nUntouched = 0;
            std::memset(&nUntouched, 0xAB, sizeof(nUntouched));
            EXPECT_EQ(metrics.iPaddedBorderWidth, nUntouched);
        }
        else
        {
            EXPECT_EQ(metrics.iPaddedBorderWidth, 4);
        }
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = 400;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 400, &metrics, 0));
    metrics.cbSize = sizeof(metrics);
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0));
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), nullptr, 0));

    RECT rcWork{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0));
    EXPECT_GT(rcWork.right - rcWork.left, 0);
    EXPECT_LE(rcWork.right - rcWork.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_FALSE(SystemParametersInfoW(0x7777, 0, &rcWork, 0));
}
