// CWnd: the message map's dispatch, the routing of commands and notifications with their reflection to the
// control that sent them, the default handlers, and data exchange.
#include "platform/afx/Wnd.h"

#include "platform/afx/DataExchange.h"
#include "platform/afx/MessageMap.h"
#include "platform/user/UserTypes.h"
#include "platform/afx/WndState.h"
#include "platform/base/UserException.h"
#include "platform/user/Dialog.h"
#include "platform/user/Message.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Window.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/WinApp.h"

using orvelle::afx::WndState;

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_COMPAREITEM()
ON_WM_DELETEITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PARENTNOTIFY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace
{
bool IsCtlColor(UINT nMessage)
{
    return nMessage >= WM_CTLCOLORMSGBOX && nMessage <= WM_CTLCOLORSTATIC;
}

// Which control sent a WM_NOTIFY: its window's ID, not the idFrom it wrote.
UINT ControlIdOf(HWND hWndCtrl)
{
    return static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
}
} // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
        {
            return FALSE;
        }
        lResult = 1;
    }
    else if (message == WM_NOTIFY)
    {
        const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
        {
            return FALSE;
        }
    }
    else
    {
        // The WM_CTLCOLOR* messages share one entry, reflected or not.
        UINT nKey = message;
        UINT nCtlType = 0;
        if (IsCtlColor(message))
        {
            nKey = WM_CTLCOLOR;
            nCtlType = message - WM_CTLCOLORMSGBOX;
        }
        else if (message >= WM_REFLECT_BASE && IsCtlColor(message - WM_REFLECT_BASE))
        {
            nKey = WM_REFLECT_BASE + WM_CTLCOLOR;
            nCtlType = message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX;
        }
        const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(nKey, 0, 0);
        if (!pEntry)
        {
            return FALSE;
        }
        AFX_MSGCALL call{message, wParam, lParam, 0, 0, nullptr, nCtlType};
        if (!pEntry->pfnDispatch(this, call))
        {
            return FALSE;
        }
        lResult = call.lResult;
    }
    if (pResult)
    {
        *pResult = lResult;
    }
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl)
    {
        // A menu item or an accelerator.
        if (nID == 0)
        {
            return FALSE;
        }
        nCode = CN_COMMAND;
    }
    else
    {
        if (WndState().hWndLockout == m_hWnd)
        {
            return TRUE;
        }
        if (ReflectLastMsg(hWndCtrl))
        {
            return TRUE;
        }
        if (nID == 0)
        {
            return FALSE;
        }
    }
    return OnCmdMsg(nID, MAKELONG(nCode, WM_COMMAND), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    if (WndState().hWndLockout == m_hWnd)
    {
        return TRUE;
    }
    if (ReflectLastMsg(hWndCtrl, pResult))
    {
        return TRUE;
    }
    AFX_NOTIFY notify{pResult, pNMHDR};
    return OnCmdMsg(ControlIdOf(hWndCtrl), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_PARENTNOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_COMPAREITEM: return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
        case WM_COMMAND:
            if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr,
                                     nullptr))
            {
                if (pResult)
                {
                    *pResult = 1;
                }
                return TRUE;
            }
            return FALSE;
        case WM_NOTIFY:
        {
            auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
            LRESULT lIgnored = 0;
            AFX_NOTIFY notify{pResult ? pResult : &lIgnored, pNMHDR};
            return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify,
                                        nullptr);
        }
        default:
            if (IsCtlColor(message))
            {
                return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
            }
            return FALSE;
    }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd ? pWnd->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG msg = WndState().msgCur;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// The default handlers.

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd == this)
    {
        pApp->m_pMainWnd = nullptr;
        // The application ends with its main window.
        PostQuitMessage(0);
    }
    HWND hWnd = m_hWnd;
    const LONG_PTR pfnOurs = GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    Default();
    // The window keeps the procedure it had before us, unless someone subclassed it after us.
    if (GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == pfnOurs && m_pfnSuper)
    {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}

LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}

UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnPaletteChanged(CWnd*)
{
    Default();
}

void CWnd::OnSysColorChange()
{
    Default();
}

LRESULT CWnd::OnThemeChanged()
{
    return Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    const UINT nEvent = LOWORD(message);
    if ((nEvent == WM_CREATE || nEvent == WM_DESTROY) && ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    {
        return;
    }
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
    {
        return reinterpret_cast<HBRUSH>(lResult);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
    {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
        if (pChild && pChild->SendChildNotifyLastMsg())
        {
            return;
        }
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    if (lpCompareItemStruct && ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
    {
        return static_cast<int>(lResult);
    }
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (lpDeleteItemStruct && ReflectLastMsg(lpDeleteItemStruct->hwndItem))
    {
        return;
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    const MSG msg = WndState().msgCur;
    if (msg.lParam && ReflectLastMsg(reinterpret_cast<HWND>(msg.lParam)))
    {
        return;
    }
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    const MSG msg = WndState().msgCur;
    if (msg.lParam && ReflectLastMsg(reinterpret_cast<HWND>(msg.lParam)))
    {
        return;
    }
    Default();
}

// Data exchange.

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    orvelle::afx::CWndThreadState& state = WndState();
    // The exchange's own changes to the controls notify nobody.
    const HWND hWndOldLockout = state.hWndLockout;
    state.hWndLockout = m_hWnd;
    BOOL bOK = FALSE;
    try
    {
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    catch (CUserException* e)
    {
        // The field was refused and the user told so.
        e->Delete();
    }
    catch (CException* e)
    {
        CString strText = e->GetErrorText();
        AfxMessageBox(strText.IsEmpty() ? u"An unsupported operation was attempted." : strText.GetString(),
                      MB_ICONEXCLAMATION);
        e->Delete();
    }
    state.hWndLockout = hWndOldLockout;
    return bOK;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    if (!lpszResourceName)
    {
        return TRUE;
    }
    HINSTANCE hInstance = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    if (!hInstance)
    {
        return TRUE; // no initial entries anywhere in the chain
    }
    return OrvelleExecuteDialogInit(m_hWnd, hInstance, lpszResourceName);
}
