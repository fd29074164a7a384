// The "ScrollBar" control against what Windows does: the checks of SetScrollInfo, the messages of the user's
// scrolling (the bar moving only when its position is set), and the size box's place and sizing.
#include "tests/platform/user/ControlTestSupport.h"

namespace
{
constexpr int kId = 50;

class UserScrollBar : public CControlTest
{
protected:
    HWND Bar(DWORD dwStyle, int x = 300, int y = 10, int cx = 20, int cy = 200, int nId = kId)
    {
        return Control("bar", u"ScrollBar", u"", dwStyle, x, y, cx, cy, nId);
    }

    // The scroll messages the parent got: (code, position) pairs.
    static std::vector<std::pair<WORD, WORD>> Scrolls(UINT nMsg)
    {
        std::vector<std::pair<WORD, WORD>> scrolls;
        for (const LoggedMessage& m : CMessageLog::Get().Only(nMsg))
        {
            scrolls.emplace_back(LOWORD(m.wParam), HIWORD(m.wParam));
        }
        return scrolls;
    }
};

TEST_F(UserScrollBar, ScrollInfoIsCheckedAsWindowsChecksIt)
{
    HWND hBar = Bar(SBS_VERT);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hBar, SB_CTL, &info));
    // A control starts with an empty range.
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 0);
    struct Case
    {
        UINT fMask;
        int nMin, nMax;
        UINT nPage;
        int nPos;
        int nWantPos;
        UINT nWantPage;
    };
    static const Case kCases[] = {
        {SIF_ALL, 0, 100, 10, 50, 50, 10},   {SIF_POS, 0, 0, 0, 95, 91, 10},    // the page leaves 91 as the top
        {SIF_POS, 0, 0, 0, -5, 0, 10},       {SIF_PAGE, 0, 0, 500, 0, 0, 101},  // at most the range's size
        {SIF_ALL, 10, 20, 0, 25, 20, 0},     {SIF_ALL, 30, 20, 0, 0, 30, 0},    // an inverted range is empty
    };
    for (const Case& c : kCases)
    {
        SCROLLINFO set{sizeof(SCROLLINFO), c.fMask, c.nMin, c.nMax, c.nPage, c.nPos, 0};
        EXPECT_EQ(SetScrollInfo(hBar, SB_CTL, &set, TRUE), c.nWantPos) << c.fMask << " " << c.nPos;
        SCROLLINFO got{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(hBar, SB_CTL, &got);
        EXPECT_EQ(got.nPos, c.nWantPos);
        EXPECT_EQ(got.nPage, c.nWantPage);
    }
    SetScrollRange(hBar, SB_CTL, 0, 10, TRUE);
    EXPECT_EQ(SetScrollPos(hBar, SB_CTL, 7, TRUE), 10);
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), 7);
    int nMin = -1;
    int nMax = -1;
    EXPECT_TRUE(GetScrollRange(hBar, SB_CTL, &nMin, &nMax));
    EXPECT_EQ(nMax, 10);
    // A window's own bars keep their values; they start at 0 to 100.
    EXPECT_TRUE(GetScrollRange(m_hParent, SB_VERT, &nMin, &nMax));
    EXPECT_EQ(nMax, 100);
    EXPECT_EQ(SetScrollPos(m_hParent, SB_VERT, 40, FALSE), 0);
    EXPECT_EQ(GetScrollPos(m_hParent, SB_VERT), 40);
}

