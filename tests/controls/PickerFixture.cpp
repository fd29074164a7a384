/*
 * Creates the dialog when a test first asks for it, clicks its pickers and finds the open palette
 * through the mouse capture. Open clears the received messages before the click, so later checks
 * see only what followed. TearDown destroys the window before the object and the base fixture's
 * own clean-up.
 */
#include "tests/controls/PickerFixture.h"

void CPickerDialogTest::SetUp()
{
    CPickerTest::SetUp();
}

void CPickerDialogTest::TearDown()
{
    if (m_pDialog && m_pDialog->GetSafeHwnd())
    {
        m_pDialog->DestroyWindow();
    }
    m_pDialog.reset();
    CPickerTest::TearDown();
}

CPickerTestDialog& CPickerDialogTest::Dialog()
{
    if (!m_pDialog)
    {
        m_pDialog = std::make_unique<CPickerTestDialog>();
        EXPECT_TRUE(m_pDialog->Create(IDD_PICKER_TEST));
        m_pDialog->SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_pDialog->ShowWindow(SW_SHOW);
        OrvelleTestProcessEvents();
    }
    return *m_pDialog;
}

CColorPopup* CPickerDialogTest::Open(CColorPicker& picker)
{
    Dialog().m_received.clear();
    EXPECT_TRUE(OrvelleTestClickCenter(picker.GetSafeHwnd()));
    return Palette();
}

CColorPopup* CPickerDialogTest::Palette()
{
    return dynamic_cast<CColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
}

CPoint CPickerDialogTest::CenterOf(const CColorPopup& palette, int nItem)
{
    if (nItem == CColorPopup::kCustomItem)
    {
        return palette.m_rcCustom.CenterPoint();
    }
    const int nCell = palette.m_nCellSize;
    // Items run row by row. With 14 columns of 18 pixels, item 15 is in column 1 of row 1, so both
    // coordinates are the margin + 18 + 9.
    return CPoint(palette.m_nMargin + (nItem % palette.m_nColumns) * nCell + nCell / 2,
                  palette.m_nMargin + (nItem / palette.m_nColumns) * nCell + nCell / 2);
}

SPickerMessage Sent(UINT nMessage, COLORREF crColor, int nId)
{
    return {nMessage, static_cast<WPARAM>(crColor), static_cast<LPARAM>(nId)};
}

COLORREF ColorOf(int nCell)
{
    return s_namedColors[nCell].crColor;
}
