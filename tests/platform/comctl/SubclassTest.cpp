// The subclass helper: several subclasses on one window, newest first, removable in any order, gone with the
// window.
#include "tests/platform/comctl/ComctlMessageLog.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_calls;

LRESULT CALLBACK Recording(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR uId, DWORD_PTR dwRef)
{
    if (nMsg == WM_USER || nMsg == WM_NCDESTROY)
    {
        s_calls.push_back(std::string(reinterpret_cast<const char*>(dwRef)) + ":" + std::to_string(uId) +
                          ":" + (nMsg == WM_USER ? "user" : "ncdestroy"));
    }
    if (nMsg == WM_USER && uId == 9)
    {
        // A subclass that takes itself off while the message runs still passes it on.
        RemoveWindowSubclass(hWnd, Recording, uId);
    }
    LRESULT nResult = DefSubclassProc(hWnd, nMsg, wParam, lParam);
    return nMsg == WM_USER ? nResult + 1 : nResult;
}

using ComctlSubclass = CComctlLogTest;

TEST_F(ComctlSubclass, TheNewestRunsFirstEachPassesOnAndTheWindowGetsItsProcedureBack)
{
    s_calls.clear();
    LogMessages({WM_USER});
    HWND hWnd = CreateComctlTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    LONG_PTR nOwn = GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    static const char kA[] = "a";
    static const char kB[] = "b";
    ASSERT_TRUE(SetWindowSubclass(hWnd, Recording, 1, reinterpret_cast<DWORD_PTR>(kA)));
    ASSERT_TRUE(SetWindowSubclass(hWnd, Recording, 2, reinterpret_cast<DWORD_PTR>(kB)));
    // The same procedure and ID again only changes the data.
    ASSERT_TRUE(SetWindowSubclass(hWnd, Recording, 1, reinterpret_cast<DWORD_PTR>(kA)));
    DWORD_PTR dwRef = 0;
    EXPECT_TRUE(GetWindowSubclass(hWnd, Recording, 2, &dwRef));
    EXPECT_EQ(dwRef, reinterpret_cast<DWORD_PTR>(kB));
    EXPECT_FALSE(GetWindowSubclass(hWnd, Recording, 3, &dwRef));

    // Both subclasses add one to what the window's own procedure (DefWindowProcW: 0) answers.
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 2);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"b:2:user", "a:1:user"}));
    EXPECT_EQ(CMessageLog::Get().Only(WM_USER).size(), 1u);

    // The older one goes first; the window keeps the helper's procedure until the last one goes.
    EXPECT_TRUE(RemoveWindowSubclass(hWnd, Recording, 1));
    EXPECT_FALSE(RemoveWindowSubclass(hWnd, Recording, 1));
    EXPECT_NE(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), nOwn);
    s_calls.clear();
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 1);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"b:2:user"}));
    EXPECT_TRUE(RemoveWindowSubclass(hWnd, Recording, 2));
    EXPECT_EQ(GetWindowLongPtrW(hWnd, GWLP_WNDPROC), nOwn);
    s_calls.clear();
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 0);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(ComctlSubclass, ASubclassMayLeaveDuringAMessageAndAllSeeTheWindowGo)
{
    HWND hWnd = CreateComctlTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    static const char kA[] = "a";
    static const char kLeaving[] = "leaving";
    ASSERT_TRUE(SetWindowSubclass(hWnd, Recording, 1, reinterpret_cast<DWORD_PTR>(kA)));
    ASSERT_TRUE(SetWindowSubclass(hWnd, Recording, 9, reinterpret_cast<DWORD_PTR>(kLeaving)));
    s_calls.clear();
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 2);
    EXPECT_FALSE(GetWindowSubclass(hWnd, Recording, 9, nullptr));
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 1);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"leaving:9:user", "a:1:user", "a:1:user"}));

    s_calls.clear();
    DestroyWindow(hWnd);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"a:1:ncdestroy"}));
    EXPECT_FALSE(GetWindowSubclass(hWnd, Recording, 1, nullptr));
    EXPECT_FALSE(SetWindowSubclass(hWnd, Recording, 1, 0));
}
} // namespace
