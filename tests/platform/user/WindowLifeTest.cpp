// Creation and destruction: the messages and their order, failures during creation, handles after
// DestroyWindow, and windows that go away inside their own handlers.
#include "tests/platform/user/UserTestSupport.h"

namespace
{
class UserWindowLife : public CUserTest
{
};

constexpr UINT kHide = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
constexpr UINT kNoClient = SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;

TEST_F(UserWindowLife, AnOverlappedWindowIsCreatedShownAndDestroyedInTheWindowsOrder)
{
    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    ASSERT_NE(hMain, nullptr);
    static const ExpectedMessage kCreate[] = {
        {"main", WM_GETMINMAXINFO},
        {"main", WM_NCCREATE},
        {"main", WM_NCCALCSIZE, kWParam, FALSE},
        {"main", WM_CREATE},
    };
    ExpectSequence(kCreate, "CreateWindowExW, hidden overlapped window");

    CMessageLog::Get().Clear();
    EXPECT_FALSE(ShowWindow(hMain, SW_SHOW));
    static const ExpectedMessage kShow[] = {
        {"main", WM_SHOWWINDOW, kWParam, TRUE},
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE},
        {"main", WM_ACTIVATEAPP, kWParam, TRUE},
        {"main", WM_NCACTIVATE, kWParam, TRUE},
        {"main", WM_ACTIVATE, kWParam, WA_ACTIVE},
        {"main", WM_SETFOCUS, kWParam, 0},
        {"main", WM_WINDOWPOSCHANGED, kWParam, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | kNoClient},
        // An overlapped window gets its first size and position when it is first shown.
        {"main", WM_SIZE, kWParam, SIZE_RESTORED},
        {"main", WM_MOVE},
    };
    ExpectSequence(kShow, "ShowWindow(SW_SHOW)");
    EXPECT_EQ(GetActiveWindow(), hMain);
    EXPECT_EQ(GetFocus(), hMain);
    EXPECT_TRUE(IsWindowVisible(hMain));

    CMessageLog::Get().Clear();
    EXPECT_TRUE(DestroyWindow(hMain));
    static const ExpectedMessage kDestroy[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, kHide | SWP_NOACTIVATE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, kHide | SWP_NOACTIVATE | kNoClient},
        {"main", WM_NCACTIVATE, kWParam, FALSE},
        {"main", WM_ACTIVATE, kWParam, WA_INACTIVE},
        {"main", WM_ACTIVATEAPP, kWParam, FALSE},
        {"main", WM_KILLFOCUS, kWParam, 0},
        {"main", WM_DESTROY},
        {"main", WM_NCDESTROY},
    };
    ExpectSequence(kDestroy, "DestroyWindow of the active window");
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(UserWindowLife, APopupCreatedVisibleIsSizedThenShownAndActivated)
{
    HWND hPopup = CreateTestWindow("popup", WS_POPUP | WS_VISIBLE, 10, 20, 100, 50);
    ASSERT_NE(hPopup, nullptr);
    static const ExpectedMessage kCreate[] = {
        {"popup", WM_NCCREATE},
        {"popup", WM_NCCALCSIZE, kWParam, FALSE},
        {"popup", WM_CREATE},
        {"popup", WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(100, 50)},
        {"popup", WM_MOVE, kLParam, 0, MAKELPARAM(10, 20)},
        {"popup", WM_SHOWWINDOW, kWParam, TRUE},
        {"popup", WM_WINDOWPOSCHANGING, kWParam, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE},
        {"popup", WM_ACTIVATEAPP, kWParam, TRUE},
        {"popup", WM_NCACTIVATE, kWParam, TRUE},
        {"popup", WM_ACTIVATE, kWParam, WA_ACTIVE},
        {"popup", WM_SETFOCUS},
        {"popup", WM_WINDOWPOSCHANGED, kWParam, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | kNoClient},
    };
    ExpectSequence(kCreate, "CreateWindowExW(WS_POPUP | WS_VISIBLE)");
}

