// The framework's classes of the up-down and the tooltip: what they send, and a tooltip fed by its owner's
// PreTranslateMessage, as a palette window names its cells.
#include "platform/win/AfxWin.h"
#include "tests/platform/comctl/ComctlMessageLog.h"

#include <memory>
#include <string>

namespace
{
using ComctlFramework = CComctlLogTest;

TEST_F(ComctlFramework, CSpinButtonCtrlSendsTheUpDownsMessages)
{
    HWND hParent = CreateComctlTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND hBuddy = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 80, 24, hParent,
                                  reinterpret_cast<HMENU>(100), nullptr, nullptr);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT |
                                UDS_NOTHOUSANDS,
                            CRect(0, 0, 0, 0), CWnd::FromHandle(hParent), 101));
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), hBuddy);

    spin.SetRange(0, 99);
    int nLower = -1;
    int nUpper = -1;
    spin.GetRange(nLower, nUpper);
    EXPECT_EQ(nLower, 0);
    EXPECT_EQ(nUpper, 99);
    EXPECT_EQ(spin.GetRange(), static_cast<DWORD>(MAKELONG(99, 0)));
    spin.SetPos(42);
    EXPECT_EQ(LOWORD(spin.GetPos()), 42);
    EXPECT_EQ(HIWORD(spin.GetPos()), 0);
    WCHAR szText[16] = {};
    GetWindowTextW(hBuddy, szText, 16);
    EXPECT_EQ(std::u16string(szText), u"42");

    spin.SetRange32(-5, 32000);
    spin.GetRange32(nLower, nUpper);
    EXPECT_EQ(nLower, -5);
    EXPECT_EQ(nUpper, 32000);
    EXPECT_EQ(spin.SetPos32(31000), 42);
    BOOL bError = TRUE;
    EXPECT_EQ(spin.GetPos32(&bError), 31000);
    EXPECT_FALSE(bError);
    EXPECT_EQ(spin.SetBase(16), 10);
    EXPECT_EQ(spin.GetBase(), 16u);
    spin.SetBase(10);

    UDACCEL accel{0, 3};
    EXPECT_TRUE(spin.SetAccel(1, &accel));
    UDACCEL got{};
    EXPECT_EQ(spin.GetAccel(1, &got), 1u);
    EXPECT_EQ(got.nInc, 3u);

    HWND hOther = CreateComctlTestWindow("other", WS_CHILD | WS_VISIBLE, 150, 30, 60, 24, hParent, 102);
    EXPECT_EQ(spin.SetBuddy(CWnd::FromHandle(hOther))->GetSafeHwnd(), hBuddy);
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), hOther);
}

// A palette-like window: cells as rectangle tools that share one ID, the tooltip fed from
// PreTranslateMessage.
class CCellWindow : public CWnd
{
public:
    CToolTipCtrl m_tip;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (m_tip.GetSafeHwnd())
        {
            m_tip.RelayEvent(pMsg);
        }
        return CWnd::PreTranslateMessage(pMsg);
    }
};

TEST_F(ComctlFramework, CToolTipCtrlNamesEachCellOfItsOwnerFromPreTranslateMessage)
{
    CCellWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 30, 30, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(window.m_tip.Create(&window));
    EXPECT_EQ(::GetWindow(window.m_tip.GetSafeHwnd(), GW_OWNER), window.GetSafeHwnd());
    window.m_tip.SetDelayTime(TTDT_INITIAL, 10);
    window.m_tip.SetDelayTime(TTDT_RESHOW, 10);
    EXPECT_EQ(window.m_tip.GetDelayTime(TTDT_INITIAL), 10);
    const CRect kCells[] = {CRect(0, 0, 50, 50), CRect(50, 0, 100, 50)};
    ASSERT_TRUE(window.m_tip.AddTool(&window, u"Left", &kCells[0], 1));
    ASSERT_TRUE(window.m_tip.AddTool(&window, u"Right", &kCells[1], 1));
    EXPECT_EQ(window.m_tip.GetToolCount(), 2);
    EXPECT_EQ(window.m_tip.SetMaxTipWidth(300), -1);
    EXPECT_EQ(window.m_tip.GetMaxTipWidth(), 300);

    HWND hTip = window.m_tip.GetSafeHwnd();
    auto restAt = [&](int x, int y)
    {
        EXPECT_TRUE(OrvelleTestMouseMove(window.GetSafeHwnd(), x, y));
        return RunUntil([&] { return IsWindowVisible(hTip) != FALSE; }, 3000);
    };
    auto shownText = [&]
    {
        WCHAR szText[64] = {};
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszText = szText;
        ::SendMessageW(hTip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        return std::u16string(szText);
    };
    ASSERT_TRUE(restAt(75, 25));
    EXPECT_EQ(shownText(), u"Right");
    ASSERT_TRUE(OrvelleTestMouseMove(window.GetSafeHwnd(), 150, 80));
    EXPECT_FALSE(IsWindowVisible(hTip));
    ASSERT_TRUE(restAt(25, 25));
    EXPECT_EQ(shownText(), u"Left");

    // By its ID the framework reaches the first of the tools.
    window.m_tip.UpdateTipText(u"Changed", &window, 1);
    EXPECT_EQ(shownText(), u"Changed");
    CString strText;
    window.m_tip.GetText(strText, &window, 1);
    EXPECT_EQ(strText, u"Changed");
    window.m_tip.Pop();
    EXPECT_FALSE(IsWindowVisible(hTip));
    window.m_tip.Activate(FALSE);
    window.m_tip.DelTool(&window, 1);
    EXPECT_EQ(window.m_tip.GetToolCount(), 1);
    window.m_tip.GetText(strText, &window, 1);
    EXPECT_EQ(strText, u"Right");

    // A window tool: ID 0, no rectangle.
    CWnd* pChild = CWnd::FromHandle(
        CreateComctlTestWindow("child", WS_CHILD | WS_VISIBLE, 120, 60, 40, 20, window.GetSafeHwnd(), 5));
    EXPECT_TRUE(window.m_tip.AddTool(pChild, u"Child"));
    window.m_tip.GetText(strText, pChild);
    EXPECT_EQ(strText, u"Child");
    window.DestroyWindow();
}
} // namespace
