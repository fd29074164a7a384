// Activation, focus, enabling, mouse capture, and the user's mouse and keyboard as the messages Windows
// gives for them, driven through the test driver.
#include "tests/platform/user/UserTestSupport.h"

namespace
{
class UserInput : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        // The pointer's hit tests and cursor questions come with every mouse event; the tests below look at
        // them on purpose only.
        CMessageLog::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_PAINT, WM_ERASEBKGND, WM_MOUSEMOVE});
    }

    // Windows and their first paint, then an empty log.
    void Settle()
    {
        OrvelleTestProcessEvents();
        CMessageLog::Get().Clear();
    }
};

TEST_F(UserInput, FocusOnAnInactiveWindowActivatesItFirst)
{
    HWND hA = CreateTestWindow("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hB = CreateTestWindow("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND hChild = CreateTestWindow("b.child", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, hB, 1);
    SetActiveWindow(hA);
    Settle();
    // The previous focus window is the one the activation gave the focus to.
    EXPECT_EQ(SetFocus(hChild), hB);
    const ExpectedMessage kFocus[] = {
        {"a", WM_NCACTIVATE, kWParam | kLParam, FALSE, reinterpret_cast<LPARAM>(hB)},
        {"a", WM_ACTIVATE, kWParam | kLParam, WA_INACTIVE, reinterpret_cast<LPARAM>(hB)},
        {"b", WM_NCACTIVATE, kWParam | kLParam, TRUE, reinterpret_cast<LPARAM>(hA)},
        {"b", WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, reinterpret_cast<LPARAM>(hA)},
        // DefWindowProcW's WM_ACTIVATE gives the window the focus, then SetFocus moves it on.
        {"a", WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(hB)},
        {"b", WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(hA)},
        {"b", WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(hChild)},
        {"b.child", WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(hB)},
    };
    ExpectSequence(kFocus, "SetFocus on a child of an inactive window");
    EXPECT_EQ(GetActiveWindow(), hB);
    EXPECT_EQ(GetFocus(), hChild);

    CMessageLog::Get().Clear();
    EXPECT_EQ(SetActiveWindow(hA), hB);
    const ExpectedMessage kActivate[] = {
        {"b", WM_NCACTIVATE, kWParam, FALSE},
        {"b", WM_ACTIVATE, kWParam | kLParam, WA_INACTIVE, reinterpret_cast<LPARAM>(hA)},
        {"a", WM_NCACTIVATE, kWParam, TRUE},
        {"a", WM_ACTIVATE, kWParam | kLParam, WA_ACTIVE, reinterpret_cast<LPARAM>(hB)},
        {"b.child", WM_KILLFOCUS, kWParam, reinterpret_cast<WPARAM>(hA)},
        {"a", WM_SETFOCUS, kWParam, reinterpret_cast<WPARAM>(hChild)},
    };
    ExpectSequence(kActivate, "SetActiveWindow");
    // Activation brings the window to the top of the Z order.
    EXPECT_EQ(GetTopWindow(nullptr), hA);
}

TEST_F(UserInput, DisabledAndMinimisedWindowsRefuseTheFocusAndDisablingTakesIt)
{
    HWND hMain = CreateTestWindow("main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hEdit = CreateTestWindow("edit", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hMain, 1);
    HWND hOff = CreateTestWindow("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 30, 0, 20, 20, hMain, 2);
    SetFocus(hEdit);
    Settle();
    EXPECT_EQ(SetFocus(hOff), nullptr);
    EXPECT_EQ(GetFocus(), hEdit);
    EXPECT_TRUE(CMessageLog::Get().Messages().empty());

    EXPECT_FALSE(EnableWindow(hEdit, FALSE));
    const ExpectedMessage kDisable[] = {
        {"edit", WM_CANCELMODE},
        {"edit", WM_KILLFOCUS, kWParam, 0},
        {"edit", WM_ENABLE, kWParam, FALSE},
    };
    ExpectSequence(kDisable, "EnableWindow(FALSE) of the focus window");
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(hEdit));
    CMessageLog::Get().Clear();
    EXPECT_TRUE(EnableWindow(hEdit, FALSE)) << "already disabled";
    EXPECT_TRUE(EnableWindow(hEdit, TRUE));
    const ExpectedMessage kEnable[] = {{"edit", WM_CANCELMODE}, {"edit", WM_ENABLE, kWParam, TRUE}};
    ExpectSequence(kEnable, "EnableWindow(TRUE)");
    EXPECT_FALSE(EnableWindow(hEdit, TRUE));
}

TEST_F(UserInput, ClicksArriveInClientCoordinatesWithTheirKeysAndActivateTheWindow)
{
    HWND hOther = CreateTestWindow("other", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100);
    HWND hMain = CreateTestWindow("main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 20, 30, 100, 100, hMain, 5);
    SetActiveWindow(hOther);
    Settle();
    EXPECT_TRUE(OrvelleTestClick(hChild, 10, 15, VK_LBUTTON, ORVELLE_TEST_CONTROL));
    const ExpectedMessage kClick[] = {
        {"child", WM_MOUSEACTIVATE, kWParam | kLParam, reinterpret_cast<WPARAM>(hMain),
         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
        {"main", WM_MOUSEACTIVATE, kWParam | kLParam, reinterpret_cast<WPARAM>(hMain),
         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
        {"other", WM_NCACTIVATE, kWParam, FALSE},
        {"other", WM_ACTIVATE, kWParam, WA_INACTIVE},
        {"main", WM_NCACTIVATE, kWParam, TRUE},
        {"main", WM_ACTIVATE, kWParam, WA_CLICKACTIVE},
        {"other", WM_KILLFOCUS},
        {"main", WM_SETFOCUS},
        {"main", WM_PARENTNOTIFY, kWParam | kLParam, WM_LBUTTONDOWN, MAKELPARAM(30, 45)},
        {"child", WM_LBUTTONDOWN, kWParam | kLParam, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 15)},
        {"child", WM_LBUTTONUP, kWParam | kLParam, MK_CONTROL, MAKELPARAM(10, 15)},
    };
    ExpectSequence(kClick, "a click into a child of an inactive window");
    EXPECT_EQ(GetActiveWindow(), hMain);

    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestClick(hMain, 150, 160, VK_RBUTTON));
    POINT screen{150, 160};
    ClientToScreen(hMain, &screen);
    const ExpectedMessage kRightClick[] = {
        {"main", WM_RBUTTONDOWN, kWParam | kLParam, MK_RBUTTON, MAKELPARAM(150, 160)},
        {"main", WM_RBUTTONUP, kWParam | kLParam, 0, MAKELPARAM(150, 160)},
        {"main", WM_CONTEXTMENU, kWParam | kLParam, reinterpret_cast<WPARAM>(hMain),
         MAKELPARAM(screen.x, screen.y)},
    };
    ExpectSequence(kRightClick, "a right click");
}

TEST_F(UserInput, DoubleClicksNeedTheClassStyle)
{
    static const struct
    {
        LPCWSTR pszClass;
        UINT nSecondDown;
    } kCases[] = {{kTestClass, WM_LBUTTONDBLCLK}, {kTestClassNoDoubleClicks, WM_LBUTTONDOWN}};
    for (const auto& c : kCases)
    {
        HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0, 0, c.pszClass);
        Settle();
        EXPECT_TRUE(OrvelleTestDoubleClick(hWnd, 5, 6));
        const ExpectedMessage kDouble[] = {
            {"w", WM_LBUTTONDOWN, kLParam, 0, MAKELPARAM(5, 6)},
            {"w", WM_LBUTTONUP},
            {"w", c.nSecondDown, kWParam | kLParam, MK_LBUTTON, MAKELPARAM(5, 6)},
            {"w", WM_LBUTTONUP},
        };
        ExpectSequence(kDouble, MessageName(c.nSecondDown));
        DestroyWindow(hWnd);
    }
}

// The user turns to another program and back: the process loses the activation and every top-level window
// hears it; a click brings it back.
TEST_F(UserInput, TurningToAnotherProgramDeactivatesTheApplicationAndAClickBringsItBack)
{
    HWND hA = CreateTestWindow("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hB = CreateTestWindow("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetActiveWindow(hA);
    Settle();
    ASSERT_EQ(GetActiveWindow(), hA);
    EXPECT_TRUE(OrvelleTestDesktopActivateOtherProgram());
    const ExpectedMessage kAway[] = {
        {"a", WM_NCACTIVATE, kWParam, FALSE},  {"a", WM_ACTIVATE, kWParam, WA_INACTIVE},
        {"a", WM_ACTIVATEAPP, kWParam, FALSE}, {"b", WM_ACTIVATEAPP, kWParam, FALSE},
        {"a", WM_KILLFOCUS, kWParam, 0},
    };
    ExpectSequence(kAway, "another program activated");
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);

    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestClick(hB, 10, 10));
    EXPECT_EQ(GetActiveWindow(), hB);
    const std::vector<LoggedMessage> back = CMessageLog::Get().Only(WM_ACTIVATEAPP);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].wParam, static_cast<WPARAM>(TRUE));
}

