// The dialog manager's keyboard, IsDialogMessageW: Tab and Shift+Tab, the arrow keys within a group, Enter
// for the default push button, Escape for IDCANCEL, and mnemonics. A control keeps the keys its
// WM_GETDLGCODE asks for. Every other message for the dialog is translated and dispatched here, as Windows
// does, so that the caller's loop must not dispatch it again.
#include "platform/user/Dialog.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogStateQt.h"

#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/win/MessageBox.h"

#include <QChar>

#include <string>

namespace orvelle::user
{
namespace
{
const UINT kBmClick = 0x00F5;
const WORD kBnClicked = 0;
const DWORD kSsTypeMask = 0x1F;
const DWORD kSsNoPrefix = 0x80;
const DWORD kBsTypeMask = 0x0F;
const DWORD kBsGroupBox = 0x07;

std::u16string TextOf(HWND hWnd)
{
    const int nLength = GetWindowTextLengthW(hWnd);
    std::u16string strText(static_cast<size_t>(std::max(nLength, 0)) + 1, u'\0');
    strText.resize(static_cast<size_t>(std::max(GetWindowTextW(hWnd, strText.data(), nLength + 1), 0)));
    return strText;
}

// The character after the first single '&' ("&&" is an ampersand), upper-cased; 0 when there is none.
char16_t MnemonicOf(const std::u16string& strText)
{
    for (size_t i = 0; i + 1 < strText.size(); ++i)
    {
        if (strText[i] != u'&')
        {
            continue;
        }
        if (strText[i + 1] == u'&')
        {
            ++i;
            continue;
        }
        return QChar(strText[i + 1]).toUpper().unicode();
    }
    return 0;
}

bool CanHaveMnemonic(HWND hWnd, UINT nCode)
{
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
    if (nCode & DLGC_STATIC)
    {
        // Pictures and frames have no text to carry one; SS_NOPREFIX shows '&' as it is.
        const DWORD dwType = dwStyle & kSsTypeMask;
        const bool bText = dwType <= 0x02 || dwType == 0x0B || dwType == 0x0C;
        return bText && !(dwStyle & kSsNoPrefix);
    }
    return (nCode & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0;
}

// The control whose text has the mnemonic, searching the dialog's order from the control after the focus.
HWND FindMnemonic(HWND hDlg, HWND hFocus, char16_t chKey)
{
    const std::vector<HWND> controls = DialogControlList(hDlg);
    const size_t n = controls.size();
    size_t nStart = 0;
    for (size_t i = 0; i < n; ++i)
    {
        if (controls[i] == hFocus || IsChild(controls[i], hFocus))
        {
            nStart = i + 1;
        }
    }
    for (size_t j = 0; j < n; ++j)
    {
        HWND hWnd = controls[(nStart + j) % n];
        if (!IsUsableControl(hWnd))
        {
            continue;
        }
        const UINT nCode = DialogCodeOf(hWnd);
        if (CanHaveMnemonic(hWnd, nCode) && MnemonicOf(TextOf(hWnd)) == chKey)
        {
            return hWnd;
        }
    }
    return nullptr;
}

// What a mnemonic does: a label or group box moves the focus to the control after it; a push button is
// pressed; a check box or radio button gets the focus and is pressed.
void RunMnemonic(HWND hDlg, HWND hControl)
{
    const UINT nCode = DialogCodeOf(hControl);
    const bool bGroupBox = (nCode & DLGC_BUTTON) && (static_cast<DWORD>(GetWindowLongW(hControl, GWL_STYLE)) &
                                                     kBsTypeMask) == kBsGroupBox;
    if ((nCode & DLGC_STATIC) || bGroupBox)
    {
        if (HWND hNext = GetNextDlgTabItem(hDlg, hControl, FALSE))
        {
            SetDialogFocus(hDlg, hNext);
        }
        return;
    }
    if (!(nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
    {
        SetDialogFocus(hDlg, hControl);
    }
    SendMessageW(hControl, kBmClick, 0, 0);
}

// Enter: the focused push button, else the dialog's default button (when it is enabled), else IDOK.
void PressDefault(HWND hDlg, HWND hFocus, UINT nFocusCode)
{
    if ((nFocusCode & DLGC_DEFPUSHBUTTON) && IsWindowEnabled(hFocus))
    {
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hFocus), kBnClicked),
                     reinterpret_cast<LPARAM>(hFocus));
        return;
    }
    const LRESULT nDefault = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
    if (HIWORD(nDefault) == DC_HASDEFID)
    {
        const WORD nId = LOWORD(nDefault);
        HWND hDefault = GetDlgItem(hDlg, nId);
        if (!hDefault || IsWindowEnabled(hDefault))
        {
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nId, kBnClicked), reinterpret_cast<LPARAM>(hDefault));
        }
        return;
    }
    // A window that is not a dialog: the button that shows as the default.
    for (HWND hWnd : DialogControlList(hDlg))
    {
        if (DialogCodeOf(hWnd) & DLGC_DEFPUSHBUTTON)
        {
            if (IsWindowEnabled(hWnd))
            {
                SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), kBnClicked),
                             reinterpret_cast<LPARAM>(hWnd));
            }
            return;
        }
    }
    SendMessageW(hDlg, WM_COMMAND, IDOK, 0);
}

bool HandleKeyDown(HWND hDlg, const MSG& msg, UINT nCode)
{
    switch (msg.wParam)
    {
        case VK_TAB:
            if (nCode & DLGC_WANTTAB)
            {
                return false;
            }
            SendMessageW(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (nCode & DLGC_WANTARROWS)
            {
                return false;
            }
            if (HWND hNext =
                    GetNextDlgGroupItem(hDlg, msg.hwnd, msg.wParam == VK_LEFT || msg.wParam == VK_UP))
            {
                SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hNext), TRUE);
            }
            return true;
        case VK_ESCAPE:
        case VK_CANCEL:
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, kBnClicked),
                         reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
            return true;
        case VK_RETURN:
        case VK_EXECUTE: PressDefault(hDlg, msg.hwnd, nCode); return true;
        default: return false;
    }
}
} // namespace
} // namespace orvelle::user

using namespace orvelle::user;

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !hDlg || !IsWindow(hDlg) || !lpMsg->hwnd ||
        (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
    {
        return FALSE;
    }
    const MSG msg = *lpMsg;
    if (CDialogState* pState = DialogStateOf(hDlg);
        pState && pState->m_pfnOwnKeys && pState->m_pfnOwnKeys(hDlg, &msg))
    {
        return TRUE;
    }
    bool bHandled = false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
    {
        const UINT nCode = DialogCodeOf(msg.hwnd, &msg);
        if (!(nCode & DLGC_WANTMESSAGE))
        {
            if (msg.message == WM_KEYDOWN)
            {
                bHandled = HandleKeyDown(hDlg, msg, nCode);
            }
            else if (msg.message == WM_SYSCHAR || !(nCode & DLGC_WANTCHARS))
            {
                // Alt and a letter, or a plain letter where the focused control does not take characters.
                const char16_t chKey = QChar(static_cast<char16_t>(msg.wParam)).toUpper().unicode();
                if (chKey > u' ')
                {
                    if (HWND hControl = FindMnemonic(hDlg, GetFocus(), chKey))
                    {
                        RunMnemonic(hDlg, hControl);
                        bHandled = true;
                    }
                }
            }
        }
    }
    if (!bHandled)
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return TRUE;
}
