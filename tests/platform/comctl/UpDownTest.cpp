// The up-down control, as Windows' behaves in Wine's conformance tests (dlls/comctl32/tests/updown.c): what
// the parent receives for clicks, held arrows and the buddy's arrow keys, the position messages, the buddy's
// text, and the layout beside the buddy.
#include "tests/platform/comctl/ComctlMessageLog.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kBuddyId = 100;
constexpr int kUpDownId = 101;

std::u16string Decimal(int n)
{
    std::string str = std::to_string(n);
    return std::u16string(str.begin(), str.end());
}

class ComctlUpDown : public CComctlLogTest
{
protected:
    HWND m_hParent = nullptr;
    HWND m_hBuddy = nullptr;
    HWND m_hUpDown = nullptr;

    // A parent, a buddy before the control, and the control taking it as its buddy at its right edge.
    void Make(DWORD dwStyle, int nMin = 0, int nMax = 100, int nPos = 50)
    {
        m_hParent = CreateComctlTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        m_hBuddy =
            CreateComctlTestWindow("buddy", WS_CHILD | WS_VISIBLE, 20, 30, 80, 24, m_hParent, kBuddyId);
        m_hUpDown =
            CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | dwStyle, 0, 0,
                            0, 0, m_hParent, reinterpret_cast<HMENU>(kUpDownId), nullptr, nullptr);
        ASSERT_NE(m_hUpDown, nullptr);
        CMessageLog::Get().Name(m_hUpDown, "updown");
        SendMessageW(m_hUpDown, UDM_SETRANGE32, static_cast<WPARAM>(nMin), nMax);
        SendMessageW(m_hUpDown, UDM_SETPOS32, 0, nPos);
        OrvelleTestProcessEvents();
        CMessageLog::Get().Clear();
        ClearNotifications();
    }

    RECT Client() const
    {
        RECT rect{};
        GetClientRect(m_hUpDown, &rect);
        return rect;
    }

    // The increment arrow is the upper (right) half, the decrement arrow the lower (left) one.
    POINT ArrowPoint(bool bIncrement) const
    {
        RECT rect = Client();
        if (GetWindowLongW(m_hUpDown, GWL_STYLE) & UDS_HORZ)
        {
            return {bIncrement ? rect.right * 3 / 4 : rect.right / 4, rect.bottom / 2};
        }
        return {rect.right / 2, bIncrement ? rect.bottom / 4 : rect.bottom * 3 / 4};
    }

    void Click(bool bIncrement)
    {
        POINT pt = ArrowPoint(bIncrement);
        ASSERT_TRUE(OrvelleTestClick(m_hUpDown, pt.x, pt.y));
    }

    int Position(BOOL* pbError = nullptr) const
    {
        return static_cast<int>(SendMessageW(m_hUpDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(pbError)));
    }

    size_t CountScrolls(UINT nCode) const
    {
        size_t nCount = 0;
        for (const LoggedMessage& m : CMessageLog::Get().Messages())
        {
            if ((m.nMsg == WM_VSCROLL || m.nMsg == WM_HSCROLL) && LOWORD(m.wParam) == nCode)
            {
                ++nCount;
            }
        }
        return nCount;
    }
};

enum class Input
{
    ClickIncrement,
    ClickDecrement,
    KeyUp,
    KeyDown,
};

struct StepCase
{
    const char* pszName;
    DWORD dwStyle;
    int nMin;
    int nMax;
    int nPos;
    Input input;
    LRESULT nAnswer;   // the parent's answer to UDN_DELTAPOS
    int nChangedDelta; // the step the parent puts into the notification; 0 leaves it
    int nDelta;        // the step the parent is told of
    int nNewPos;
};