TEST_F(UserInput, TheCaptureWindowGetsEveryMouseMessageAndHearsWhenItLosesTheCapture)
{
    HWND hA = CreateTestWindow("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hB = CreateTestWindow("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetActiveWindow(hA);
    Settle();
    EXPECT_EQ(SetCapture(hA), nullptr);
    EXPECT_EQ(GetCapture(), hA);
    EXPECT_TRUE(OrvelleTestClick(hB, 10, 20));
    const ExpectedMessage kCaptured[] = {
        {"a", WM_LBUTTONDOWN, kWParam | kLParam, MK_LBUTTON, MAKELPARAM(210, 20)},
        {"a", WM_LBUTTONUP, kWParam | kLParam, 0, MAKELPARAM(210, 20)},
    };
    ExpectSequence(kCaptured, "a click on another window while one has the capture");
    EXPECT_EQ(GetActiveWindow(), hA) << "no activation while captured";

    CMessageLog::Get().Clear();
    EXPECT_EQ(SetCapture(hB), hA);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    const ExpectedMessage kChanges[] = {
        {"a", WM_CAPTURECHANGED, kLParam, 0, reinterpret_cast<LPARAM>(hB)},
        {"b", WM_CAPTURECHANGED, kLParam, 0, 0},
    };
    ExpectSequence(kChanges, "capture taken by another window, then released");

    // The capture goes with its window.
    SetCapture(hB);
    CMessageLog::Get().Clear();
    DestroyWindow(hB);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(CMessageLog::Get().Only(WM_CAPTURECHANGED).size(), 1u);
    // Disabling the capture window cancels it.
    SetCapture(hA);
    EnableWindow(hA, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserInput, KeysArriveAsKeyMessagesWithWindowsParametersAndTranslateToCharacters)
{
    CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Settle();
    SHORT nShiftDuringKey = 0;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_KEYDOWN && wParam == 'A')
            {
                nShiftDuringKey = GetKeyState(VK_SHIFT);
            }
            return std::nullopt;
        });
    EXPECT_TRUE(OrvelleTestKey('A', ORVELLE_TEST_SHIFT));
    const ExpectedMessage kShiftA[] = {
        {"w", WM_KEYDOWN, kWParam | kLParam, VK_SHIFT, 0x002A0001},
        {"w", WM_KEYDOWN, kWParam | kLParam, 'A', 0x001E0001},
        {"w", WM_CHAR, kWParam | kLParam, 'A', 0x001E0001},
        {"w", WM_KEYUP, kWParam | kLParam, 'A', static_cast<LPARAM>(0xC01E0001)},
        {"w", WM_KEYUP, kWParam | kLParam, VK_SHIFT, static_cast<LPARAM>(0xC02A0001)},
    };
    ExpectSequence(kShiftA, "Shift+A");
    EXPECT_LT(nShiftDuringKey, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestKey('X', ORVELLE_TEST_ALT));
    const ExpectedMessage kAltX[] = {
        {"w", WM_SYSKEYDOWN, kWParam | kLParam, VK_MENU, 0x20380001},
        {"w", WM_SYSKEYDOWN, kWParam | kLParam, 'X', 0x202D0001},
        {"w", WM_SYSCHAR, kWParam, 'x'},
        {"w", WM_SYSKEYUP, kWParam | kLParam, 'X', static_cast<LPARAM>(0xE02D0001)},
        {"w", WM_KEYUP, kWParam, VK_MENU},
    };
    ExpectSequence(kAltX, "Alt+X");

    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestKey(VK_LEFT));
    EXPECT_TRUE(OrvelleTestType(u"H\u00e9!"));
    const ExpectedMessage kTyped[] = {
        {"w", WM_KEYDOWN, kWParam | kLParam, VK_LEFT, 0x014B0001},
        {"w", WM_KEYUP, kWParam, VK_LEFT},
        {"w", WM_KEYDOWN, kWParam, VK_SHIFT},
        {"w", WM_KEYDOWN, kWParam, 'H'},
        {"w", WM_CHAR, kWParam, 'H'},
        {"w", WM_KEYUP, kWParam, 'H'},
        {"w", WM_KEYUP, kWParam, VK_SHIFT},
        // A character without a key of its own comes as VK_PACKET.
        {"w", WM_KEYDOWN, kWParam, VK_PACKET},
        {"w", WM_CHAR, kWParam, 0xE9},
        {"w", WM_KEYUP, kWParam, VK_PACKET},
        {"w", WM_KEYDOWN, kWParam, VK_SHIFT},
        {"w", WM_KEYDOWN, kWParam, '1'},
        {"w", WM_CHAR, kWParam, '!'},
        {"w", WM_KEYUP, kWParam, '1'},
        {"w", WM_KEYUP, kWParam, VK_SHIFT},
    };
    ExpectSequence(kTyped, "an arrow key and typed text");

    // Without a focus window the active window gets system keys.
    SetFocus(nullptr);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestKey(VK_SPACE));
    const ExpectedMessage kNoFocus[] = {
        {"w", WM_SYSKEYDOWN, kWParam, VK_SPACE},
        {"w", WM_SYSCHAR, kWParam, ' '},
        {"w", WM_SYSKEYUP, kWParam, VK_SPACE},
    };
    ExpectSequence(kNoFocus, "a key while no window has the focus");
}

