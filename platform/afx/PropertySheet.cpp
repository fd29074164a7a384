#include "platform/afx/PropertySheet.h"

#include "platform/afx/MessageMap.h"
#include "platform/user/ButtonControl.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/MessageBox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

namespace
{
// The sheet whose PropertySheetW runs now on this thread, for its callback.
thread_local CPropertySheet* t_pSheetStarting = nullptr;

const DWORD kDefaultModelessStyle =
    WS_SYSMENU | WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CONTEXTHELP | WS_VISIBLE;

// A dialog template's style and extended style: after the signature in the extended form, first in the
// classic one.
void PatchTemplateStyle(BYTE* pTemplate, DWORD dwStyle, DWORD dwExStyle)
{
    const bool bExtended = pTemplate[2] == 0xFF && pTemplate[3] == 0xFF;
    BYTE* pStyle = pTemplate + (bExtended ? 12 : 0);
    BYTE* pExStyle = pTemplate + (bExtended ? 8 : 4);
    for (int i = 0; i < 4; ++i)
    {
        pStyle[i] = static_cast<BYTE>(dwStyle >> (8 * i));
        pExStyle[i] = static_cast<BYTE>(dwExStyle >> (8 * i));
    }
}
} // namespace

CPropertySheet::CPropertySheet() : m_psh{}, m_pParentWnd(nullptr), m_bModeless(FALSE)
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh{}, m_pParentWnd(nullptr), m_bModeless(FALSE)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_psh{}, m_pParentWnd(nullptr), m_bModeless(FALSE)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // The tab control's object lets go of its window with the sheet's, before the members go.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
    {
        DestroyWindow();
    }
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption ? pszCaption : u"";
    CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    m_psh = {};
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.pszCaption = m_strCaption.GetString();
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_bModeless = FALSE;
    m_dwCreateStyle = static_cast<DWORD>(-1);
    m_dwCreateExStyle = 0;
    m_bEndDialog = false;
    m_nEndID = 0;
    m_nClosedWith = 0;
}

int CPropertySheet::GetPageCount() const
{
    return m_wndTab.m_hWnd ? m_wndTab.GetItemCount() : static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(nPage)]
                                                                  : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage)
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd)
    {
        auto hPage = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
        return DYNAMIC_DOWNCAST(CPropertyPage, FromHandlePermanent(hPage));
    }
    return GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    if (m_hWnd)
    {
        CPropertyPage* pPage = GetActivePage();
        auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
        return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
    }
    return static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= static_cast<int>(m_pages.size()))
    {
        return FALSE;
    }
    if (m_hWnd)
    {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
    }
    m_psh.nStartPage = static_cast<UINT>(nPage);
    return TRUE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText ? lpszText : u"";
    m_psh.pszCaption = m_strCaption.GetString();
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
    {
        ::SendMessageW(m_hWnd, PSM_SETTITLEW, nStyle, reinterpret_cast<LPARAM>(m_strCaption.GetString()));
    }
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_wndTab.m_hWnd ? const_cast<CTabCtrl*>(&m_wndTab) : nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
    {
        return;
    }
    m_pages.push_back(pPage);
    if (m_hWnd)
    {
        PROPSHEETPAGEW desc = pPage->SheetDescription();
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageW(&desc);
        if (hPage && !::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage)))
        {
            ::DestroyPropertySheetPage(hPage);
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= static_cast<int>(m_pages.size()))
    {
        return;
    }
    if (m_hWnd)
    {
        ::SendMessageW(m_hWnd, PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
    }
    m_pages.erase(m_pages.begin() + nPage);
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_bEndDialog = true;
    m_nEndID = nEndID;
    if (m_bModeless)
    {
        DestroyWindow();
    }
    else
    {
        ::EndDialog(m_hWnd, nEndID);
    }
}

BOOL CPropertySheet::PressButton(int nButton)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0));
}