TEST_F(UserScrollBar, TheUsersScrollingIsToldAndMovesNothingByItself)
{
    HWND hBar = Bar(SBS_VERT);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 10, 20, 0};
    SetScrollInfo(hBar, SB_CTL, &info, TRUE);
    Settle();
    // The down arrow at the bar's bottom.
    ASSERT_TRUE(OrvelleTestClick(hBar, 10, 195));
    EXPECT_EQ(Scrolls(WM_VSCROLL), (std::vector<std::pair<WORD, WORD>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(CMessageLog::Get().Only(WM_VSCROLL).front().lParam, reinterpret_cast<LPARAM>(hBar));
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), 20);

    // A parent that follows: the thumb dragged down tracks, then lands where the parent puts it.
    SetMessageHandler([&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (nMsg == WM_VSCROLL && (LOWORD(wParam) == SB_THUMBPOSITION || LOWORD(wParam) == SB_LINEDOWN))
        {
            SetScrollPos(hBar, SB_CTL, LOWORD(wParam) == SB_LINEDOWN ? GetScrollPos(hBar, SB_CTL) + 1 : HIWORD(wParam),
                         TRUE);
        }
        return std::nullopt;
    });
    ASSERT_TRUE(OrvelleTestClick(hBar, 10, 195));
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), 21);
    CMessageLog::Get().Clear();
    RECT client;
    GetClientRect(hBar, &client);
    // Find the thumb: the first point from the top, below the arrow, where a press starts a drag.
    int yThumb = -1;
    for (int y = 20; y < client.bottom - 20 && yThumb < 0; y += 2)
    {
        CMessageLog::Get().Clear();
        OrvelleTestMouseButton(hBar, 10, y, VK_LBUTTON, TRUE);
        OrvelleTestMouseMove(hBar, 10, y + 30);
        if (!Scrolls(WM_VSCROLL).empty() && Scrolls(WM_VSCROLL).back().first == SB_THUMBTRACK)
        {
            yThumb = y;
        }
        OrvelleTestMouseButton(hBar, 10, y + 30, VK_LBUTTON, FALSE);
    }
    ASSERT_GE(yThumb, 0);
    std::vector<std::pair<WORD, WORD>> scrolls = Scrolls(WM_VSCROLL);
    ASSERT_GE(scrolls.size(), 3u);
    EXPECT_EQ(scrolls[scrolls.size() - 2].first, SB_THUMBPOSITION);
    EXPECT_EQ(scrolls.back().first, SB_ENDSCROLL);
    WORD nLanded = scrolls[scrolls.size() - 2].second;
    EXPECT_GT(nLanded, 21);
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), nLanded);
    SetMessageHandler(nullptr);
}

TEST_F(UserScrollBar, ASizeBoxTakesTheCornerItsAlignmentNames)
{
    struct Case
    {
        DWORD dwStyle;
        RECT rcWant; // in the parent's client coordinates
    };
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    const Case kCases[] = {
        {SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, {200 - cx, 150 - cy, 200, 150}},
        {SBS_SIZEBOX | SBS_SIZEBOXTOPLEFTALIGN, {100, 100, 100 + cx, 100 + cy}},
        {SBS_SIZEBOX, {100, 100, 200, 150}},
        {SBS_HORZ | SBS_BOTTOMALIGN, {100, 150 - cy, 200, 150}},
    };
    for (const Case& c : kCases)
    {
        HWND hBox = Bar(c.dwStyle, 100, 100, 100, 50);
        RECT rect;
        GetWindowRect(hBox, &rect);
        MapWindowPoints(nullptr, m_hParent, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_TRUE(EqualRect(&rect, &c.rcWant)) << "style " << c.dwStyle << ": " << rect.left << "," << rect.top << ","
                                                 << rect.right << "," << rect.bottom;
        DestroyWindow(hBox);
    }
}

TEST_F(UserScrollBar, DraggingTheSizeGripSizesItsWindowWithinItsMinimum)
{
    HWND hDialog = CreateTestWindow("dialog", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 50, 50, 300, 200);
    SetMessageHandler([&](HWND hWnd, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (hWnd == hDialog && nMsg == WM_GETMINMAXINFO)
        {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {250, 150};
            return 0;
        }
        return std::nullopt;
    });
    RECT client;
    GetClientRect(hDialog, &client);
    HWND hGrip = CreateWindowExW(0, u"ScrollBar", u"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                                 0, 0, client.right, client.bottom, hDialog, nullptr, nullptr, nullptr);
    ASSERT_NE(hGrip, nullptr);
    SetActiveWindow(hDialog);
    Settle();
    RECT before;
    GetWindowRect(hDialog, &before);
    ASSERT_TRUE(OrvelleTestMouseButton(hGrip, 5, 5, VK_LBUTTON, TRUE));
    ASSERT_TRUE(OrvelleTestMouseMove(hGrip, 55, 35));
    RECT after;
    GetWindowRect(hDialog, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 50);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 30);
    EXPECT_EQ(after.left, before.left);
    // Far smaller than allowed: the minimum.
    ASSERT_TRUE(OrvelleTestMouseMove(hGrip, -400, -400));
    ASSERT_TRUE(OrvelleTestMouseButton(hGrip, -400, -400, VK_LBUTTON, FALSE));
    GetWindowRect(hDialog, &after);
    EXPECT_EQ(after.right - after.left, 250);
    EXPECT_EQ(after.bottom - after.top, 150);
    std::vector<LoggedMessage> sizes = CMessageLog::Get().Only(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().hWnd, hDialog);
    EXPECT_EQ(CMessageLog::Get().Only(WM_ENTERSIZEMOVE).size(), 1u);
    EXPECT_EQ(CMessageLog::Get().Only(WM_EXITSIZEMOVE).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}
} // namespace