const StepCase kStepCases[] = {
    {"the up arrow steps up", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 50, Input::ClickIncrement, 0, 0, 1,
     51},
    {"the down arrow steps down", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 50, Input::ClickDecrement, 0, 0,
     -1, 49},
    {"Up in the buddy", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 100, 50, Input::KeyUp, 0, 0, 1,
     51},
    {"Down in the buddy", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 100, 50, Input::KeyDown, 0, 0,
     -1, 49},
    {"the top of the range stops", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 99, 99, Input::ClickIncrement, 0, 0,
     1, 99},
    {"the bottom stops", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS, 0, 99, 0, Input::KeyDown, 0, 0, -1,
     0},
    {"the top wraps", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_WRAP, 0, 99, 99, Input::ClickIncrement, 0, 0, 1,
     0},
    {"the bottom wraps", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_WRAP, 5, 99, 5, Input::ClickDecrement, 0, 0,
     -1, 99},
    {"a reversed range", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 100, 0, 50, Input::ClickIncrement, 0, 0, -1, 49},
    {"the parent refuses", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 50, Input::ClickIncrement, 1, 0, 1, 50},
    {"the parent changes the step", UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 50, Input::ClickIncrement, 0,
     10, 1, 60},
    {"horizontal", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_HORZ, 0, 100, 50, Input::ClickIncrement, 0, 0, 1,
     51},
    {"without a buddy's text", UDS_ALIGNRIGHT, 0, 100, 50, Input::ClickIncrement, 0, 0, 1, 51},
};

TEST_F(ComctlUpDown, EachStepTellsTheParentBeforeAndAfterAsWindowsDoes)
{
    for (const StepCase& c : kStepCases)
    {
        SCOPED_TRACE(c.pszName);
        Make(c.dwStyle, c.nMin, c.nMax, c.nPos);
        SetNotifyHandler(
            [&](HWND, NMHDR* pHeader) -> LRESULT
            {
                if (pHeader->code == UDN_DELTAPOS && c.nChangedDelta)
                {
                    reinterpret_cast<NMUPDOWN*>(pHeader)->iDelta = c.nChangedDelta;
                }
                return c.nAnswer;
            });
        const bool bClick = c.input == Input::ClickIncrement || c.input == Input::ClickDecrement;
        if (bClick)
        {
            Click(c.input == Input::ClickIncrement);
        }
        else
        {
            SetFocus(m_hBuddy);
            OrvelleTestProcessEvents();
            CMessageLog::Get().Clear();
            ASSERT_TRUE(OrvelleTestKey(c.input == Input::KeyUp ? VK_UP : VK_DOWN));
        }
        SetNotifyHandler(nullptr);

        const UINT nScroll = (c.dwStyle & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        const auto lUpDown = reinterpret_cast<LPARAM>(m_hUpDown);
        std::vector<ExpectedMessage> expected{
            {"parent", WM_NOTIFY, kWParam | kLParam, kUpDownId, static_cast<LPARAM>(UDN_DELTAPOS)}};
        if (c.nNewPos != c.nPos && (c.dwStyle & UDS_SETBUDDYINT))
        {
            expected.push_back({"buddy", WM_SETTEXT});
        }
        expected.push_back(
            {"parent", nScroll, kWParam | kLParam, MAKEWPARAM(SB_THUMBPOSITION, c.nNewPos), lUpDown});
        if (bClick)
        {
            expected.push_back(
                {"parent", nScroll, kWParam | kLParam, MAKEWPARAM(SB_ENDSCROLL, c.nNewPos), lUpDown});
        }
        ExpectSequence(expected.data(), expected.size(), c.pszName);

        ASSERT_EQ(Notifications().size(), 1u);
        const LoggedNotify& notify = Notifications()[0];
        EXPECT_EQ(notify.header.hwndFrom, m_hUpDown);
        EXPECT_EQ(notify.header.idFrom, static_cast<UINT_PTR>(kUpDownId));
        EXPECT_EQ(notify.upDown.iPos, c.nPos);
        EXPECT_EQ(notify.upDown.iDelta, c.nDelta);
        EXPECT_EQ(Position(), c.nNewPos);
        if (c.dwStyle & UDS_SETBUDDYINT)
        {
            EXPECT_EQ(TextOf(m_hBuddy), Decimal(c.nNewPos));
        }
        DestroyWindow(m_hParent);
    }
}

TEST_F(ComctlUpDown, ATypedNumberIsWhereTheNextStepStartsAndOneOutOfRangeIsLeftAsTyped)
{
    Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS, 0, 99, 10);
    SetWindowTextW(m_hBuddy, u"42");
    Click(true);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].upDown.iPos, 42);
    EXPECT_EQ(TextOf(m_hBuddy), u"43");

    // Out of the range, or not a number: reading the position says so, and the text stays.
    static const struct
    {
        const char16_t* pszText;
    } kUnreadable[] = {{u"150"}, {u"-1"}, {u"12a"}, {u"4 2"}};
    for (const auto& c : kUnreadable)
    {
        SetWindowTextW(m_hBuddy, c.pszText);
        BOOL bError = FALSE;
        EXPECT_EQ(Position(&bError), 43) << "typed " << std::string(c.pszText, c.pszText + 3);
        EXPECT_TRUE(bError);
        LRESULT nPos = SendMessageW(m_hUpDown, UDM_GETPOS, 0, 0);
        EXPECT_EQ(LOWORD(nPos), 43);
        EXPECT_EQ(HIWORD(nPos), 1);
        EXPECT_EQ(TextOf(m_hBuddy), c.pszText);
    }
    // Only an arrow replaces it, stepping from the last good position.
    SetWindowTextW(m_hBuddy, u"150");
    SetFocus(m_hBuddy);
    ClearNotifications();
    ASSERT_TRUE(OrvelleTestKey(VK_UP));
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].upDown.iPos, 43);
    EXPECT_EQ(TextOf(m_hBuddy), u"44");
    BOOL bError = TRUE;
    EXPECT_EQ(Position(&bError), 44);
    EXPECT_FALSE(bError);
    // An empty text reads as 0.
    SetWindowTextW(m_hBuddy, u"");
    EXPECT_EQ(Position(&bError), 0);
    EXPECT_FALSE(bError);
}

