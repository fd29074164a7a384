// The dialog class "#32770" and its procedure, DefDlgProcW: the dialog procedure first, then the dialog
// manager's own handling of the default button, the focus and the close box.
#include "platform/user/Dialog.h"
#include "platform/user/DialogStateQt.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowWidgetQt.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinError.h"

namespace orvelle::user
{
namespace
{
// The button and edit messages the dialog manager sends, with their Windows numbers.
const UINT kBmSetStyle = 0x00F4;
const UINT kEmSetSel = 0x00B1;
const WPARAM kBsPushButton = 0x0000;
const WPARAM kBsDefPushButton = 0x0001;
const WORD kBnClicked = 0;

const CBuiltinClassRegistration s_dialogClass({u"#32770", CS_DBLCLKS | CS_SAVEBITS, DefDlgProcW,
                                               DLGWINDOWEXTRA, IDC_ARROW, nullptr, CreateWindowWidget});

bool IsPushButton(UINT nCode)
{
    return (nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// What the dialog procedure's answer means: for these messages the answer itself, for the others whether
// the procedure handled the message (its result then is DWLP_MSGRESULT).
bool AnswersDirectly(UINT nMsg)
{
    switch (nMsg)
    {
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: return true;
        default: return false;
    }
}

bool IsInside(HWND hDlg, HWND hWnd)
{
    return hWnd && (hWnd == hDlg || IsChild(hDlg, hWnd));
}

// The control the focus goes to when the dialog itself gets it: the first tab stop, or the first control
// that can take the focus when there is no tab stop.
HWND FirstFocus(HWND hDlg)
{
    HWND hFirst = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    return hFirst ? hFirst : GetNextDlgGroupItem(hDlg, nullptr, FALSE);
}

void SetDefaultId(HWND hDlg, CDialogState& state, UINT nId)
{
    HWND hOld = state.m_nDefId ? GetDlgItem(hDlg, static_cast<int>(state.m_nDefId)) : nullptr;
    HWND hNew = nId ? GetDlgItem(hDlg, static_cast<int>(nId)) : nullptr;
    if (hOld && hOld != hNew && (DialogCodeOf(hOld) & DLGC_DEFPUSHBUTTON))
    {
        SendMessageW(hOld, kBmSetStyle, kBsPushButton, TRUE);
    }
    if (hNew && (DialogCodeOf(hNew) & DLGC_UNDEFPUSHBUTTON))
    {
        SendMessageW(hNew, kBmSetStyle, kBsDefPushButton, TRUE);
    }
    state.m_nDefId = nId;
}

LRESULT DefaultHandling(HWND hDlg, CDialogState& state, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_ERASEBKGND:
        {
            auto hBrush = reinterpret_cast<HBRUSH>(
                SendMessageW(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
            if (!hBrush)
            {
                hBrush = reinterpret_cast<HBRUSH>(
                    DefWindowProcW(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
            }
            RECT client;
            GetClientRect(hDlg, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, hBrush);
            return 1;
        }
        case WM_SHOWWINDOW:
            if (!wParam && IsInside(hDlg, GetFocus()) && GetFocus() != hDlg)
            {
                state.m_hSavedFocus = GetFocus();
            }
            return DefWindowProcW(hDlg, nMsg, wParam, lParam);
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
            {
                HWND hFocus = GetFocus();
                if (IsInside(hDlg, hFocus) && hFocus != hDlg)
                {
                    state.m_hSavedFocus = hFocus;
                }
            }
            else if (!IsInside(hDlg, GetFocus()) && state.m_hSavedFocus &&
                     IsChild(hDlg, state.m_hSavedFocus) && IsWindowEnabled(state.m_hSavedFocus))
            {
                SetFocus(state.m_hSavedFocus);
            }
            return 0;
        case WM_SETFOCUS:
            // A dialog that ends keeps the focus itself (EndDialog takes it out of the controls).
            if (HWND hFirst = state.m_bEnded ? nullptr : FirstFocus(hDlg))
            {
                SetDialogFocus(hDlg, hFirst);
            }
            return 0;
        case WM_SETFONT:
            if (state.m_bOwnFont && state.m_hFont != reinterpret_cast<HFONT>(wParam))
            {
                DeleteObject(state.m_hFont);
                state.m_bOwnFont = false;
            }
            state.m_hFont = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(state.m_hFont);
        case DM_GETDEFID: return state.m_nDefId ? MAKELRESULT(state.m_nDefId, DC_HASDEFID) : 0;
        case DM_SETDEFID: SetDefaultId(hDlg, state, static_cast<UINT>(wParam)); return TRUE;
        case DM_REPOSITION: return 0;
        case WM_NEXTDLGCTL:
        {
            HWND hTarget = nullptr;
            if (LOWORD(lParam))
            {
                hTarget = reinterpret_cast<HWND>(wParam);
            }
            else
            {
                HWND hFocus = GetFocus();
                hTarget = IsInside(hDlg, hFocus) && hFocus != hDlg
                              ? GetNextDlgTabItem(hDlg, hFocus, wParam != 0)
                              : FirstFocus(hDlg);
            }
            if (hTarget && IsChild(hDlg, hTarget))
            {
                SetDialogFocus(hDlg, hTarget);
            }
            return 0;
        }
        case WM_CLOSE:
        {
            // The close box is the Cancel button, unless that button is disabled.
            HWND hCancel = GetDlgItem(hDlg, IDCANCEL);
            if (!hCancel || IsWindowEnabled(hCancel))
            {
                PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, kBnClicked),
                             reinterpret_cast<LPARAM>(hCancel));
            }
            return 0;
        }
        default: return DefWindowProcW(hDlg, nMsg, wParam, lParam);
    }
}
} // namespace

CDialogState::~CDialogState()
{
    if (m_bOwnFont && m_hFont)
    {
        DeleteObject(m_hFont);
    }
}

CDialogState* DialogStateOf(HWND hDlg, bool bCreate)
{
    WindowPtr pRecord = FindWindowRecord(hDlg);
    if (!pRecord)
    {
        return nullptr;
    }
    if (!pRecord->m_pControlState && bCreate)
    {
        pRecord->m_pControlState = std::make_unique<CDialogState>();
    }
    return dynamic_cast<CDialogState*>(pRecord->m_pControlState.get());
}

UINT DialogCodeOf(HWND hWnd, const MSG* pMsg)
{
    if (!hWnd)
    {
        return 0;
    }
    return static_cast<UINT>(SendMessageW(hWnd, WM_GETDLGCODE, pMsg ? pMsg->wParam : 0,
                                          reinterpret_cast<LPARAM>(const_cast<MSG*>(pMsg))));
}

void SetDialogFocus(HWND hDlg, HWND hControl)
{
    CDialogState* pState = DialogStateOf(hDlg);
    HWND hOld = GetFocus();
    const UINT nNewCode = DialogCodeOf(hControl);
    const UINT nOldCode = hOld && hOld != hControl && IsChild(hDlg, hOld) ? DialogCodeOf(hOld) : 0;
    HWND hDefault =
        pState && pState->m_nDefId ? GetDlgItem(hDlg, static_cast<int>(pState->m_nDefId)) : nullptr;
    if (IsPushButton(nNewCode))
    {
        // The focused push button is the one Enter presses, and it looks it.
        if (nOldCode & DLGC_DEFPUSHBUTTON)
        {
            SendMessageW(hOld, kBmSetStyle, kBsPushButton, TRUE);
        }
        else if (hDefault && hDefault != hControl && (DialogCodeOf(hDefault) & DLGC_DEFPUSHBUTTON))
        {
            SendMessageW(hDefault, kBmSetStyle, kBsPushButton, TRUE);
        }
        if (nNewCode & DLGC_UNDEFPUSHBUTTON)
        {
            SendMessageW(hControl, kBmSetStyle, kBsDefPushButton, TRUE);
        }
    }
    else
    {
        // Away from the push buttons: the dialog's default button shows as the default again.
        if ((nOldCode & DLGC_DEFPUSHBUTTON) && hOld != hDefault)
        {
            SendMessageW(hOld, kBmSetStyle, kBsPushButton, TRUE);
        }
        if (hDefault && (DialogCodeOf(hDefault) & DLGC_UNDEFPUSHBUTTON))
        {
            SendMessageW(hDefault, kBmSetStyle, kBsDefPushButton, TRUE);
        }
    }
    if (nNewCode & DLGC_HASSETSEL)
    {
        SendMessageW(hControl, kEmSetSel, 0, -1);
    }
    SetFocus(hControl);
}
} // namespace orvelle::user

using namespace orvelle::user;

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hDlg))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    CDialogState* pState = DialogStateOf(hDlg, true);
    auto pfnDialogProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    if (pfnDialogProc)
    {
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR nHandled = pfnDialogProc(hDlg, Msg, wParam, lParam);
        if (!IsWindow(hDlg))
        {
            return AnswersDirectly(Msg) ? nHandled : 0;
        }
        if (AnswersDirectly(Msg) && (nHandled || Msg == WM_INITDIALOG))
        {
            return nHandled;
        }
        if (nHandled)
        {
            return GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
        }
        pState = DialogStateOf(hDlg, true);
    }
    if (!pState)
    {
        return DefWindowProcW(hDlg, Msg, wParam, lParam);
    }
    return DefaultHandling(hDlg, *pState, Msg, wParam, lParam);
}
