// The tooltip control, as Windows' behaves in Wine's conformance tests (dlls/comctl32/tests/tooltips.c):
// tools on rectangles and on windows, the tip after the pointer rests, its text changed while shown, many
// tools with one ID, and the structure sizes and delays of the messages.
#include "tests/platform/comctl/ComctlMessageLog.h"

#include <string>
#include <vector>

namespace
{
HWND s_hRelayOwner = nullptr;
HWND s_hRelayTip = nullptr;

// What a framework's PreTranslateMessage does for a window with a tooltip: every message of the window goes
// to the tooltip first.
BOOL RelayToTip(MSG* pMsg)
{
    if (s_hRelayTip && (pMsg->hwnd == s_hRelayOwner || IsChild(s_hRelayOwner, pMsg->hwnd)))
    {
        SendMessageW(s_hRelayTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return FALSE;
}

TTTOOLINFOW RectTool(HWND hWnd, UINT_PTR uId, RECT rect, LPCWSTR lpszText, UINT uFlags = 0)
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = uFlags;
    info.hwnd = hWnd;
    info.uId = uId;
    info.rect = rect;
    info.lpszText = const_cast<LPWSTR>(lpszText);
    return info;
}

class ComctlToolTip : public CComctlLogTest
{
protected:
    HWND m_hOwner = nullptr;
    HWND m_hTip = nullptr;
    ORVELLE_PRETRANSLATE_HOOK m_pfnOldHook = nullptr;

    void SetUp() override
    {
        CComctlLogTest::SetUp();
        LogMessages({WM_NOTIFY});
        m_hOwner = CreateComctlTestWindow("owner", WS_POPUP | WS_VISIBLE, 40, 30, 300, 220);
        m_hTip = MakeTip(0);
        m_pfnOldHook = OrvelleSetPreTranslateHook(RelayToTip);
        s_hRelayOwner = m_hOwner;
        s_hRelayTip = m_hTip;
        OrvelleTestProcessEvents();
    }

    void TearDown() override
    {
        OrvelleSetPreTranslateHook(m_pfnOldHook);
        s_hRelayOwner = s_hRelayTip = nullptr;
        CComctlLogTest::TearDown();
    }

    HWND MakeTip(DWORD dwStyle)
    {
        HWND hTip =
            CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, m_hOwner, nullptr, nullptr, nullptr);
        EXPECT_NE(hTip, nullptr);
        CMessageLog::Get().Name(hTip, "tip");
        // Tests need not wait long.
        SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(10, 0));
        SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(10, 0));
        return hTip;
    }

    void Add(const TTTOOLINFOW& info, HWND hTip = nullptr)
    {
        ASSERT_TRUE(SendMessageW(hTip ? hTip : m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    }

    bool Shown(HWND hTip = nullptr) const { return IsWindowVisible(hTip ? hTip : m_hTip) != FALSE; }

    // Rests the pointer at a point of the window and waits for the tip.
    bool RestAt(HWND hWnd, int x, int y, HWND hTip = nullptr)
    {
        EXPECT_TRUE(OrvelleTestMouseMove(hWnd, x, y));
        return RunUntil([&] { return Shown(hTip); }, 3000);
    }

    // The text of the tool whose tip is shown.
    std::u16string CurrentToolText()
    {
        WCHAR szText[INFOTIPSIZE] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = szText;
        if (!SendMessageW(m_hTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        {
            return u"(none)";
        }
        return szText;
    }

    RECT TipRect() const
    {
        RECT rect{};
        GetWindowRect(m_hTip, &rect);
        return rect;
    }

    std::vector<UINT> NotifyCodes() const
    {
        std::vector<UINT> codes;
        for (const LoggedNotify& notify : Notifications())
        {
            codes.push_back(notify.header.code);
        }
        return codes;
    }
};

TEST_F(ComctlToolTip, ItIsAnOwnedToolWindowWithoutABorder)
{
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(m_hTip, GWL_STYLE)),
              static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS));
    EXPECT_TRUE(GetWindowLongW(m_hTip, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(m_hTip, GW_OWNER), m_hOwner);
    EXPECT_FALSE(Shown());
    // It goes with its owner.
    DestroyWindow(m_hOwner);
    EXPECT_FALSE(IsWindow(m_hTip));
}

TEST_F(ComctlToolTip, TheToolsTextAppearsBelowThePointerAfterItRestsAndGoesWhenItLeavesOrClicks)
{
    Add(RectTool(m_hOwner, 1, {10, 10, 110, 50}, u"First"));
    Add(RectTool(m_hOwner, 2, {10, 60, 110, 100}, u"Second"));
    EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // Outside every tool nothing comes.
    OrvelleTestMouseMove(m_hOwner, 200, 150);
    RunFor(60);
    EXPECT_FALSE(Shown());

    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    EXPECT_EQ(CurrentToolText(), u"First");
    POINT pt{30, 25};
    ClientToScreen(m_hOwner, &pt);
    RECT rect = TipRect();
    EXPECT_EQ(rect.left, pt.x);
    EXPECT_EQ(rect.top, pt.y + 20);
    static const ExpectedMessage kShown[] = {
        {"owner", WM_NOTIFY, kWParam | kLParam, 1, static_cast<LPARAM>(TTN_SHOW)}};
    ExpectSequence(kShown, "shown");
    EXPECT_EQ(Notifications().back().header.hwndFrom, m_hTip);
    EXPECT_EQ(Notifications().back().header.idFrom, 1u);

    // Into the other tool: the tip goes and comes back with that tool's text.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 30, 80));
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 3000));
    EXPECT_EQ(CurrentToolText(), u"Second");
    static const ExpectedMessage kMoved[] = {
        {"owner", WM_NOTIFY, kWParam | kLParam, 1, static_cast<LPARAM>(TTN_POP)},
        {"owner", WM_NOTIFY, kWParam | kLParam, 2, static_cast<LPARAM>(TTN_SHOW)}};
    ExpectSequence(kMoved, "moved to the second tool");

    // Out of all tools, it goes at once and stays away.
    ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 200, 150));
    EXPECT_FALSE(Shown());
    RunFor(60);
    EXPECT_FALSE(Shown());

    // A button pressed in the tool takes it away too.
    ASSERT_TRUE(RestAt(m_hOwner, 40, 30));
    ASSERT_TRUE(OrvelleTestClick(m_hOwner, 40, 30));
    EXPECT_FALSE(Shown());
}