TEST_F(ComctlUpDown, PositionAndRangeMessagesClampAndReportAsWindows)
{
    Make(UDS_ALIGNRIGHT);
    SendMessageW(m_hUpDown, UDM_SETRANGE, 0, MAKELPARAM(100, 0));
    LRESULT nRange = SendMessageW(m_hUpDown, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(nRange), 100);
    EXPECT_EQ(HIWORD(nRange), 0);

    // Without UDS_SETBUDDYINT the position is never read from a buddy, so UDM_GETPOS always reports an error.
    static const struct
    {
        int nSet;
        int nReturned; // the position before
        int nNow;
    } kPositions[] = {{5, 50, 5}, {0, 5, 0}, {-1, 0, 0}, {100, 0, 100}, {101, 100, 100}};
    for (const auto& c : kPositions)
    {
        EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETPOS, 0, MAKELPARAM(c.nSet, 0)), c.nReturned) << c.nSet;
        LRESULT nPos = SendMessageW(m_hUpDown, UDM_GETPOS, 0, 0);
        EXPECT_EQ(LOWORD(nPos), c.nNow) << c.nSet;
        EXPECT_EQ(HIWORD(nPos), 1) << c.nSet;
    }

    SendMessageW(m_hUpDown, UDM_SETRANGE32, 0, 100000);
    int nLow = -1;
    int nHigh = -1;
    SendMessageW(m_hUpDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLow),
                 reinterpret_cast<LPARAM>(&nHigh));
    EXPECT_EQ(nLow, 0);
    EXPECT_EQ(nHigh, 100000);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETPOS32, 0, 70000), 100);
    BOOL bError = FALSE;
    EXPECT_EQ(Position(&bError), 70000);
    EXPECT_TRUE(bError);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETPOS32, 0, 100001), 70000);
    EXPECT_EQ(Position(), 100000);

    // A minimum above the maximum: positions beyond either end come back at that end.
    SendMessageW(m_hUpDown, UDM_SETRANGE, 0, MAKELPARAM(1, 40));
    nRange = SendMessageW(m_hUpDown, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(nRange), 1);
    EXPECT_EQ(HIWORD(nRange), 40);
    EXPECT_EQ(Position(), 40);
    SendMessageW(m_hUpDown, UDM_SETPOS, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(Position(), 1);

    // Base 10 or 16, nothing else.
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_GETBASE, 0, 0), 10);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETBASE, 80, 0), 0);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETBASE, 16, 0), 10);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_GETBASE, 0, 0), 16);
}

