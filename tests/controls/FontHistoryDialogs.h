// Small dialogs around the font-name box and the URL box, as the Style page and the Event dialog use them.
#pragma once

#include "controls/FontComboBox.h"
#include "controls/HistoryComboBox.h"
#include "tests/controls/FontHistoryTestIds.h"

class CFontFamilyDialog : public CDialog
{
public:
    explicit CFontFamilyDialog(UINT nIDTemplate = IDD_TEST_FONT_FAMILY) : CDialog(nIDTemplate) {}
    CFontComboBox m_cbFontFamily;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Loads the history "URL_History" at its start and records the URL box's text on OK.
class CUrlDialog : public CDialog
{
public:
    CUrlDialog() : CDialog(IDD_TEST_URL) {}
    CHistoryComboBox m_cbUrl;
    CString m_strLink;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
