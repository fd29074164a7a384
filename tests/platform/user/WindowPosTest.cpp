// Rectangles and coordinates, the frame sizes, SetWindowPos and ShowWindow with their messages, the minimum
// tracking size, and what the desktop does to a window (maximise, minimise, restore, drag its frame).
#include "tests/platform/user/UserTestSupport.h"

namespace
{
class UserWindowPos : public CUserTest
{
};

constexpr UINT kNoClient = SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;

RECT WindowRect(HWND hWnd)
{
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const RECT& rect)
{
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "}";
}

TEST_F(UserWindowPos, AdjustWindowRectExAddsTheFrameOfEachStyle)
{
    const int B = GetSystemMetrics(SM_CXBORDER);
    const int D = GetSystemMetrics(SM_CXDLGFRAME);
    const int F = GetSystemMetrics(SM_CXFRAME);
    const int E = GetSystemMetrics(SM_CXEDGE);
    const int C = GetSystemMetrics(SM_CYCAPTION);
    const int SC = GetSystemMetrics(SM_CYSMCAPTION);
    const int M = GetSystemMetrics(SM_CYMENU);
    ASSERT_EQ(D, 3);
    ASSERT_EQ(B, 1);
    const struct
    {
        const char* pszName;
        DWORD dwStyle;
        DWORD dwExStyle;
        BOOL bMenu;
        int nSide;
        int nTop;
    } kCases[] = {
        {"popup", WS_POPUP, 0, FALSE, 0, 0},
        {"border", WS_POPUP | WS_BORDER, 0, FALSE, B, B},
        {"caption", WS_POPUP | WS_CAPTION, 0, FALSE, D, D + C},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, FALSE, F, F + C},
        {"overlapped window with a menu", WS_OVERLAPPEDWINDOW, 0, TRUE, F, F + C + M},
        {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE, D, D + SC},
        {"sizing frame without border", WS_POPUP | WS_THICKFRAME, 0, FALSE, F - 1, F - 1},
        {"modal dialog frame", WS_POPUP, WS_EX_DLGMODALFRAME, FALSE, D, D},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE, FALSE, B, B},
        {"client edge", WS_CHILD, WS_EX_CLIENTEDGE, FALSE, E, E},
        {"border and client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, FALSE, B + E, B + E},
        {"scroll bars do not count", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, FALSE, 0, 0},
    };
    for (const auto& c : kCases)
    {
        RECT rect{100, 100, 300, 200};
        EXPECT_TRUE(AdjustWindowRectEx(&rect, c.dwStyle, c.bMenu, c.dwExStyle));
        RECT expected{100 - c.nSide, 100 - c.nTop, 300 + c.nSide, 200 + c.nSide};
        EXPECT_TRUE(SameRect(rect, expected))
            << c.pszName << ": " << Text(rect) << " instead of " << Text(expected);
    }
}

TEST_F(UserWindowPos, ClientAreasAndCoordinatesFollowTheFramesAndTheParents)
{
    HWND hMain = CreateTestWindow("main", WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 50, 300, 200);
    HWND hPanel =
        CreateTestWindow("panel", WS_CHILD | WS_VISIBLE, 20, 10, 200, 150, hMain, 1, WS_EX_CLIENTEDGE);
    HWND hInner = CreateTestWindow("inner", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 5, 6, 60, 40, hPanel, 2);
    const int E = GetSystemMetrics(SM_CXEDGE);
    RECT client;
    GetClientRect(hMain, &client);
    EXPECT_TRUE(SameRect(client, RECT{0, 0, 298, 198})) << Text(client);
    GetClientRect(hPanel, &client);
    EXPECT_TRUE(SameRect(client, RECT{0, 0, 200 - 2 * E, 150 - 2 * E})) << Text(client);
    GetClientRect(hInner, &client);
    EXPECT_TRUE(SameRect(client, RECT{0, 0, 60 - GetSystemMetrics(SM_CXVSCROLL), 40})) << Text(client);
    // main's client area starts at (101, 51); the panel's at (101 + 20 + E, 51 + 10 + E).
    EXPECT_TRUE(SameRect(WindowRect(hPanel), RECT{121, 61, 321, 211})) << Text(WindowRect(hPanel));
    POINT pt{0, 0};
    ClientToScreen(hInner, &pt);
    EXPECT_EQ(pt.x, 121 + E + 5);
    EXPECT_EQ(pt.y, 61 + E + 6);
    ScreenToClient(hMain, &pt);
    EXPECT_EQ(pt.x, 20 + E + 5);
    EXPECT_EQ(pt.y, 10 + E + 6);
    POINT points[2] = {{0, 0}, {1, 1}};
    int nOffset = MapWindowPoints(hInner, hMain, points, 2);
    EXPECT_EQ(points[1].x, 20 + E + 5 + 1);
    EXPECT_EQ(static_cast<short>(LOWORD(nOffset)), 20 + E + 5);
    EXPECT_EQ(static_cast<short>(HIWORD(nOffset)), 10 + E + 6);
    MapWindowPoints(nullptr, hMain, points, 1);
    EXPECT_EQ(points[0].x, 20 + E + 5 - 101);
    // The desktop window is the screen.
    RECT desktop = WindowRect(GetDesktopWindow());
    EXPECT_TRUE(SameRect(desktop, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}))
        << Text(desktop);
    EXPECT_EQ(GetAncestor(hMain, GA_PARENT), GetDesktopWindow());
    EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
}