TEST_F(ComctlUpDown, TheBuddyShowsThePositionInItsBaseWithThousandsSeparatorsUnlessTold)
{
    static const struct
    {
        DWORD dwStyle;
        int nBase;
        int nPos;
        const char16_t* pszText;
    } kCases[] = {
        {0, 10, 999, u"999"},
        {0, 10, 1234, u"1,234"},
        {UDS_NOTHOUSANDS, 10, 1234, u"1234"},
        {0, 10, -1234567, u"-1,234,567"},
        {UDS_NOTHOUSANDS, 10, -32000, u"-32000"},
        {0, 10, -123, u"-123"},
        {0, 16, 10, u"0x000A"},
        {0, 16, 0x12345, u"0x12345"},
        {0, 16, -1, u"0xFFFFFFFF"},
    };
    for (const auto& c : kCases)
    {
        std::string strCase =
            std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText));
        Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT | c.dwStyle, -2000000, 2000000, 0);
        SendMessageW(m_hUpDown, UDM_SETBASE, static_cast<WPARAM>(c.nBase), 0);
        SendMessageW(m_hUpDown, UDM_SETPOS32, 0, c.nPos);
        EXPECT_EQ(TextOf(m_hBuddy), c.pszText) << strCase;
        // What it wrote, it reads back.
        BOOL bError = TRUE;
        EXPECT_EQ(Position(&bError), c.nPos) << strCase;
        EXPECT_FALSE(bError) << strCase;
        // The same position again does not touch the buddy.
        CMessageLog::Get().Clear();
        SendMessageW(m_hUpDown, UDM_SETPOS32, 0, c.nPos);
        EXPECT_TRUE(CMessageLog::Get().Only(WM_SETTEXT).empty()) << strCase;
        DestroyWindow(m_hParent);
    }

    // UDS_SETBUDDYINT counts as the control was created.
    Make(UDS_ALIGNRIGHT);
    SetWindowTextW(m_hBuddy, u"");
    SetWindowLongW(m_hUpDown, GWL_STYLE, GetWindowLongW(m_hUpDown, GWL_STYLE) | UDS_SETBUDDYINT);
    SendMessageW(m_hUpDown, UDM_SETPOS, 0, 20);
    EXPECT_EQ(TextOf(m_hBuddy), u"");
    DestroyWindow(m_hParent);
    Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
    SetWindowLongW(m_hUpDown, GWL_STYLE, GetWindowLongW(m_hUpDown, GWL_STYLE) & ~UDS_SETBUDDYINT);
    SendMessageW(m_hUpDown, UDM_SETPOS, 0, 20);
    EXPECT_EQ(TextOf(m_hBuddy), u"20");
}

