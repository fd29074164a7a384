#include "platform/user/ModalLoop.h"

#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <vector>

namespace orvelle::user
{
namespace
{
struct ModalLoop
{
    HWND hWnd;
    DWORD dwFlags = 0;
    bool bEnded = false;
    INT_PTR nResult = 0;
};

// The loops that run now, outermost first.
std::vector<ModalLoop*>& Loops()
{
    static std::vector<ModalLoop*>* s_pLoops = new std::vector<ModalLoop*>;
    return *s_pLoops;
}
} // namespace

HWND ModalDialogForRouting()
{
    if (Loops().empty() || !(Loops().back()->dwFlags & ORVELLE_MLF_DIALOG) || Loops().back()->bEnded)
    {
        return nullptr;
    }
    return Loops().back()->hWnd;
}
} // namespace orvelle::user

using namespace orvelle::user;

INT_PTR OrvelleRunModalLoop(HWND hWnd, DWORD dwFlags)
{
    if (!CheckWindow(hWnd))
    {
        return -1;
    }
    ModalLoop loop{hWnd, dwFlags};
    Loops().push_back(&loop);
    bool bShown = !(dwFlags & ORVELLE_MLF_SHOWWINDOW);
    bool bIdleOnce = false;
    HWND hDialog = (dwFlags & ORVELLE_MLF_DIALOG) ? hWnd : nullptr;
    while (!loop.bEnded)
    {
        if (!IsWindow(hWnd))
        {
            loop.nResult = -1;
            break;
        }
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // The queue is empty: the window shows now, and the steps a test waits with run once.
            if (!bShown)
            {
                bShown = true;
                ShowWindow(hWnd, SW_SHOWNORMAL);
                continue;
            }
            if (!bIdleOnce)
            {
                bIdleOnce = true;
                RunModalTestSteps(hWnd);
                continue;
            }
            if (loop.bEnded)
            {
                break;
            }
            if (!GetMessageW(&msg, nullptr, 0, 0))
            {
                PostQuitMessage(static_cast<int>(msg.wParam));
                loop.nResult = -1;
                break;
            }
        }
        else if (msg.message == WM_QUIT)
        {
            PostQuitMessage(static_cast<int>(msg.wParam));
            loop.nResult = -1;
            break;
        }
        RouteMessage(msg, hDialog);
    }
    Loops().erase(std::remove(Loops().begin(), Loops().end(), &loop), Loops().end());
    return loop.nResult;
}

BOOL OrvelleEndModalLoop(HWND hWnd, INT_PTR nResult)
{
    for (auto it = Loops().rbegin(); it != Loops().rend(); ++it)
    {
        if ((*it)->hWnd == hWnd && !(*it)->bEnded)
        {
            (*it)->bEnded = true;
            (*it)->nResult = nResult;
            // Wakes the loop if it waits for a message.
            PostMessageW(hWnd, WM_NULL, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

HWND OrvelleGetModalWindow()
{
    return Loops().empty() ? nullptr : Loops().back()->hWnd;
}

void OrvelleEndModalWindow(HWND hWnd, BOOL bEnableOwner)
{
    if (!IsWindow(hWnd))
    {
        return;
    }
    HWND hOwner = GetWindow(hWnd, GW_OWNER);
    if (hOwner && bEnableOwner)
    {
        EnableWindow(hOwner, TRUE);
    }
    if (IsChild(hWnd, GetFocus()))
    {
        SetFocus(hWnd);
    }
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (hWnd == GetActiveWindow())
    {
        if (hOwner && IsWindowEnabled(hOwner) && IsWindowVisible(hOwner))
        {
            SetForegroundWindow(hOwner);
        }
        else if (WindowPtr pRecord = FindWindowRecord(hWnd))
        {
            ActivateOtherWindow(*pRecord);
        }
    }
}