TEST_F(UserWindowPos, SetWindowPosSendsChangingCalculationChangedAndTheSizeOrMove)
{
    HWND hPopup = CreateTestWindow("popup", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(SetWindowPos(hPopup, nullptr, 0, 0, 150, 120, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE));
    static const ExpectedMessage kResize[] = {
        {"popup", WM_WINDOWPOSCHANGING, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE},
        {"popup", WM_NCCALCSIZE, kWParam, TRUE},
        {"popup", WM_WINDOWPOSCHANGED, kWParam,
         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOCLIENTMOVE},
        {"popup", WM_SIZE, kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(150, 120)},
    };
    ExpectSequence(kResize, "resizing a popup");

    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    RECT before = WindowRect(hMain);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(MoveWindow(hMain, 40, 30, 300, 200, TRUE));
    static const ExpectedMessage kMove[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOCLIENTSIZE},
        {"main", WM_MOVE},
    };
    ExpectSequence(kMove, "moving an overlapped window");
    RECT after = WindowRect(hMain);
    EXPECT_EQ(after.left, 40);
    EXPECT_EQ(after.right - after.left, before.right - before.left);

    CMessageLog::Get().Clear();
    SetWindowPos(hMain, nullptr, 0, 0, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    static const ExpectedMessage kSizing[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE},
        {"main", WM_GETMINMAXINFO},
        {"main", WM_NCCALCSIZE, kWParam, TRUE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOCLIENTMOVE},
        {"main", WM_SIZE, kWParam, SIZE_RESTORED},
    };
    ExpectSequence(kSizing, "resizing a window with a sizing frame asks for its limits");

    // Unchanged values: nothing moves, and the flags say so.
    CMessageLog::Get().Clear();
    SetWindowPos(hMain, nullptr, 40, 30, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    static const ExpectedMessage kNothing[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE},
        {"main", WM_WINDOWPOSCHANGED, kWParam,
         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | kNoClient},
    };
    ExpectSequence(kNothing, "SetWindowPos to where the window is");
}