TEST_F(ComctlUpDown, TheAutomaticBuddyIsThePreviousWindowAndTheAlignmentNarrowsIt)
{
    static const struct
    {
        const char* pszName;
        DWORD dwStyle;
        RECT rcBuddy;  // in the parent, after
        RECT rcUpDown; // in the parent
    } kCases[] = {
        {"right", UDS_ALIGNRIGHT, {20, 30, 84, 54}, {84, 30, 100, 54}},
        {"left", UDS_ALIGNLEFT, {36, 30, 100, 54}, {20, 30, 36, 54}},
        // Without an alignment the control keeps its own place, only at the width of an up-down.
        {"none", 0, {20, 30, 100, 54}, {0, 0, 16, 0}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        Make(c.dwStyle);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(m_hUpDown, UDM_GETBUDDY, 0, 0)), m_hBuddy);
        EXPECT_EQ(GetWindow(m_hUpDown, GW_HWNDPREV), m_hBuddy);
        const std::pair<HWND, RECT> kExpected[] = {{m_hBuddy, c.rcBuddy}, {m_hUpDown, c.rcUpDown}};
        for (const auto& [hWnd, rcExpected] : kExpected)
        {
            RECT rect{};
            GetWindowRect(hWnd, &rect);
            MapWindowPoints(nullptr, m_hParent, reinterpret_cast<POINT*>(&rect), 2);
            EXPECT_EQ(rect.left, rcExpected.left);
            EXPECT_EQ(rect.top, rcExpected.top);
            EXPECT_EQ(rect.right, rcExpected.right);
            EXPECT_EQ(rect.bottom, rcExpected.bottom);
        }
        EXPECT_EQ(GetWindowLongW(m_hUpDown, GWL_STYLE) & WS_BORDER, 0);
        DestroyWindow(m_hParent);
    }

    // UDM_SETBUDDY returns the buddy before; CreateUpDownControl sets the buddy, the range and the position.
    Make(0);
    HWND hOther = CreateComctlTestWindow("other", WS_CHILD | WS_VISIBLE, 150, 30, 60, 24, m_hParent, 102);
    EXPECT_EQ(
        reinterpret_cast<HWND>(SendMessageW(m_hUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hOther), 0)),
        m_hBuddy);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(m_hUpDown, UDM_GETBUDDY, 0, 0)), hOther);
    HWND hCreated = CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 0, 0, 0,
                                        m_hParent, 103, nullptr, hOther, 100, 10, 50);
    ASSERT_NE(hCreated, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(hCreated, UDM_GETBUDDY, 0, 0)), hOther);
    EXPECT_EQ(SendMessageW(hCreated, UDM_GETRANGE, 0, 0), MAKELONG(100, 10));
    EXPECT_EQ(TextOf(hOther), u"50");
}

TEST_F(ComctlUpDown, AHeldArrowRepeatsUntilReleasedAndLooksPressedMeanwhile)
{
    Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 10);
    std::vector<DWORD> released;
    std::vector<DWORD> pressed;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hUpDown, released, size));
    CMessageLog::Get().Clear();

    POINT pt = ArrowPoint(true);
    ASSERT_TRUE(OrvelleTestMouseButton(m_hUpDown, pt.x, pt.y, VK_LBUTTON, TRUE));
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hUpDown, pressed, size));
    EXPECT_NE(pressed, released);
    EXPECT_TRUE(RunUntil([&] { return CountScrolls(SB_THUMBPOSITION) >= 4; }, 5000));
    ASSERT_TRUE(OrvelleTestMouseButton(m_hUpDown, pt.x, pt.y, VK_LBUTTON, FALSE));
    const size_t nSteps = CountScrolls(SB_THUMBPOSITION);
    RunFor(150);
    EXPECT_EQ(CountScrolls(SB_THUMBPOSITION), nSteps);
    EXPECT_EQ(CountScrolls(SB_ENDSCROLL), 1u);

    // Every step is one within the first two seconds, each told before it happens.
    ASSERT_EQ(Notifications().size(), nSteps);
    for (size_t i = 0; i < nSteps; ++i)
    {
        EXPECT_EQ(Notifications()[i].upDown.iPos, 10 + static_cast<int>(i));
        EXPECT_EQ(Notifications()[i].upDown.iDelta, 1);
    }
    EXPECT_EQ(Position(), 10 + static_cast<int>(nSteps));
    std::vector<DWORD> after;
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hUpDown, after, size));
    EXPECT_EQ(after, released);
}

TEST_F(ComctlUpDown, AcceleratorsSetTheStep)
{
    Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 0, 100, 10);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_GETACCEL, 0, 0), 3);
    UDACCEL defaults[3] = {};
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_GETACCEL, 3, reinterpret_cast<LPARAM>(defaults)), 3);
    EXPECT_EQ(defaults[0].nSec, 0u);
    EXPECT_EQ(defaults[0].nInc, 1u);

    UDACCEL accel{0, 5};
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel)), TRUE);
    EXPECT_EQ(SendMessageW(m_hUpDown, UDM_GETACCEL, 0, 0), 1);
    Click(true);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].upDown.iDelta, 5);
    EXPECT_EQ(TextOf(m_hBuddy), u"15");
}

