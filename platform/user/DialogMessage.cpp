// The dialog manager's keyboard handling, first version: Tab and Shift+Tab through the WS_TABSTOP controls,
// Enter as IDOK, Escape as IDCANCEL. The dialog manager (default push button, arrow keys within groups,
// mnemonics) replaces this file with its own IsDialogMessageW.
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"

#include <vector>

namespace
{
void CollectTabStops(HWND hParent, std::vector<HWND>& stops)
{
    for (HWND hChild = GetWindow(hParent, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        LONG_PTR nStyle = GetWindowLongPtrW(hChild, GWL_STYLE);
        if (!(nStyle & WS_VISIBLE) || (nStyle & WS_DISABLED))
        {
            continue;
        }
        if (GetWindowLongPtrW(hChild, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
        {
            CollectTabStops(hChild, stops);
        }
        else if (nStyle & WS_TABSTOP)
        {
            stops.push_back(hChild);
        }
    }
}

void MoveFocus(HWND hDlg, bool bBackward)
{
    std::vector<HWND> stops;
    CollectTabStops(hDlg, stops);
    if (stops.empty())
    {
        return;
    }
    HWND hFocus = GetFocus();
    size_t nIndex = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
    {
        if (stops[i] == hFocus || IsChild(stops[i], hFocus))
        {
            nIndex = i;
        }
    }
    size_t nNext;
    if (nIndex == stops.size())
    {
        nNext = bBackward ? stops.size() - 1 : 0;
    }
    else
    {
        nNext = bBackward ? (nIndex + stops.size() - 1) % stops.size() : (nIndex + 1) % stops.size();
    }
    SetFocus(stops[nNext]);
}

void SendCommand(HWND hDlg, int nId)
{
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nId, 0), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}
} // namespace

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg)
{
    if (!hDlg || !lpMsg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
    {
        return FALSE;
    }
    if (lpMsg->message == WM_KEYDOWN)
    {
        LRESULT nCode =
            SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
        if (!(nCode & DLGC_WANTALLKEYS))
        {
            switch (lpMsg->wParam)
            {
                case VK_TAB:
                    if (!(nCode & DLGC_WANTTAB))
                    {
                        MoveFocus(hDlg, GetKeyState(VK_SHIFT) < 0);
                        return TRUE;
                    }
                    break;
                case VK_RETURN: SendCommand(hDlg, 1); return TRUE;
                case VK_ESCAPE: SendCommand(hDlg, 2); return TRUE;
                default: break;
            }
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}