TEST_F(ComctlToolTip, TheTipIsDrawnInTheTooltipColoursAndFitsItsText)
{
    Add(RectTool(m_hOwner, 1, {10, 10, 110, 50}, u"Short"));
    Add(RectTool(m_hOwner, 2, {10, 60, 110, 100}, u"A much longer text"));
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    std::vector<DWORD> pixels;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hTip, pixels, size));
    const COLORREF crBack = GetSysColor(COLOR_INFOBK);
    const COLORREF crText = GetSysColor(COLOR_INFOTEXT);
    auto pixel = [](COLORREF cr) -> DWORD
    { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); };
    size_t nBack = 0;
    size_t nText = 0;
    for (DWORD dw : pixels)
    {
        nBack += dw == pixel(crBack) ? 1 : 0;
        nText += dw != pixel(crBack) && dw != pixel(GetSysColor(COLOR_WINDOWFRAME)) ? 1 : 0;
    }
    EXPECT_GT(nBack, pixels.size() / 2);
    EXPECT_GT(nText, 10u) << "no text drawn";
    EXPECT_NE(crBack, crText);
    // The frame goes round the edge.
    EXPECT_EQ(pixels[0], pixel(GetSysColor(COLOR_WINDOWFRAME)));
    const LONG cxShort = TipRect().right - TipRect().left;

    ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 30, 80));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }, 3000));
    EXPECT_GT(TipRect().right - TipRect().left, cxShort * 2);
}