TEST_F(ComctlUpDown, TheBuddysArrowKeysAreTheControlsOnlyWithUdsArrowKeysAndWhileItLives)
{
    static const struct
    {
        const char* pszName;
        DWORD dwStyle;
        bool bSubclassed;
    } kCases[] = {{"with UDS_ARROWKEYS", UDS_ARROWKEYS, true}, {"without", 0, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        m_hParent = CreateComctlTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        m_hBuddy =
            CreateComctlTestWindow("buddy", WS_CHILD | WS_VISIBLE, 20, 30, 80, 24, m_hParent, kBuddyId);
        LONG_PTR nOwnProc = GetWindowLongPtrW(m_hBuddy, GWLP_WNDPROC);
        m_hUpDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                    WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | c.dwStyle, 0, 0,
                                    0, 0, m_hParent, reinterpret_cast<HMENU>(kUpDownId), nullptr, nullptr);
        EXPECT_EQ(GetWindowLongPtrW(m_hBuddy, GWLP_WNDPROC) != nOwnProc, c.bSubclassed);
        SetFocus(m_hBuddy);
        OrvelleTestProcessEvents();
        CMessageLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestKey(VK_UP));
        EXPECT_EQ(Notifications().size(), c.bSubclassed ? 1u : 0u);
        EXPECT_EQ(CMessageLog::Get().Only(WM_KEYDOWN).empty(), c.bSubclassed);
        // Other keys reach the buddy either way.
        ASSERT_TRUE(OrvelleTestKey(VK_RIGHT));
        EXPECT_EQ(CMessageLog::Get().Only(WM_KEYDOWN).back().wParam, static_cast<WPARAM>(VK_RIGHT));

        // Gone with the control.
        DestroyWindow(m_hUpDown);
        EXPECT_EQ(GetWindowLongPtrW(m_hBuddy, GWLP_WNDPROC), nOwnProc);
        ClearNotifications();
        CMessageLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestKey(VK_UP));
        EXPECT_TRUE(Notifications().empty());
        EXPECT_EQ(CMessageLog::Get().Only(WM_KEYDOWN).size(), 1u);
        DestroyWindow(m_hParent);
    }
}

TEST_F(ComctlUpDown, WithAnEditBuddyAClickFocusesTheEditAndSelectsItsTextAsWindows)
{
    LogMessages({WM_NOTIFY, WM_VSCROLL, WM_COMMAND});
    m_hParent = CreateComctlTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    m_hBuddy = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 20, 30, 80,
                               24, m_hParent, reinterpret_cast<HMENU>(kBuddyId), nullptr, nullptr);
    ASSERT_NE(m_hBuddy, nullptr);
    m_hUpDown = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT |
                                    UDS_NOTHOUSANDS | UDS_ARROWKEYS,
                                0, 0, 0, 0, m_hParent, reinterpret_cast<HMENU>(kUpDownId), nullptr, nullptr);
    SendMessageW(m_hUpDown, UDM_SETRANGE32, 0, 99);
    SendMessageW(m_hUpDown, UDM_SETPOS32, 0, 50);
    // Beside an edit, the control overlaps the edit's border and draws it on.
    RECT rcBuddy{};
    RECT rcUpDown{};
    GetWindowRect(m_hBuddy, &rcBuddy);
    GetWindowRect(m_hUpDown, &rcUpDown);
    EXPECT_EQ(rcBuddy.right - rcBuddy.left, 64);
    EXPECT_EQ(rcUpDown.left, rcBuddy.right - 2);
    EXPECT_EQ(rcUpDown.right - rcUpDown.left, 16);
    OrvelleTestProcessEvents();
    CMessageLog::Get().Clear();
    ClearNotifications();

    Click(true);
    const auto lUpDown = reinterpret_cast<LPARAM>(m_hUpDown);
    const auto lBuddy = reinterpret_cast<LPARAM>(m_hBuddy);
    const ExpectedMessage kClick[] = {
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(kBuddyId, EN_SETFOCUS), lBuddy},
        {"parent", WM_NOTIFY, kWParam | kLParam, kUpDownId, static_cast<LPARAM>(UDN_DELTAPOS)},
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(kBuddyId, EN_UPDATE), lBuddy},
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(kBuddyId, EN_CHANGE), lBuddy},
        {"parent", WM_VSCROLL, kWParam | kLParam, MAKEWPARAM(SB_THUMBPOSITION, 51), lUpDown},
        {"parent", WM_VSCROLL, kWParam | kLParam, MAKEWPARAM(SB_ENDSCROLL, 51), lUpDown},
    };
    ExpectSequence(kClick, "a click on the up arrow");
    EXPECT_EQ(GetFocus(), m_hBuddy);
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    SendMessageW(m_hBuddy, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(dwStart, 0u);
    EXPECT_EQ(dwEnd, 2u);

    // Typed over the selection, a number out of the range stays as typed; the Up key steps from the last
    // position the edit held in the range.
    ASSERT_TRUE(OrvelleTestType(u"150"));
    EXPECT_EQ(TextOf(m_hBuddy), u"150");
    BOOL bError = FALSE;
    EXPECT_EQ(Position(&bError), 51);
    EXPECT_TRUE(bError);
    EXPECT_EQ(TextOf(m_hBuddy), u"150");
    ASSERT_TRUE(OrvelleTestKey(VK_UP));
    EXPECT_EQ(TextOf(m_hBuddy), u"52");
    // One typed in the range is where the next step starts.
    SendMessageW(m_hBuddy, EM_SETSEL, 0, -1);
    ASSERT_TRUE(OrvelleTestType(u"7"));
    ASSERT_TRUE(OrvelleTestKey(VK_DOWN));
    EXPECT_EQ(TextOf(m_hBuddy), u"6");
}