TEST_F(UserWindowLife, ChildrenAreCreatedAfterTheirNcCreateAndNotifyTheirParent)
{
    HWND hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    CMessageLog::Get().Clear();
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, hParent, 7);
    ASSERT_NE(hChild, nullptr);
    static const ExpectedMessage kCreate[] = {
        {"child", WM_NCCREATE},
        {"child", WM_NCCALCSIZE, kWParam, FALSE},
        {"child", WM_CREATE},
        {"child", WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(50, 40)},
        {"child", WM_MOVE, kLParam, 0, MAKELPARAM(5, 6)},
        {"parent", WM_PARENTNOTIFY, kWParam | kLParam, MAKEWPARAM(WM_CREATE, 7),
         reinterpret_cast<LPARAM>(hChild)},
        {"child", WM_SHOWWINDOW, kWParam, TRUE},
        {"child", WM_WINDOWPOSCHANGING, kWParam,
         SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
        {"child", WM_WINDOWPOSCHANGED, kWParam,
         SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER | kNoClient},
    };
    ExpectSequence(kCreate, "CreateWindowExW(WS_CHILD | WS_VISIBLE)");

    // WS_EX_NOPARENTNOTIFY keeps the parent out of it, at creation and destruction alike.
    CMessageLog::Get().Clear();
    HWND hQuiet = CreateTestWindow("quiet", WS_CHILD, 0, 0, 10, 10, hParent, 8, WS_EX_NOPARENTNOTIFY);
    DestroyWindow(hQuiet);
    EXPECT_TRUE(CMessageLog::Get().Only(WM_PARENTNOTIFY).empty());
}

TEST_F(UserWindowLife, AFocusedChildHandsTheFocusToItsParentOnItsWayOut)
{
    HWND hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, hParent, 3);
    SetFocus(hChild);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(DestroyWindow(hChild));
    static const ExpectedMessage kDestroy[] = {
        {"parent", WM_PARENTNOTIFY, kWParam | kLParam, MAKEWPARAM(WM_DESTROY, 3),
         reinterpret_cast<LPARAM>(hChild)},
        {"child", WM_SHOWWINDOW, kWParam, FALSE},
        {"child", WM_WINDOWPOSCHANGING, kWParam, kHide | SWP_NOACTIVATE},
        {"child", WM_WINDOWPOSCHANGED, kWParam, kHide | SWP_NOACTIVATE | kNoClient},
        {"child", WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(hParent)},
        {"parent", WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(hChild)},
        {"child", WM_DESTROY},
        {"child", WM_NCDESTROY},
    };
    ExpectSequence(kDestroy, "DestroyWindow of a focused child");
    EXPECT_EQ(GetFocus(), hParent);
}

TEST_F(UserWindowLife, DestroyingATreeTakesOwnedPopupsFirstThenDestroysParentsFirstAndFreesChildrenFirst)
{
    HWND hMain = CreateTestWindow("main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND hFirst = CreateTestWindow("first", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, hMain, 1);
    CreateTestWindow("inner", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hFirst, 2);
    CreateTestWindow("second", WS_CHILD, 100, 0, 100, 100, hMain, 3);
    CreateTestWindow("owned", WS_POPUP, 0, 0, 40, 40, hMain);
    CMessageLog::Get().Clear();
    CMessageLog::Get().Ignore({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS});
    EXPECT_TRUE(DestroyWindow(hMain));
    static const ExpectedMessage kDestroy[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, kHide | SWP_NOACTIVATE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, kHide | SWP_NOACTIVATE | kNoClient},
        {"owned", WM_DESTROY},
        {"owned", WM_NCDESTROY},
        {"main", WM_DESTROY},
        {"first", WM_DESTROY},
        {"inner", WM_DESTROY},
        {"second", WM_DESTROY},
        {"inner", WM_NCDESTROY},
        {"first", WM_NCDESTROY},
        {"second", WM_NCDESTROY},
        {"main", WM_NCDESTROY},
    };
    ExpectSequence(kDestroy, "DestroyWindow of a window with children and an owned popup");
}

