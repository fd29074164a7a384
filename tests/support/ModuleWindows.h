// The module's windows outside a test framework too: the host's application object (the registry key and
// profile name the module keeps its per-user state under) and steps run inside the next modal loop. The
// picture programs use these as the window tests do.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/win/AfxWin.h"

#include <deque>
#include <functional>

// The names the host's application object gives (host/cli/HostApp.cpp).
class CTestHostApp : public CWinApp
{
public:
    CTestHostApp() : CWinApp(u"orvelle-host")
    {
        SetRegistryKey(u"Orvelle");
        SetProfileName(u"orvelle-host");
    }
};

// The one application object of the test program.
inline CWinApp& TestHostApp()
{
    static CTestHostApp s_app;
    return s_app;
}

// Runs steps once, with the modal window, when the next modal loop waits for input; steps registered
// earlier run for earlier loops.
inline void WhenModal(std::function<void(HWND)> steps)
{
    static std::deque<std::function<void(HWND)>> s_steps;
    s_steps.push_back(std::move(steps));
    OrvelleTestWhenModal(
        [](HWND hWnd, void*)
        {
            std::function<void(HWND)> next = std::move(s_steps.front());
            s_steps.pop_front();
            next(hWnd);
        },
        nullptr);
}