TEST_F(ComctlUpDown, AControlDestroyedByItsParentInTheMiddleOfAStepSaysNoMore)
{
    for (UINT nCode : {static_cast<UINT>(UDN_DELTAPOS), static_cast<UINT>(WM_SETTEXT)})
    {
        SCOPED_TRACE(nCode == WM_SETTEXT ? "while the buddy's text changes" : "in UDN_DELTAPOS");
        Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS);
        SetNotifyHandler(
            [&](HWND, NMHDR* pHeader) -> LRESULT
            {
                if (nCode == UDN_DELTAPOS && pHeader->code == UDN_DELTAPOS)
                {
                    DestroyWindow(m_hUpDown);
                }
                return 0;
            });
        if (nCode == WM_SETTEXT)
        {
            SetWindowHandler(
                [&](HWND hWnd, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
                {
                    if (hWnd == m_hBuddy && nMsg == WM_SETTEXT)
                    {
                        DestroyWindow(m_hUpDown);
                    }
                    return std::nullopt;
                });
        }
        SetFocus(m_hBuddy);
        OrvelleTestProcessEvents();
        CMessageLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestKey(VK_UP));
        EXPECT_FALSE(IsWindow(m_hUpDown));
        EXPECT_TRUE(CMessageLog::Get().Only(WM_VSCROLL).empty());
        // The buddy keys are its own again.
        ASSERT_TRUE(OrvelleTestKey(VK_UP));
        EXPECT_FALSE(CMessageLog::Get().Only(WM_KEYDOWN).empty());
        SetNotifyHandler(nullptr);
        SetWindowHandler(nullptr);
        DestroyWindow(m_hParent);
    }
}