INT_PTR CPropertySheet::Run(HWND hWndParent, DWORD dwExtraFlags)
{
    std::vector<PROPSHEETPAGEW> descs;
    for (CPropertyPage* pPage : m_pages)
    {
        pPage->m_bCreated = false;
        descs.push_back(pPage->SheetDescription());
    }
    PROPSHEETHEADERW header = m_psh;
    header.dwSize = sizeof(header);
    header.dwFlags = (m_psh.dwFlags & ~PSH_MODELESS) | PSH_PROPSHEETPAGE | PSH_USECALLBACK | dwExtraFlags;
    header.hwndParent = hWndParent;
    header.hInstance = m_psh.hInstance ? m_psh.hInstance : AfxGetResourceHandle();
    header.pszCaption = m_strCaption.GetString();
    header.nPages = static_cast<UINT>(descs.size());
    header.ppsp = descs.data();
    header.pfnCallback = SheetCallback;
    CPropertySheet* pOuter = t_pSheetStarting;
    t_pSheetStarting = this;
    const INT_PTR nResult = ::PropertySheetW(&header);
    t_pSheetStarting = pOuter;
    AfxUnhookWindowCreate();
    return nResult;
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam)
{
    CPropertySheet* pSheet = t_pSheetStarting;
    if (!pSheet)
    {
        return 0;
    }
    if (uMsg == PSCB_PRECREATE)
    {
        if (pSheet->m_dwCreateStyle != static_cast<DWORD>(-1) && lParam)
        {
            // The template keeps its font.
            PatchTemplateStyle(reinterpret_cast<BYTE*>(lParam), pSheet->m_dwCreateStyle | DS_SETFONT,
                               pSheet->m_dwCreateExStyle);
        }
        // The sheet's window is this object from its first message on.
        AfxHookWindowCreate(pSheet);
    }
    if ((pSheet->m_psh.dwFlags & PSH_USECALLBACK) && pSheet->m_psh.pfnCallback)
    {
        return pSheet->m_psh.pfnCallback(hWnd, uMsg, lParam);
    }
    return 0;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd)
    {
        return -1;
    }
    m_bModeless = FALSE;
    m_bEndDialog = false;
    m_nClosedWith = 0;
    // The parent is read now: a temporary wrapper may go while the sheet runs.
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hWndParent)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWndParent = pMainWnd && ::IsWindow(pMainWnd->m_hWnd) ? pMainWnd->m_hWnd : ::GetActiveWindow();
    }
    const INT_PTR nResult = Run(hWndParent, 0);
    if (m_hWnd)
    {
        Detach();
    }
    if (m_bEndDialog)
    {
        return m_nEndID;
    }
    if (m_nClosedWith != 0)
    {
        return m_nClosedWith;
    }
    if (nResult < 0)
    {
        return -1;
    }
    if (nResult > 0)
    {
        return IDOK;
    }
    // A sheet none of whose pages could be created never ran.
    const bool bRan =
        std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* pPage) { return pPage->m_bCreated; });
    return bRan ? IDCANCEL : -1;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_hWnd)
    {
        return FALSE;
    }
    m_bModeless = TRUE;
    m_bEndDialog = false;
    m_nClosedWith = 0;
    if (pParentWnd)
    {
        m_pParentWnd = pParentWnd;
    }
    m_dwCreateStyle = dwStyle == static_cast<DWORD>(-1) ? kDefaultModelessStyle : dwStyle;
    m_dwCreateExStyle = dwExStyle;
    HWND hWndParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hWndParent && AfxGetMainWnd())
    {
        hWndParent = AfxGetMainWnd()->m_hWnd;
    }
    const INT_PTR nResult = Run(hWndParent, PSH_MODELESS);
    m_dwCreateStyle = static_cast<DWORD>(-1);
    m_dwCreateExStyle = 0;
    return nResult != -1 && nResult != 0 && m_hWnd != nullptr;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    // The sheet's own start: its tabs, its buttons and its first page.
    const auto bResult = static_cast<BOOL>(Default());
    auto hTab = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (hTab && !m_wndTab.m_hWnd)
    {
        m_wndTab.Attach(hTab);
    }
    return bResult;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
    {
        return TRUE;
    }
    return ::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)) != 0;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
    {
        return TRUE;
    }
    const WORD nId = LOWORD(wParam);
    if ((nId != IDOK && nId != IDCANCEL) || HIWORD(wParam) != BN_CLICKED)
    {
        return FALSE;
    }
    Default();
    NoteClosing(nId);
    return TRUE;
}

void CPropertySheet::OnClose()
{
    Default();
    NoteClosing(IDCANCEL);
}

void CPropertySheet::OnSysCommand(UINT nID, LPARAM)
{
    Default();
    if ((nID & 0xFFF0) == SC_CLOSE)
    {
        NoteClosing(IDCANCEL);
    }
}

void CPropertySheet::NoteClosing(int nHow)
{
    // The sheet has no current page once OK or Cancel has closed it.
    if (!::IsWindow(m_hWnd) || ::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
    {
        return;
    }
    if (m_nClosedWith == 0)
    {
        m_nClosedWith = nHow;
    }
    if (m_bModeless)
    {
        DestroyWindow();
    }
}

void CPropertySheet::PostNcDestroy()
{
    if (m_wndTab.m_hWnd)
    {
        m_wndTab.Detach();
    }
    CWnd::PostNcDestroy();
}