TEST_F(UserWindowPos, MaximisingRestoringAndMinimisingSendTheStateInWmSize)
{
    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 300, 200);
    RECT normal = WindowRect(hMain);
    CMessageLog::Get().Clear();
    ShowWindow(hMain, SW_MAXIMIZE);
    static const ExpectedMessage kMaximize[] = {
        {"main", WM_GETMINMAXINFO},
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_FRAMECHANGED | SWP_STATECHANGED},
        {"main", WM_GETMINMAXINFO},
        {"main", WM_NCCALCSIZE, kWParam, TRUE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, SWP_FRAMECHANGED | SWP_STATECHANGED},
        {"main", WM_MOVE},
        {"main", WM_SIZE, kWParam, SIZE_MAXIMIZED},
    };
    ExpectSequence(kMaximize, "ShowWindow(SW_MAXIMIZE)");
    EXPECT_TRUE(IsZoomed(hMain));
    EXPECT_TRUE(GetWindowLongPtrW(hMain, GWL_STYLE) & WS_MAXIMIZE);
    // As on Windows, the frame of a maximised window lies beyond the edges of the work area.
    RECT maximized = WindowRect(hMain);
    EXPECT_LE(maximized.left, 0) << Text(maximized);
    EXPECT_GE(maximized.right, GetSystemMetrics(SM_CXFULLSCREEN)) << Text(maximized);
    // Qt's own maximising agrees: nothing more happens once its events are through.
    CMessageLog::Get().Clear();
    OrvelleTestProcessEvents();
    EXPECT_TRUE(CMessageLog::Get().Only(WM_SIZE).empty()) << CMessageLog::Get().Describe();
    EXPECT_TRUE(SameRect(WindowRect(hMain), maximized));

    CMessageLog::Get().Clear();
    ShowWindow(hMain, SW_RESTORE);
    static const ExpectedMessage kRestore[] = {
        {"main", WM_WINDOWPOSCHANGING, kWParam, SWP_FRAMECHANGED | SWP_STATECHANGED},
        {"main", WM_GETMINMAXINFO},
        {"main", WM_NCCALCSIZE, kWParam, TRUE},
        {"main", WM_WINDOWPOSCHANGED, kWParam, SWP_FRAMECHANGED | SWP_STATECHANGED},
        {"main", WM_MOVE},
        {"main", WM_SIZE, kWParam, SIZE_RESTORED},
    };
    ExpectSequence(kRestore, "ShowWindow(SW_RESTORE) of a maximised window");
    EXPECT_TRUE(SameRect(WindowRect(hMain), normal)) << Text(WindowRect(hMain));
    EXPECT_FALSE(IsZoomed(hMain));

    CMessageLog::Get().Clear();
    ShowWindow(hMain, SW_MINIMIZE);
    static const ExpectedMessage kMinimize[] = {
        {"main", WM_KILLFOCUS},
        {"main", WM_WINDOWPOSCHANGING, kWParam,
         SWP_NOCOPYBITS | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_STATECHANGED},
        {"main", WM_GETMINMAXINFO},
        {"main", WM_NCCALCSIZE, kWParam, TRUE},
        {"main", WM_WINDOWPOSCHANGED},
        {"main", WM_MOVE},
        {"main", WM_SIZE, kWParam | kLParam, SIZE_MINIMIZED, 0},
        {"main", WM_NCACTIVATE, kWParam, FALSE},
        {"main", WM_ACTIVATE, kWParam, MAKEWPARAM(WA_INACTIVE, TRUE)},
        {"main", WM_ACTIVATEAPP, kWParam, FALSE},
    };
    ExpectSequence(kMinimize, "ShowWindow(SW_MINIMIZE) of the active window");
    EXPECT_TRUE(IsIconic(hMain));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(SetFocus(hMain), nullptr);

    CMessageLog::Get().Clear();
    ShowWindow(hMain, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hMain));
    EXPECT_TRUE(SameRect(WindowRect(hMain), normal)) << Text(WindowRect(hMain));
    EXPECT_EQ(GetActiveWindow(), hMain);
    ASSERT_FALSE(CMessageLog::Get().Only(WM_SIZE).empty());
    EXPECT_EQ(CMessageLog::Get().Only(WM_SIZE).back().wParam, static_cast<WPARAM>(SIZE_RESTORED));
}

TEST_F(UserWindowPos, TheMinimumTrackingSizeLimitsEveryoneWhoSizesTheWindow)
{
    SetMessageHandler(
        [](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_GETMINMAXINFO)
            {
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {250, 200};
            }
            return std::nullopt;
        });
    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 100, 100);
    RECT rect = WindowRect(hMain);
    EXPECT_EQ(rect.right - rect.left, 250) << "at creation";
    EXPECT_EQ(rect.bottom - rect.top, 200) << "at creation";
    SetWindowPos(hMain, nullptr, 0, 0, 120, 500, SWP_NOMOVE | SWP_NOZORDER);
    rect = WindowRect(hMain);
    EXPECT_EQ(rect.right - rect.left, 250) << "SetWindowPos";
    EXPECT_EQ(rect.bottom - rect.top, 500) << "SetWindowPos";
    // The user drags the frame to a smaller size than the window allows.
    RECT dragged{rect.left, rect.top, rect.left + 80, rect.top + 90};
    EXPECT_TRUE(OrvelleTestDesktopPlace(hMain, &dragged));
    rect = WindowRect(hMain);
    EXPECT_EQ(rect.right - rect.left, 250) << "dragged by the desktop";
    EXPECT_EQ(rect.bottom - rect.top, 200) << "dragged by the desktop";
}