TEST_F(UserInput, TheCloseBoxAndAltF4CloseThroughWmSysCommandAndWmClose)
{
    HWND hWnd = CreateTestWindow("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    Settle();
    bool bKeepOpen = true;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_CLOSE && bKeepOpen)
            {
                return 0;
            }
            return std::nullopt;
        });
    EXPECT_TRUE(OrvelleTestDesktopCommand(hWnd, SC_CLOSE));
    const ExpectedMessage kClose[] = {
        {"w", WM_SYSCOMMAND, kWParam, SC_CLOSE},
        {"w", WM_CLOSE},
    };
    ExpectSequence(kClose, "the desktop's close box, refused by WM_CLOSE");
    EXPECT_TRUE(IsWindow(hWnd));

    bKeepOpen = false;
    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestKey(VK_F4, ORVELLE_TEST_ALT));
    const ExpectedMessage kAltF4[] = {
        {"w", WM_SYSKEYDOWN, kWParam, VK_MENU},
        {"w", WM_SYSKEYDOWN, kWParam, VK_F4},
        {"w", WM_SYSCOMMAND, kWParam, SC_CLOSE},
        {"w", WM_CLOSE},
        {"w", WM_WINDOWPOSCHANGING},
        {"w", WM_WINDOWPOSCHANGED},
        {"w", WM_NCACTIVATE},
        {"w", WM_ACTIVATE},
        {"w", WM_ACTIVATEAPP},
        {"w", WM_KILLFOCUS},
        {"w", WM_DESTROY},
        {"w", WM_NCDESTROY},
    };
    ExpectSequence(kAltF4, "Alt+F4, closed by the default WM_CLOSE");
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(UserInput, ThePointerAsksForTheCursorAndTheClassCursorIsTheDefault)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 40, 50, 100, 100);
    Settle();
    CMessageLog::Get().Ignore({WM_PAINT, WM_ERASEBKGND});
    bool bOwnCursor = false;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_SETCURSOR && bOwnCursor)
            {
                SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
                return TRUE;
            }
            return std::nullopt;
        });
    EXPECT_TRUE(OrvelleTestMouseMove(hWnd, 7, 8));
    const ExpectedMessage kMove[] = {
        {"w", WM_NCHITTEST, kLParam, 0, MAKELPARAM(47, 58)},
        {"w", WM_SETCURSOR, kWParam | kLParam, reinterpret_cast<WPARAM>(hWnd),
         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
        {"w", WM_MOUSEMOVE, kWParam | kLParam, 0, MAKELPARAM(7, 8)},
    };
    ExpectSequence(kMove, "a pointer move");
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    POINT pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, 47);
    EXPECT_EQ(pt.y, 58);
    bOwnCursor = true;
    OrvelleTestMouseMove(hWnd, 9, 9);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
}
} // namespace
