// The palette on a screen of 120 dots per inch: cells of 22 pixels (18 × 120 / 96 = 22.5, cut), and the
// window sized from them. (At 96 dots per inch they are 18: ColorPopupTest.)
#include "tests/controls/PickerFixture.h"

namespace
{
using ControlsPaletteAt120Dpi = CPickerDialogTest;

TEST_F(ControlsPaletteAt120Dpi, CellsAre22PixelsAndTheWindowFollows)
{
    {
        CClientDC dcScreen(nullptr);
        ASSERT_EQ(dcScreen.GetDeviceCaps(LOGPIXELSX), 120);
    }
    CColorPopup* pPalette = Open(Dialog().m_btnText);
    ASSERT_NE(pPalette, nullptr);
    EXPECT_EQ(pPalette->m_nCellSize, 22);
    const int m = pPalette->m_nMargin;
    EXPECT_EQ(pPalette->m_rcWindow.Width(), 14 * 22 + 2 * m);
    EXPECT_EQ(pPalette->m_rcCustom.top, 10 * 22 + 2 * m);
    // The pointer finds the cells at their size: the last pixel of the first cell, the first of the second.
    const HWND hPalette = pPalette->GetSafeHwnd();
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, m + 21, m + 5));
    EXPECT_EQ(pPalette->m_nHot, 0);
    ASSERT_TRUE(OrvelleTestMouseMove(hPalette, m + 22, m + 5));
    EXPECT_EQ(pPalette->m_nHot, 1);
    OrvelleTestKey(VK_ESCAPE);
}
} // namespace