TEST_F(ComctlToolTip, TextChangedWhileShownChangesTheShownTipInPlace)
{
    Add(RectTool(m_hOwner, 7, {10, 10, 110, 50}, u"Before"));
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    std::vector<DWORD> before;
    SIZE sizeBefore{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hTip, before, sizeBefore));
    RECT rcBefore = TipRect();

    TTTOOLINFOW update = RectTool(m_hOwner, 7, {}, u"After the change, longer");
    SendMessageW(m_hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
    OrvelleTestProcessEvents();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(CurrentToolText(), u"After the change, longer");
    RECT rcAfter = TipRect();
    EXPECT_EQ(rcAfter.left, rcBefore.left);
    EXPECT_EQ(rcAfter.top, rcBefore.top);
    EXPECT_GT(rcAfter.right - rcAfter.left, rcBefore.right - rcBefore.left);
    std::vector<DWORD> after;
    SIZE sizeAfter{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hTip, after, sizeAfter));
    EXPECT_NE(after, before);
    // TTM_GETTEXTW gives the new text, into a buffer of the given size.
    WCHAR szText[8] = {};
    TTTOOLINFOW query = RectTool(m_hOwner, 7, {}, szText);
    SendMessageW(m_hTip, TTM_GETTEXTW, 8, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(szText), u"After t");
}

TEST_F(ComctlToolTip, ManyRectanglesWithTheSameIdEachShowTheirOwnText)
{
    // The colour palette's way: one tool per cell of a 14 by 10 grid, all with ID 1.
    constexpr int kCell = 18;
    constexpr int kMargin = 2;
    std::vector<std::u16string> names;
    for (int i = 0; i < 140; ++i)
    {
        std::string strName = "Colour " + std::to_string(i);
        names.emplace_back(strName.begin(), strName.end());
        RECT rect{kMargin + (i % 14) * kCell, kMargin + (i / 14) * kCell, kMargin + (i % 14 + 1) * kCell,
                  kMargin + (i / 14 + 1) * kCell};
        Add(RectTool(m_hOwner, 1, rect, names.back().c_str()));
    }
    EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 140);
    for (int i : {0, 13, 14, 75, 126, 139, 1})
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(
            RestAt(m_hOwner, kMargin + (i % 14) * kCell + kCell / 2, kMargin + (i / 14) * kCell + kCell / 2));
        EXPECT_EQ(CurrentToolText(), names[static_cast<size_t>(i)]);
        // Away, so that the next cell starts from outside the tools.
        ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 290, 210));
        EXPECT_FALSE(Shown());
    }
    // Going straight from cell to cell shows each cell's name in turn.
    ASSERT_TRUE(RestAt(m_hOwner, kMargin + kCell / 2, kMargin + kCell / 2));
    ASSERT_TRUE(RestAt(m_hOwner, kMargin + kCell + kCell / 2, kMargin + kCell / 2));
    EXPECT_EQ(CurrentToolText(), names[1]);

    // Messages that name a tool by its ID reach the first of them, as on Windows.
    WCHAR szText[64] = {};
    TTTOOLINFOW query = RectTool(m_hOwner, 1, {}, szText);
    SendMessageW(m_hTip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(szText), names[0]);
    SendMessageW(m_hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 139);
    SendMessageW(m_hTip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(szText), names[1]);
}

TEST_F(ComctlToolTip, ACallbackToolAsksItsWindowEachTimeItShows)
{
    int nAsked = 0;
    SetNotifyHandler(
        [&](HWND, NMHDR* pHeader) -> LRESULT
        {
            if (pHeader->code == TTN_GETDISPINFOW)
            {
                auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(pHeader);
                ++nAsked;
                const char16_t kText[] = u"Asked";
                std::copy(std::begin(kText), std::end(kText), pInfo->szText);
            }
            return 0;
        });
    Add(RectTool(m_hOwner, 3, {10, 10, 110, 50}, LPSTR_TEXTCALLBACKW));
    Add(RectTool(m_hOwner, 4, {10, 60, 110, 100}, u"Asked"));
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    EXPECT_EQ(nAsked, 1);
    std::vector<DWORD> asked;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hTip, asked, size));
    const LoggedNotify& notify = Notifications().front();
    EXPECT_EQ(notify.header.code, TTN_GETDISPINFOW);
    EXPECT_EQ(notify.header.idFrom, 3u);
    EXPECT_EQ(notify.header.hwndFrom, m_hTip);

    // The same text of its own draws the same tip.
    ASSERT_TRUE(RestAt(m_hOwner, 30, 80));
    std::vector<DWORD> own;
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(m_hTip, own, size));
    EXPECT_EQ(own, asked);
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    EXPECT_EQ(nAsked, 2);
}