TEST_F(UserWindowPos, WhatTheDesktopDoesArrivesAsTheMessagesOfTheChange)
{
    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 40, 300, 200);
    RECT moved = WindowRect(hMain);
    OffsetRect(&moved, 30, 20);
    moved.right += 40;
    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestDesktopPlace(hMain, &moved));
    EXPECT_TRUE(SameRect(WindowRect(hMain), moved)) << Text(WindowRect(hMain));
    EXPECT_EQ(CMessageLog::Get().Only(WM_MOVE).size(), 1u) << CMessageLog::Get().Describe();
    ASSERT_EQ(CMessageLog::Get().Only(WM_SIZE).size(), 1u);
    RECT client;
    GetClientRect(hMain, &client);
    EXPECT_EQ(CMessageLog::Get().Only(WM_SIZE)[0].lParam, MAKELPARAM(client.right, client.bottom));

    static const struct
    {
        UINT nCommand;
        WPARAM wSizeType;
        bool bZoomed;
        bool bIconic;
    } kCommands[] = {
        {SC_MAXIMIZE, SIZE_MAXIMIZED, true, false},
        {SC_RESTORE, SIZE_RESTORED, false, false},
        {SC_MINIMIZE, SIZE_MINIMIZED, false, true},
        {SC_RESTORE, SIZE_RESTORED, false, false},
    };
    for (const auto& c : kCommands)
    {
        CMessageLog::Get().Clear();
        EXPECT_TRUE(OrvelleTestDesktopCommand(hMain, c.nCommand));
        std::vector<LoggedMessage> sizes = CMessageLog::Get().Only(WM_SIZE);
        ASSERT_FALSE(sizes.empty()) << c.nCommand;
        EXPECT_EQ(sizes.back().wParam, c.wSizeType) << c.nCommand;
        EXPECT_EQ(IsZoomed(hMain) != FALSE, c.bZoomed) << c.nCommand;
        EXPECT_EQ(IsIconic(hMain) != FALSE, c.bIconic) << c.nCommand;
    }
    EXPECT_TRUE(SameRect(WindowRect(hMain), moved)) << Text(WindowRect(hMain));
}

TEST_F(UserWindowPos, AChildShownUnderAHiddenParentOnlyChangesItsStyle)
{
    HWND hParent = CreateTestWindow("parent", WS_POPUP, 0, 0, 100, 100);
    HWND hChild = CreateTestWindow("child", WS_CHILD, 0, 0, 10, 10, hParent);
    CMessageLog::Get().Clear();
    EXPECT_FALSE(ShowWindow(hChild, SW_SHOW));
    static const ExpectedMessage kShow[] = {{"child", WM_SHOWWINDOW, kWParam, TRUE}};
    ExpectSequence(kShow, "ShowWindow of a child of a hidden parent");
    EXPECT_TRUE(GetWindowLongPtrW(hChild, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(hChild));
    ShowWindow(hParent, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(hChild));
}

TEST_F(UserWindowPos, WindowFromPointFindsTheDeepestVisibleWindowButLetsTransparentOnesThrough)
{
    HWND hMain = CreateTestWindow("main", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, hMain, 1);
    HWND hGrand = CreateTestWindow("grand", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, hChild, 2);
    HWND hHidden = CreateTestWindow("hidden", WS_CHILD, 100, 10, 50, 50, hMain, 3);
    HWND hDisabled =
        CreateTestWindow("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 100, 50, 50, hMain, 4);
    HWND hLabel = CreateWindowExW(0, u"Static", u"Label", WS_CHILD | WS_VISIBLE, 100, 100, 50, 20, hMain,
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
    static const struct
    {
        POINT pt;
        HWND hExpected;
    } kCases[] = {
        {{112, 112}, hChild},      {{116, 116}, hGrand}, {{180, 120}, hMain},
        {{120, 120 + 100}, hMain}, {{210, 210}, hMain},  {{50, 50}, nullptr},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(WindowFromPoint(c.pt), c.hExpected) << c.pt.x << "," << c.pt.y;
    }
    EXPECT_EQ(ChildWindowFromPoint(hMain, POINT{110, 110}), hLabel);
    EXPECT_EQ(ChildWindowFromPoint(hMain, POINT{110, 20}), hHidden);
    EXPECT_EQ(ChildWindowFromPointEx(hMain, POINT{110, 20}, CWP_SKIPINVISIBLE), hMain);
    EXPECT_EQ(ChildWindowFromPointEx(hMain, POINT{20, 110}, CWP_SKIPDISABLED), hMain);
    EXPECT_EQ(ChildWindowFromPoint(hMain, POINT{20, 110}), hDisabled);
    EXPECT_EQ(ChildWindowFromPoint(hMain, POINT{-1, 0}), nullptr);
}
} // namespace
