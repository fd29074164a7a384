#include "platform/afx/Dialog.h"

#include "platform/afx/Font.h"
#include "platform/afx/MessageMap.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/Resource.h"
#include "platform/win/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_lpDialogTemplate(nullptr), m_pParentWnd(nullptr), m_nIDHelp(0)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_lpDialogTemplate(nullptr), m_pParentWnd(pParentWnd),
      m_nIDHelp(0)
{
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_lpDialogTemplate(nullptr),
      m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate)
{
}

CDialog::~CDialog()
{
    // A modeless dialog still showing goes with its object.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
    {
        DestroyWindow();
    }
}

BOOL CDialog::FindTemplate(LPCDLGTEMPLATEW& lpTemplate, HINSTANCE& hInstance) const
{
    lpTemplate = m_lpDialogTemplate;
    hInstance = AfxGetResourceHandle();
    if (m_lpszTemplateName)
    {
        hInstance = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = hInstance ? FindResourceW(hInstance, m_lpszTemplateName, RT_DIALOG) : nullptr;
        lpTemplate = hResource
                         ? static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(hInstance, hResource)))
                         : nullptr;
    }
    return lpTemplate != nullptr;
}

HWND CDialog::PreModal()
{
    HWND hWnd = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hWnd)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd && ::IsWindow(pMainWnd->m_hWnd) ? pMainWnd->m_hWnd : ::GetActiveWindow();
    }
    // A dialog box is owned by a top-level window, never by a control.
    return hWnd ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATEW lpTemplate = nullptr;
    HINSTANCE hInstance = nullptr;
    if (m_hWnd || !FindTemplate(lpTemplate, hInstance))
    {
        return -1;
    }
    HWND hWndOwner = PreModal();
    AfxHookWindowCreate(this);
    const INT_PTR nResult = ::DialogBoxIndirectParamW(hInstance, lpTemplate, hWndOwner, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // The dialog box destroyed its window, which detached this object; nothing of it stays attached.
    if (m_hWnd)
    {
        Detach();
    }
    return nResult;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_lpDialogTemplate = nullptr;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
    {
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    }
    LPCDLGTEMPLATEW lpTemplate = nullptr;
    HINSTANCE hInstance = nullptr;
    if (m_hWnd || !FindTemplate(lpTemplate, hInstance))
    {
        return FALSE;
    }
    m_pParentWnd = pParentWnd;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInstance, lpTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                             AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate())
    {
        PostNcDestroy();
    }
    return hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd)
{
    if (m_hWnd || !lpDialogTemplate)
    {
        return FALSE;
    }
    if (!pParentWnd)
    {
        pParentWnd = AfxGetMainWnd();
    }
    m_pParentWnd = pParentWnd;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), lpDialogTemplate,
                                             pParentWnd ? pParentWnd->m_hWnd : nullptr, AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate())
    {
        PostNcDestroy();
    }
    return hWnd != nullptr;
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    PreInitDialog();
    // The dialog class's procedure calls AfxDlgProc, and so OnInitDialog.
    return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM)
{
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

void CDialog::PreInitDialog() {}

void CDialog::OnSetFont(CFont*) {}

BOOL CDialog::OnInitDialog()
{
    if (!ExecuteDlgInit(m_lpszTemplateName) || !UpdateData(FALSE))
    {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
    {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
    {
        return TRUE;
    }
    return PreTranslateInput(pMsg);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
    {
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
    }
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
    {
        CDialog* pDialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        return pDialog ? pDialog->OnInitDialog() : TRUE;
    }
    return FALSE;
}
