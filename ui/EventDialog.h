// The Event dialog: one inline event of the General page's list. It edits the event's date, name, colour and
// link; the start time, end date and end time have boxes that stay hidden, so that those fields come back as
// they went in. The link is either a web address typed into the URL box (with the addresses of earlier runs
// as its history) or a page of the project picked in the Select Page dialog; m_strLink, the URL box's text,
// is what goes into the event either way.
//
// The caller sets m_pSiteStructure and m_crColor and, to edit an event, its fields; after IDOK it reads the
// fields back. An event's fields cannot hold "|", the separator of the event record: OK refuses such a text.
#pragma once

#include "controls/ColorPicker.h"
#include "controls/HistoryComboBox.h"
#include "platform/win/AfxWin.h"
#include "site/SiteStructure.h"

class CEventDialog : public CDialog
{
public:
    explicit CEventDialog(CWnd* pParent = nullptr);
    ~CEventDialog() override;

    COLORREF m_crColor;
    CSiteStructure* m_pSiteStructure;
    CColorPicker m_btnColor;
    CString m_strDate;
    CString m_strStartTime;
    CString m_strEndDate;
    CString m_strEndTime;
    CString m_strEventName;
    CHistoryComboBox m_cbUrl;
    CString m_strLink;
    // 0 "External web address", 1 "Page in this project".
    int m_nLinkType;
    CString m_strPageName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelchangeLinkType();
    afx_msg void OnSelectPage();

    DECLARE_MESSAGE_MAP()

private:
    // The state the link controls start in, from the stored link.
    void InitLinkControls();
    // The URL state (nLinkType 0) or the page state (1), as the user chose in "Link to".
    void SetLinkControls(int nLinkType);
    void ShowUrlState();
    void ShowPageState();
};