TEST_F(ComctlToolTip, AWindowToolWithTtfSubclassNeedsNoRelaying)
{
    OrvelleSetPreTranslateHook(m_pfnOldHook);
    HWND hChild = CreateComctlTestWindow("child", WS_CHILD | WS_VISIBLE, 50, 50, 80, 30, m_hOwner, 9);
    TTTOOLINFOW info = RectTool(m_hOwner, reinterpret_cast<UINT_PTR>(hChild), {}, u"On the child",
                                TTF_IDISHWND | TTF_SUBCLASS);
    Add(info);
    ASSERT_TRUE(RestAt(hChild, 10, 10));
    EXPECT_EQ(CurrentToolText(), u"On the child");
    // The notifications go to the window the tool names.
    EXPECT_EQ(Notifications().back().hWndTo, m_hOwner);
    EXPECT_EQ(Notifications().back().header.idFrom, reinterpret_cast<UINT_PTR>(hChild));
    // The child sees no more of the pointer once it is on the owner: the tip notices by itself.
    ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 250, 180));
    EXPECT_TRUE(RunUntil([&] { return !Shown(); }, 3000));

    // Deleting the tool gives the child its procedure back.
    EXPECT_NE(GetWindowLongPtrW(hChild, GWLP_WNDPROC), GetClassLongPtrW(hChild, GCLP_WNDPROC));
    SendMessageW(m_hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(GetWindowLongPtrW(hChild, GWLP_WNDPROC),
              static_cast<LONG_PTR>(GetClassLongPtrW(hChild, GCLP_WNDPROC)));
}

