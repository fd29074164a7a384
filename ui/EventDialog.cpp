#include "ui/EventDialog.h"

#include "site/SelectPageDialog.h"
#include "ui/Resource.h"

namespace
{
const WCHAR kPagePrompt[] = u"Click 'Select' to choose a page";
const WCHAR kHistoryName[] = u"URL_History";

enum
{
    LINK_EXTERNAL = 0,
    LINK_PAGE = 1
};
} // namespace

BEGIN_MESSAGE_MAP(CEventDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_LINK_TYPE, OnSelchangeLinkType)
    ON_BN_CLICKED(IDC_SELECT_PAGE, OnSelectPage)
END_MESSAGE_MAP()

CEventDialog::CEventDialog(CWnd* pParent)
    : CDialog(IDD_EVENT, pParent), m_crColor(0), m_pSiteStructure(nullptr), m_nLinkType(LINK_PAGE)
{
}

CEventDialog::~CEventDialog() = default;

void CEventDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EVENT_COLOR, m_btnColor);
    DDX_Text(pDX, IDC_EVENT_DATE, m_strDate);
    DDX_Text(pDX, IDC_START_TIME, m_strStartTime);
    DDX_Text(pDX, IDC_END_DATE, m_strEndDate);
    DDX_Text(pDX, IDC_END_TIME, m_strEndTime);
    DDX_Text(pDX, IDC_EVENT_NAME, m_strEventName);
    DDX_Control(pDX, IDC_URL, m_cbUrl);
    // The text exactly: matching it against the history's entries would put an entry that merely begins
    // with it (every "http://..." for "http://", the first entry for an empty link) into the event.
    DDX_Text(pDX, IDC_URL, m_strLink);
    DDX_CBIndex(pDX, IDC_LINK_TYPE, m_nLinkType);
    DDX_Text(pDX, IDC_PAGE_NAME, m_strPageName);
    DDX_PickerColor(pDX, IDC_EVENT_COLOR, m_crColor);
}

BOOL CEventDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_EVENT_DATE, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(u"YYYY-MM-DD"));
    SendDlgItemMessage(IDC_END_DATE, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(u"YYYY-MM-DD"));
    SendDlgItemMessage(IDC_START_TIME, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(u"HH:MM"));
    SendDlgItemMessage(IDC_END_TIME, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(u"HH:MM"));
    m_cbUrl.LoadHistory(kHistoryName);
    InitLinkControls();
    if (m_strLink.IsEmpty())
    {
        OnSelchangeLinkType();
    }
    return TRUE;
}

void CEventDialog::ShowUrlState()
{
    GetDlgItem(IDC_SELECT_PAGE)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_PAGE_NAME)->ShowWindow(SW_HIDE);
    m_cbUrl.ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_LINK_LABEL, u"&URL:");
}

void CEventDialog::ShowPageState()
{
    GetDlgItem(IDC_SELECT_PAGE)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_PAGE_NAME)->ShowWindow(SW_SHOW);
    m_cbUrl.ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_LINK_LABEL, u"&Page:");
}

void CEventDialog::InitLinkControls()
{
    if (m_strLink.Find(u':') >= 0)
    {
        CComboBox* pLinkType = static_cast<CComboBox*>(GetDlgItem(IDC_LINK_TYPE));
        pLinkType->SetCurSel(LINK_EXTERNAL);
        ShowUrlState();
        return;
    }
    if (m_strLink.Find(u"./") < 0)
    {
        return;
    }
    // A link such as ./events/june.html names the page june.
    m_strPageName = m_strLink.Mid(m_strLink.ReverseFind(u'/') + 1);
    const int nDot = m_strPageName.ReverseFind(u'.');
    if (nDot >= 0)
    {
        m_strPageName = m_strPageName.Left(nDot);
    }
    if (m_pSiteStructure && m_pSiteStructure->FindByName(m_strPageName, nullptr))
    {
        CComboBox* pLinkType = static_cast<CComboBox*>(GetDlgItem(IDC_LINK_TYPE));
        pLinkType->SetCurSel(LINK_PAGE);
        ShowPageState();
        SetDlgItemText(IDC_PAGE_NAME, m_strPageName);
    }
}

void CEventDialog::SetLinkControls(int nLinkType)
{
    if (nLinkType == LINK_EXTERNAL)
    {
        if (m_strLink.Find(u"./") < 0)
        {
            m_strLink = u"http://";
        }
        ShowUrlState();
        m_cbUrl.SetFocus();
    }
    else if (nLinkType == LINK_PAGE)
    {
        ShowPageState();
        m_strLink.Empty();
        m_strPageName = kPagePrompt;
        GetDlgItem(IDC_SELECT_PAGE)->SetFocus();
    }
    else
    {
        m_cbUrl.SetFocus();
    }
}

void CEventDialog::OnSelchangeLinkType()
{
    UpdateData(TRUE);
    SetLinkControls(m_nLinkType);
    UpdateData(FALSE);
}

void CEventDialog::OnSelectPage()
{
    UpdateData(TRUE);
    CSelectPageDialog dialog;
    dialog.m_pSiteStructure = m_pSiteStructure;
    dialog.m_strPreselect = m_strPageName;
    if (dialog.DoModal() != IDOK)
    {
        return;
    }
    if (dialog.m_pSelected)
    {
        m_strPageName = dialog.m_pSelected->GetAttribute(u"name");
        m_strLink = dialog.m_pSelected->GetAttribute(u"url");
    }
    m_nLinkType = LINK_PAGE;
    UpdateData(FALSE);
}

void CEventDialog::OnOK()
{
    // "|" separates the fields of an event record and has no escape: in a field it would end the field there
    // and move the fields after it (the date, the link) to other places.
    static const int kRecordFields[] = {IDC_EVENT_NAME, IDC_EVENT_DATE, IDC_URL};
    for (int nID : kRecordFields)
    {
        CString strText;
        GetDlgItemText(nID, strText);
        if (strText.Find(u'|') >= 0)
        {
            AfxMessageBox(u"An event's name, date and link cannot contain \"|\": it separates the fields of an "
                          u"event. Remove it or use another character.",
                          MB_OK | MB_ICONEXCLAMATION);
            CWnd* pField = GetDlgItem(nID);
            pField->SetFocus();
            if (nID != IDC_URL)
            {
                pField->SendMessage(EM_SETSEL, 0, -1);
            }
            return;
        }
    }
    m_cbUrl.AddToHistory();
    CDialog::OnOK();
}