// A classic dialog template in memory: a label, an edit and an up-down after it, as a settings page has them.
std::vector<WORD> EditWithUpDownTemplate()
{
    std::vector<WORD> words;
    auto dword = [&](DWORD dw)
    {
        words.push_back(LOWORD(dw));
        words.push_back(HIWORD(dw));
    };
    auto text = [&](const char16_t* psz)
    {
        while (*psz)
        {
            words.push_back(*psz++);
        }
        words.push_back(0);
    };
    dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    dword(0);
    words.push_back(3);
    for (short n : {0, 0, 160, 40})
    {
        words.push_back(static_cast<WORD>(n));
    }
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    text(u"Style");
    words.push_back(8);
    text(u"MS Sans Serif");
    struct Item
    {
        DWORD dwStyle;
        short x, y, cx, cy;
        WORD wId;
        WORD wAtom; // 0x81 edit, 0x82 static; 0 for the up-down's class name
        const char16_t* pszText;
    };
    const Item kItems[] = {
        {WS_CHILD | WS_VISIBLE, 10, 12, 50, 8, 0xFFFF, 0x82, u"Border width:"},
        {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 70, 10, 48, 12, 5076, 0x81, u""},
        {WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS |
             UDS_ARROWKEYS,
         107, 10, 11, 14, 5077, 0, u""},
    };
    for (const Item& item : kItems)
    {
        if (words.size() % 2)
        {
            words.push_back(0);
        }
        dword(item.dwStyle);
        dword(0);
        for (short n : {item.x, item.y, item.cx, item.cy})
        {
            words.push_back(static_cast<WORD>(n));
        }
        words.push_back(item.wId);
        if (item.wAtom)
        {
            words.push_back(0xFFFF);
            words.push_back(item.wAtom);
        }
        else
        {
            text(UPDOWN_CLASSW);
        }
        text(item.pszText);
        words.push_back(0); // no creation data
    }
    return words;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT nMsg, WPARAM, LPARAM)
{
    return nMsg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(ComctlUpDown, InADialogItTakesTheEditBeforeItAndTheEditsArrowKeys)
{
    std::vector<WORD> dialog = EditWithUpDownTemplate();
    struct Results
    {
        bool bRan = false;
        HWND hBuddy = nullptr;
        HWND hEdit = nullptr;
        std::vector<std::u16string> texts;
        HWND hFocusAfter = nullptr;
    } results;
    OrvelleTestWhenModal(
        [](HWND hDlg, void* pContext)
        {
            auto& r = *static_cast<Results*>(pContext);
            r.bRan = true;
            HWND hUpDown = GetDlgItem(hDlg, 5077);
            r.hEdit = GetDlgItem(hDlg, 5076);
            r.hBuddy = reinterpret_cast<HWND>(SendMessageW(hUpDown, UDM_GETBUDDY, 0, 0));
            SendMessageW(hUpDown, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
            SendMessageW(hUpDown, UDM_SETPOS, 0, MAKELPARAM(5, 0));
            SetFocus(r.hEdit);
            OrvelleTestProcessEvents();
            for (UINT nKey : {VK_UP, VK_UP, VK_DOWN})
            {
                OrvelleTestKey(nKey);
                r.texts.push_back(TextOf(r.hEdit));
            }
            // Typed past the range: the dialog leaves it, the next arrow steps on from 6.
            SendMessageW(r.hEdit, EM_SETSEL, 0, -1);
            OrvelleTestType(u"150");
            r.texts.push_back(TextOf(r.hEdit));
            OrvelleTestKey(VK_UP);
            r.texts.push_back(TextOf(r.hEdit));
            r.hFocusAfter = GetFocus();
            EndDialog(hDlg, IDOK);
        },
        &results);
    INT_PTR nResult = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()),
                                              nullptr, PlainDialogProc, 0);
    EXPECT_EQ(nResult, IDOK);
    ASSERT_TRUE(results.bRan);
    EXPECT_NE(results.hEdit, nullptr);
    EXPECT_EQ(results.hBuddy, results.hEdit);
    EXPECT_EQ(results.texts, (std::vector<std::u16string>{u"6", u"7", u"6", u"150", u"7"}));
    EXPECT_EQ(results.hFocusAfter, results.hEdit);
}

TEST_F(ComctlUpDown, ADisabledControlOrBuddyIgnoresTheMouse)
{
    for (bool bBuddy : {false, true})
    {
        SCOPED_TRACE(bBuddy ? "buddy disabled" : "control disabled");
        Make(UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
        EnableWindow(bBuddy ? m_hBuddy : m_hUpDown, FALSE);
        CMessageLog::Get().Clear();
        POINT pt = ArrowPoint(true);
        OrvelleTestClick(m_hUpDown, pt.x, pt.y);
        EXPECT_TRUE(Notifications().empty());
        EXPECT_TRUE(CMessageLog::Get().Messages().empty()) << CMessageLog::Get().Describe();
        EXPECT_EQ(Position(), 50);
        DestroyWindow(m_hParent);
    }
}
} // namespace