TEST_F(ComctlToolTip, ActivationPopAndTheAutoPopDelayEndTheTip)
{
    Add(RectTool(m_hOwner, 1, {10, 10, 110, 50}, u"Tip"));
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    SendMessageW(m_hTip, TTM_POP, 0, 0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(NotifyCodes().back(), TTN_POP);

    // Inactive, it shows nothing.
    OrvelleTestMouseMove(m_hOwner, 200, 150);
    SendMessageW(m_hTip, TTM_ACTIVATE, FALSE, 0);
    OrvelleTestMouseMove(m_hOwner, 30, 25);
    RunFor(80);
    EXPECT_FALSE(Shown());
    SendMessageW(m_hTip, TTM_ACTIVATE, TRUE, 0);
    OrvelleTestMouseMove(m_hOwner, 200, 150);
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    SendMessageW(m_hTip, TTM_ACTIVATE, FALSE, 0);
    EXPECT_FALSE(Shown());
    SendMessageW(m_hTip, TTM_ACTIVATE, TRUE, 0);

    // After the auto-pop delay it goes by itself.
    SendMessageW(m_hTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(40, 0));
    OrvelleTestMouseMove(m_hOwner, 200, 150);
    ASSERT_TRUE(RestAt(m_hOwner, 30, 25));
    EXPECT_TRUE(RunUntil([&] { return !Shown(); }, 3000));
    EXPECT_EQ(NotifyCodes().back(), TTN_POP);
}

TEST_F(ComctlToolTip, WithoutTtsAlwaysTipOnlyToolsOfTheActiveWindowShow)
{
    Add(RectTool(m_hOwner, 1, {10, 10, 110, 50}, u"Tip"));
    HWND hOther = CreateComctlTestWindow("other", WS_POPUP | WS_VISIBLE, 400, 30, 100, 100);
    SetActiveWindow(hOther);
    ASSERT_EQ(GetActiveWindow(), hOther);
    ASSERT_TRUE(OrvelleTestMouseMove(m_hOwner, 30, 25));
    RunFor(100);
    EXPECT_FALSE(Shown());

    HWND hAlways = MakeTip(TTS_ALWAYSTIP);
    s_hRelayTip = hAlways;
    Add(RectTool(m_hOwner, 1, {10, 10, 110, 50}, u"Tip"), hAlways);
    OrvelleTestMouseMove(m_hOwner, 200, 150);
    EXPECT_TRUE(RestAt(m_hOwner, 30, 25, hAlways));
    EXPECT_EQ(GetActiveWindow(), hOther);
}

TEST_F(ComctlToolTip, DelaysDefaultToTheDoubleClickTime)
{
    HWND hTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, m_hOwner, nullptr, nullptr,
                                nullptr);
    const auto nDoubleClick = static_cast<LRESULT>(GetDoubleClickTime());
    static const struct
    {
        WPARAM nWhich;
        int nFactorTimesFive; // the default as a multiple of a fifth of the double-click time
    } kDefaults[] = {{TTDT_INITIAL, 5}, {TTDT_RESHOW, 1}, {TTDT_AUTOPOP, 50}, {TTDT_AUTOMATIC, 5}};
    for (const auto& c : kDefaults)
    {
        EXPECT_EQ(SendMessageW(hTip, TTM_GETDELAYTIME, c.nWhich, 0), nDoubleClick * c.nFactorTimesFive / 5)
            << c.nWhich;
    }
    SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(1000, 0));
    EXPECT_EQ(SendMessageW(hTip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 1000);
    EXPECT_EQ(SendMessageW(hTip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 200);
    EXPECT_EQ(SendMessageW(hTip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 10000);
    // A negative time is the default again.
    SendMessageW(hTip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(-1, 0));
    EXPECT_EQ(SendMessageW(hTip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), nDoubleClick);
    EXPECT_EQ(SendMessageW(hTip, TTM_SETMAXTIPWIDTH, 0, 200), -1);
    EXPECT_EQ(SendMessageW(hTip, TTM_GETMAXTIPWIDTH, 0, 0), 200);
}

TEST_F(ComctlToolTip, TheStructureSizesAndTextRulesOfWindows)
{
    // TTM_ADDTOOLW takes every size up to the newest structure's and refuses larger ones.
    TTTOOLINFOW info = RectTool(nullptr, 0x1234abce, {0, 0, 10, 10}, u"Test");
    for (UINT nSize = 0; nSize <= TTTOOLINFOW_V3_SIZE + 1; ++nSize)
    {
        info.cbSize = nSize;
        LRESULT nAdded = SendMessageW(m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(nAdded != 0, nSize <= TTTOOLINFOW_V3_SIZE) << nSize;
        info.cbSize = sizeof(info);
        SendMessageW(m_hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 0) << nSize;
    }
    // TTM_DELTOOLW refuses a size between the second and the third structure's.
    info.cbSize = sizeof(info);
    SendMessageW(m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    info.cbSize = TTTOOLINFOW_V2_SIZE + 1;
    SendMessageW(m_hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 1);
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    SendMessageW(m_hTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(SendMessageW(m_hTip, TTM_GETTOOLCOUNT, 0, 0), 0);

    // A tab ends the text unless TTS_NOPREFIX; the tool keeps it whole either way.
    info = RectTool(nullptr, 0x1235abce, {0, 0, 10, 10}, u"testtip\ttest2");
    Add(info);
    WCHAR szText[32] = {};
    TTTOOLINFOW query = RectTool(nullptr, 0x1235abce, {}, szText);
    SendMessageW(m_hTip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(szText), u"testtip");
    SetWindowLongW(m_hTip, GWL_STYLE, GetWindowLongW(m_hTip, GWL_STYLE) | TTS_NOPREFIX);
    SendMessageW(m_hTip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(szText), u"testtip\ttest2");
    // A tool without text gives none, and the buffer is left as it was.
    Add(RectTool(nullptr, 0x99, {0, 0, 10, 10}, nullptr));
    szText[0] = u'x';
    query.uId = 0x99;
    SendMessageW(m_hTip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(szText[0], u'x');
    // TTM_GETTOOLINFOW copies the tool, with lParam from the second structure on.
    info = RectTool(nullptr, 0x77, {1, 2, 3, 4}, u"info");
    info.lParam = 0x1abe11ed;
    Add(info);
    TTTOOLINFOW got{};
    got.cbSize = sizeof(got);
    got.uId = 0x77;
    got.lpszText = szText;
    EXPECT_TRUE(SendMessageW(m_hTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.lParam, 0x1abe11ed);
    EXPECT_EQ(got.rect.right, 3);
    EXPECT_EQ(std::u16string(szText), u"info");
}

TEST_F(ComctlToolTip, ATrackingTipStandsWhereItIsPut)
{
    TTTOOLINFOW info = RectTool(m_hOwner, reinterpret_cast<UINT_PTR>(m_hOwner), {}, u"text",
                                TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE);
    Add(info);
    SendMessageW(m_hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(m_hTip, TTM_TRACKPOSITION, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(Shown());
    RECT rect = TipRect();
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    SendMessageW(m_hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(Shown());
}
} // namespace
