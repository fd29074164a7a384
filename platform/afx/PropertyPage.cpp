#include "platform/afx/PropertyPage.h"

#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace
{
// The page's window is this object from its first message on, as a dialog's is.
UINT CALLBACK PropertyPageCallback(HWND, UINT uMsg, PROPSHEETPAGEW* ppsp)
{
    if (uMsg == PSPCB_CREATE)
    {
        auto* pPage = reinterpret_cast<CPropertyPage*>(ppsp->lParam);
        if (!pPage || pPage->m_hWnd)
        {
            return FALSE; // a page shows in one sheet at a time
        }
        AfxHookWindowCreate(pPage);
    }
    return TRUE;
}
} // namespace

CPropertyPage::CPropertyPage() : m_psp{}, m_bFirstSetActive(TRUE), m_bCreated(false)
{
    CommonConstruct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_psp{}, m_bFirstSetActive(TRUE), m_bCreated(false)
{
    CommonConstruct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CDialog(lpszTemplateName), m_psp{}, m_bFirstSetActive(TRUE), m_bCreated(false)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    m_nIDHelp = nIDTemplate;
    CommonConstruct(MAKEINTRESOURCEW(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    }
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    m_psp = {};
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_USECALLBACK;
    // The template is found through the resource chain, as a dialog's is.
    HINSTANCE hInstance = lpszTemplateName ? AfxFindResourceHandle(lpszTemplateName, RT_DIALOG) : nullptr;
    m_psp.hInstance = hInstance ? hInstance : AfxGetResourceHandle();
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.pfnDlgProc = AfxDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = PropertyPageCallback;
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption))
    {
        m_psp.pszTitle = m_strCaption.GetString();
        m_psp.dwFlags |= PSP_USETITLE;
    }
    m_bFirstSetActive = TRUE;
}

PROPSHEETPAGEW CPropertyPage::SheetDescription()
{
    PROPSHEETPAGEW desc = m_psp;
    desc.dwSize = sizeof(desc);
    desc.dwFlags |= PSP_USECALLBACK;
    desc.pfnDlgProc = AfxDlgProc;
    desc.lParam = reinterpret_cast<LPARAM>(this);
    desc.pfnCallback = PropertyPageCallback;
    if (desc.dwFlags & PSP_USETITLE)
    {
        desc.pszTitle = m_strCaption.IsEmpty() ? m_psp.pszTitle : m_strCaption.GetString();
    }
    return desc;
}

void CPropertyPage::PreInitDialog()
{
    m_bCreated = true;
    m_bFirstSetActive = TRUE;
    CDialog::PreInitDialog();
}

void CPropertyPage::CancelToClose()
{
    ::SendMessageW(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    ::SendMessageW(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED,
                   reinterpret_cast<WPARAM>(m_hWnd), 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
    {
        m_bFirstSetActive = FALSE;
        return TRUE;
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CDialog::OnNotify(wParam, lParam, pResult))
    {
        return TRUE;
    }
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    // Only the sheet's own notifications are the page's business here.
    if (!pHeader || (pHeader->hwndFrom != ::GetParent(m_hWnd) && pHeader->hwndFrom != m_hWnd))
    {
        return FALSE;
    }
    LRESULT nResult = 0;
    switch (pHeader->code)
    {
        case PSN_SETACTIVE: nResult = OnSetActive() ? 0 : -1; break;
        case PSN_KILLACTIVE: nResult = OnKillActive() ? FALSE : TRUE; break;
        case PSN_APPLY: nResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; break;
        case PSN_RESET: OnReset(); break;
        case PSN_QUERYCANCEL: nResult = OnQueryCancel() ? FALSE : TRUE; break;
        case PSN_HELP: SendMessage(WM_COMMAND, ID_HELP); break;
        default: return FALSE;
    }
    if (pResult)
    {
        *pResult = nResult;
    }
    return TRUE;
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
    {
        return TRUE;
    }
    // The keys belong to the sheet's dialog manager, which walks the page and the sheet's buttons as one.
    HWND hSheet = ::GetParent(m_hWnd);
    return hSheet && ::SendMessageW(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg));
}