TEST_F(UserWindowLife, CreationThatTheWindowRefusesFailsAndLeavesNoWindowBehind)
{
    static const struct
    {
        const char* pszName;
        UINT nRefusedAt;
        std::vector<UINT> expected;
    } kCases[] = {
        {"FALSE from WM_NCCREATE", WM_NCCREATE, {WM_NCCREATE, WM_NCDESTROY}},
        {"-1 from WM_CREATE", WM_CREATE, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
        {"DestroyWindow in WM_CREATE",
         WM_USER,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const auto& c : kCases)
    {
        CMessageLog::Get().Clear();
        UINT nRefusedAt = c.nRefusedAt;
        SetMessageHandler(
            [nRefusedAt](HWND hWnd, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
            {
                if (nMsg == WM_NCCREATE && nRefusedAt == WM_NCCREATE)
                {
                    return FALSE;
                }
                if (nMsg == WM_CREATE && nRefusedAt == WM_CREATE)
                {
                    return -1;
                }
                if (nMsg == WM_CREATE && nRefusedAt == WM_USER)
                {
                    DestroyWindow(hWnd);
                    return 0;
                }
                return std::nullopt;
            });
        SetLastError(0);
        EXPECT_EQ(CreateTestWindow("refused", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10), nullptr) << c.pszName;
        std::vector<UINT> received;
        for (const LoggedMessage& m : CMessageLog::Get().Messages())
        {
            received.push_back(m.nMsg);
        }
        EXPECT_EQ(received, c.expected) << c.pszName;
        ASSERT_FALSE(CMessageLog::Get().Messages().empty());
        EXPECT_FALSE(IsWindow(CMessageLog::Get().Messages().front().hWnd)) << c.pszName;
        EXPECT_EQ(GetTopWindow(nullptr), nullptr) << c.pszName;
    }
}

TEST_F(UserWindowLife, AHandleAfterDestroyWindowAndAForeignHandleAreRefusedWithTheWindowsResults)
{
    HWND hGone = CreateTestWindow("gone", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(hGone));
    HWND hNew = CreateTestWindow("new", WS_POPUP, 0, 0, 10, 10);
    EXPECT_NE(hNew, hGone);
    int nLocal = 0;
    for (HWND hBad : {hGone, reinterpret_cast<HWND>(0x12345678), reinterpret_cast<HWND>(&nLocal)})
    {
        EXPECT_FALSE(IsWindow(hBad));
        SetLastError(0);
        EXPECT_EQ(SendMessageW(hBad, WM_USER, 1, 2), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        SetLastError(0);
        EXPECT_EQ(GetWindowLongPtrW(hBad, GWL_STYLE), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(DestroyWindow(hBad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(PostMessageW(hBad, WM_USER, 0, 0));
        EXPECT_FALSE(SetWindowTextW(hBad, u"x"));
        EXPECT_FALSE(ShowWindow(hBad, SW_SHOW));
        RECT rect{1, 2, 3, 4};
        EXPECT_FALSE(GetWindowRect(hBad, &rect));
        EXPECT_EQ(rect.left, 1);
        EXPECT_EQ(GetParent(hBad), nullptr);
        EXPECT_EQ(SetFocus(hBad), nullptr);
        EXPECT_EQ(CreateTestWindow("orphan", WS_CHILD, 0, 0, 1, 1, hBad), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, kTestClass, u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    EXPECT_TRUE(IsWindow(hNew));
}

TEST_F(UserWindowLife, AWindowDestroyedInsideItsOwnHandlersReturnsNormally)
{
    HWND hWnd = CreateTestWindow("self", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    bool bRefusedAfterwards = false;
    SetMessageHandler(
        [&](HWND h, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_USER || nMsg == WM_LBUTTONDOWN)
            {
                DestroyWindow(h);
                SetLastError(0);
                bRefusedAfterwards = GetWindowLongPtrW(h, GWL_STYLE) == 0 &&
                                     GetLastError() == static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE);
                return 42;
            }
            return std::nullopt;
        });
    EXPECT_EQ(SendMessageW(hWnd, WM_USER, 0, 0), 42);
    EXPECT_TRUE(bRefusedAfterwards);
    EXPECT_FALSE(IsWindow(hWnd));

    // The same through the queue and through the user's click.
    HWND hPosted = CreateTestWindow("posted", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PostMessageW(hPosted, WM_USER, 0, 0);
    PostMessageW(hPosted, WM_USER + 1, 0, 0);
    OrvelleTestProcessEvents();
    EXPECT_FALSE(IsWindow(hPosted));
    HWND hClicked = CreateTestWindow("clicked", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_TRUE(OrvelleTestClick(hClicked, 10, 10));
    EXPECT_FALSE(IsWindow(hClicked));
    EXPECT_TRUE(CMessageLog::Get().Only(WM_USER + 1).empty());
}

TEST_F(UserWindowLife, MessagesSentDuringDestructionArriveUntilWmNcDestroy)
{
    HWND hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hParent);
    bool bChildValidInNcDestroy = false;
    LRESULT nParentAnswer = 0;
    SetMessageHandler(
        [&](HWND h, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (h == hChild && nMsg == WM_DESTROY)
            {
                nParentAnswer = SendMessageW(hParent, WM_USER + 5, 0, 0);
            }
            if (h == hChild && nMsg == WM_NCDESTROY)
            {
                bChildValidInNcDestroy = IsWindow(h) && GetWindowLongPtrW(h, GWL_STYLE) != 0;
            }
            if (h == hParent && nMsg == WM_USER + 5)
            {
                return 77;
            }
            return std::nullopt;
        });
    CMessageLog::Get().Clear();
    EXPECT_TRUE(DestroyWindow(hParent));
    EXPECT_EQ(nParentAnswer, 77);
    EXPECT_TRUE(bChildValidInNcDestroy);
    static const ExpectedMessage kDestroy[] = {
        {"parent", WM_WINDOWPOSCHANGING, kOptional},
        {"parent", WM_WINDOWPOSCHANGED, kOptional},
        {"parent", WM_NCACTIVATE, kOptional},
        {"parent", WM_ACTIVATE, kOptional},
        {"parent", WM_ACTIVATEAPP, kOptional},
        {"parent", WM_KILLFOCUS, kOptional},
        {"parent", WM_DESTROY},
        {"child", WM_DESTROY},
        {"parent", WM_USER + 5},
        {"child", WM_NCDESTROY},
        {"parent", WM_NCDESTROY},
    };
    ExpectSequence(kDestroy, "a message to the parent from the child's WM_DESTROY");
    // DestroyWindow on a window that is already going away changes nothing.
    HWND hTwice = CreateTestWindow("twice", WS_POPUP, 0, 0, 10, 10);
    SetMessageHandler(
        [&](HWND h, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_DESTROY)
            {
                EXPECT_TRUE(DestroyWindow(h));
            }
            return std::nullopt;
        });
    CMessageLog::Get().Clear();
    EXPECT_TRUE(DestroyWindow(hTwice));
    EXPECT_EQ(CMessageLog::Get().Only(WM_DESTROY).size(), 1u);
    EXPECT_EQ(CMessageLog::Get().Only(WM_NCDESTROY).size(), 1u);
}
} // namespace

namespace
{
HHOOK s_hHook = nullptr;
std::vector<std::pair<int, HWND>> s_hookCalls;
WNDPROC s_pfnHooked = nullptr;
std::vector<UINT> s_seenFirst;
bool s_bRefuse = false;

LRESULT CALLBACK FirstSight(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    s_seenFirst.push_back(nMsg);
    return CallWindowProcW(s_pfnHooked, hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK CbtHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    s_hookCalls.emplace_back(nCode, reinterpret_cast<HWND>(wParam));
    if (s_bRefuse)
    {
        return 1;
    }
    if (nCode == HCBT_CREATEWND)
    {
        // A framework attaches itself here, before the window's first message.
        auto* pCreate = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        EXPECT_EQ(pCreate->lpcs->cx, 60);
        s_pfnHooked = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            reinterpret_cast<HWND>(wParam), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FirstSight)));
    }
    return CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

TEST_F(UserWindowLife, TheCbtHookSeesAWindowBeforeItsFirstMessageAndMayRefuseItsCreationOrDestruction)
{
    s_hookCalls.clear();
    s_seenFirst.clear();
    s_bRefuse = false;
    s_hHook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, 0);
    ASSERT_NE(s_hHook, nullptr);
    HWND hWnd = CreateTestWindow("hooked", WS_OVERLAPPEDWINDOW, 0, 0, 60, 50);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_EQ(s_hookCalls.size(), 1u);
    EXPECT_EQ(s_hookCalls[0], std::make_pair(HCBT_CREATEWND, hWnd));
    ASSERT_GE(s_seenFirst.size(), 2u);
    EXPECT_EQ(s_seenFirst[0], static_cast<UINT>(WM_GETMINMAXINFO));
    EXPECT_EQ(s_seenFirst[1], static_cast<UINT>(WM_NCCREATE));

    s_bRefuse = true;
    EXPECT_FALSE(DestroyWindow(hWnd));
    EXPECT_TRUE(IsWindow(hWnd));
    CMessageLog::Get().Clear();
    EXPECT_EQ(CreateTestWindow("refused", WS_POPUP, 0, 0, 60, 50), nullptr);
    EXPECT_TRUE(CMessageLog::Get().Messages().empty()) << "a refused window never hears of itself";
    s_bRefuse = false;
    EXPECT_TRUE(DestroyWindow(hWnd));
    EXPECT_EQ(s_hookCalls.back(), std::make_pair(HCBT_DESTROYWND, hWnd));
    EXPECT_TRUE(UnhookWindowsHookEx(s_hHook));
    EXPECT_FALSE(UnhookWindowsHookEx(s_hHook));
    EXPECT_EQ(SetWindowsHookExW(2, CbtHook, nullptr, 0), nullptr);
}
} // namespace
