#include "platform/user/ControlSupportQt.h"

#include "platform/user/Message.h"
#include "platform/user/Window.h"

#include <QLabel>

namespace orvelle::user
{
LRESULT DefControlProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    bool bMouse = nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST;
    bool bKey = nMsg == WM_KEYDOWN || nMsg == WM_KEYUP || nMsg == WM_CHAR;
    bool bSystemKey = nMsg == WM_SYSKEYDOWN || nMsg == WM_SYSKEYUP || nMsg == WM_SYSCHAR;
    if (bMouse || bKey || bSystemKey)
    {
        WindowPtr pRecord = FindWindowRecord(hWnd);
        if (pRecord)
        {
            ForwardInputToWidget(*pRecord, nMsg, wParam, lParam);
        }
        if (!bSystemKey)
        {
            return 0;
        }
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT NotifyParent(HWND hWndControl, WORD nCode)
{
    HWND hParent = GetParent(hWndControl);
    if (!hParent)
    {
        return 0;
    }
    return SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWndControl), nCode),
                        reinterpret_cast<LPARAM>(hWndControl));
}

void SetLabelFor(HWND hLabel, HWND hControl)
{
    auto* pLabel = qobject_cast<QLabel*>(WidgetOf(hLabel));
    QWidget* pControl = WidgetOf(hControl);
    if (pLabel)
    {
        pLabel->setBuddy(pControl);
    }
}
} // namespace orvelle::user
