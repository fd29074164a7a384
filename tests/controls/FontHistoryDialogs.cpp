/*
 * Binds the font-name and URL boxes to their dialogs' controls; the URL box loads its history once
 * the base class has attached it, and records its text before OK closes the dialog.
 */
#include "tests/controls/FontHistoryDialogs.h"

void CFontFamilyDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEST_FONT_FAMILY, m_cbFontFamily);
}

void CUrlDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEST_URL, m_cbUrl);
    DDX_CBString(pDX, IDC_TEST_URL, m_strLink);
}

BOOL CUrlDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cbUrl.LoadHistory(u"URL_History");
    return TRUE;
}

void CUrlDialog::OnOK()
{
    m_cbUrl.AddToHistory();
    CDialog::OnOK();
}
