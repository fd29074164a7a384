// Message maps: each message reaches the handler its entry names, with the arguments cracked from wParam
// and lParam as the framework cracks them; a class's map comes before its base's; what no map handles gets
// the default processing. The messages come from what a user or the program does: the driver's input,
// moving and painting the window, timers, posted messages.
#include "tests/platform/afx/AfxTestSupport.h"

#include <sstream>

namespace
{
const UINT kAppMessage = WM_APP + 1;
const UINT kUnmapped = WM_APP + 2;
const UINT s_nRegistered = RegisterWindowMessageW(u"OrvelleAfxMessageMapTest");

template <class... Args> std::string Call(const std::string& strName, const Args&... args)
{
    std::ostringstream out;
    out << strName << '(';
    const char* pszSeparator = "";
    ((out << pszSeparator << args, pszSeparator = ","), ...);
    out << ')';
    return out.str();
}

class CBaseWindow : public CWnd
{
public:
    std::string m_strName = "main";

    BOOL CreatePopup(const std::string& strName, DWORD dwStyle, int x, int y, int cx, int cy)
    {
        m_strName = strName;
        if (!CreateEx(0, nullptr, u"Main title", dwStyle, x, y, cx, cy, nullptr, nullptr))
        {
            return FALSE;
        }
        CCallLog::Get().Name(m_hWnd, strName);
        return TRUE;
    }

protected:
    void Log(const std::string& strCall) { LogCall(m_strName + ":" + strCall); }

    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        Log("Base::OnPaint");
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { Log(Call("Base::OnTimer", nIDEvent)); }
    afx_msg void OnClose() { Log("Base::OnClose"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWindow, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_CLOSE()
END_MESSAGE_MAP()

class CRecordingWindow : public CBaseWindow
{
public:
    int m_nPostNcDestroy = 0;

protected:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        Log(Call("OnNcCreate", CString(lpcs->lpszName).ToUtf8()));
        return CBaseWindow::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        Log(Call("OnCreate", CString(lpcs->lpszName).ToUtf8(), lpcs->cx, lpcs->cy));
        return CBaseWindow::OnCreate(lpcs);
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
    {
        Log("OnGetMinMaxInfo");
        CBaseWindow::OnGetMinMaxInfo(lpMMI);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) { Log(Call("OnSize", nType, cx, cy)); }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        Log(Call("OnEraseBkgnd", pDC && pDC->m_hDC ? "dc" : "no dc"));
        return TRUE;
    }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point)
    {
        Log(Call("OnMouseMove", nFlags, point.x, point.y));
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        Log(Call("OnLButtonDown", nFlags, point.x, point.y));
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point)
    {
        Log(Call("OnLButtonUp", nFlags, point.x, point.y));
    }
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point)
    {
        Log(Call("OnLButtonDblClk", nFlags, point.x, point.y));
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT) { Log(Call("OnKeyDown", nChar, nRepCnt)); }
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT) { Log(Call("OnChar", nChar, nRepCnt)); }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { Log(Call("OnSetFocus", CCallLog::Get().NameOf(pOldWnd))); }
    afx_msg void OnKillFocus(CWnd* pNewWnd) { Log(Call("OnKillFocus", CCallLog::Get().NameOf(pNewWnd))); }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != 8)
        {
            CBaseWindow::OnTimer(nIDEvent);
            return;
        }
        Log(Call("OnTimer", nIDEvent));
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        Log(Call("OnCtlColor", CCallLog::Get().NameOf(pWnd), nCtlColor));
        return CBaseWindow::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam)
    {
        Log(Call("OnAppMessage", wParam, lParam));
        return static_cast<LRESULT>(wParam) + lParam;
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        Log(Call("OnRegistered", wParam));
        return 99;
    }
    afx_msg void OnCommandRange(UINT nID) { Log(Call("OnCommandRange", nID)); }
    afx_msg void OnDestroy()
    {
        Log("OnDestroy");
        CBaseWindow::OnDestroy();
    }
    afx_msg void OnNcDestroy()
    {
        Log(Call("OnNcDestroy", FromHandlePermanent(m_hWnd) == this ? "attached" : "detached"));
        CBaseWindow::OnNcDestroy();
    }
    void PostNcDestroy() override
    {
        ++m_nPostNcDestroy;
        Log(Call("PostNcDestroy", m_hWnd ? "attached" : "detached"));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWindow, CBaseWindow)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_MESSAGE(kAppMessage, OnAppMessage)
ON_REGISTERED_MESSAGE(s_nRegistered, OnRegistered)
ON_COMMAND_RANGE(100, 109, OnCommandRange)
ON_WM_DESTROY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class AfxMessageMap : public CAfxTest
{
public:
    void SetUp() override
    {
        CAfxTest::SetUp();
        ASSERT_TRUE(m_main.CreatePopup("main", WS_POPUP | WS_VISIBLE, 40, 40, 200, 150));
        ASSERT_TRUE(m_other.CreatePopup("other", WS_POPUP | WS_VISIBLE, 300, 40, 100, 100));
        m_main.SetFocus();
        OrvelleTestProcessEvents();
        CCallLog::Get().Clear();
    }

    // The timer's message comes through the queue, as the application's loop would take it.
    void WaitForTimer(UINT_PTR nIDEvent)
    {
        m_main.SetTimer(nIDEvent, 10, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        {
            OrvelleRouteMessage(&msg, nullptr);
            if (msg.message == WM_TIMER && msg.wParam == nIDEvent)
            {
                break;
            }
        }
        m_main.KillTimer(nIDEvent);
    }

    CRecordingWindow m_main;
    CRecordingWindow m_other;
};

TEST_F(AfxMessageMap, EachMessageReachesItsHandlerWithItsArguments)
{
    struct Case
    {
        const char* pszWhat;
        std::function<void(AfxMessageMap&)> action;
        std::vector<std::string> handlers;
        std::vector<std::string> expected;
    };
    const Case kCases[] = {
        {"the window resized",
         [](AfxMessageMap& t) { t.m_main.MoveWindow(40, 40, 120, 80); },
         {"main:OnSize"},
         {"main:OnSize(0,120,80)"}},
        {"the pointer moved",
         [](AfxMessageMap& t) { OrvelleTestMouseMove(t.m_main.m_hWnd, 5, 6); },
         {"main:OnMouseMove"},
         {"main:OnMouseMove(0,5,6)"}},
        {"a click with Shift held",
         [](AfxMessageMap& t) { OrvelleTestClick(t.m_main.m_hWnd, 7, 8, VK_LBUTTON, ORVELLE_TEST_SHIFT); },
         {"main:OnLButtonDown", "main:OnLButtonUp"},
         {"main:OnLButtonDown(5,7,8)", "main:OnLButtonUp(4,7,8)"}},
        {"a double click",
         [](AfxMessageMap& t) { OrvelleTestDoubleClick(t.m_main.m_hWnd, 3, 4); },
         {"main:OnLButtonDown", "main:OnLButtonDblClk"},
         {"main:OnLButtonDown(1,3,4)", "main:OnLButtonDblClk(1,3,4)"}},
        {"a key typed",
         [](AfxMessageMap&) { OrvelleTestKey('A'); },
         {"main:OnKeyDown", "main:OnChar"},
         {"main:OnKeyDown(65,1)", "main:OnChar(97,1)"}},
        {"the focus moved away and back",
         [](AfxMessageMap& t)
         {
             t.m_other.SetFocus();
             t.m_main.SetFocus();
         },
         {"main:OnKillFocus", "main:OnSetFocus"},
         {"main:OnKillFocus(other)", "main:OnSetFocus(other)"}},
        {"a message of the program's own, posted",
         [](AfxMessageMap& t)
         {
             t.m_main.PostMessage(kAppMessage, 3, 4);
             OrvelleTestProcessEvents();
         },
         {"main:OnAppMessage"},
         {"main:OnAppMessage(3,4)"}},
        {"a registered message",
         [](AfxMessageMap& t) { EXPECT_EQ(t.m_main.SendMessage(s_nRegistered, 12, 0), 99); },
         {"main:OnRegistered"},
         {"main:OnRegistered(12)"}},
        {"commands inside and outside a range",
         [](AfxMessageMap& t)
         {
             t.m_main.PostMessage(WM_COMMAND, MAKEWPARAM(105, 0), 0);
             t.m_main.PostMessage(WM_COMMAND, MAKEWPARAM(110, 0), 0);
             OrvelleTestProcessEvents();
         },
         {"main:OnCommandRange"},
         {"main:OnCommandRange(105)"}},
        {"a timer the class handles itself",
         [](AfxMessageMap& t) { t.WaitForTimer(8); },
         {"main:OnTimer", "main:Base::OnTimer"},
         {"main:OnTimer(8)"}},
        {"a timer the class hands to its base",
         [](AfxMessageMap& t) { t.WaitForTimer(7); },
         {"main:OnTimer", "main:Base::OnTimer"},
         {"main:Base::OnTimer(7)"}},
        {"painting, handled by the base class's map",
         [](AfxMessageMap& t)
         {
             t.m_main.Invalidate();
             t.m_main.UpdateWindow();
         },
         {"main:OnEraseBkgnd", "main:Base::OnPaint"},
         {"main:OnEraseBkgnd(dc)", "main:Base::OnPaint"}},
        {"the close box",
         [](AfxMessageMap& t) { OrvelleTestDesktopCommand(t.m_main.m_hWnd, SC_CLOSE); },
         {"main:Base::OnClose"},
         {"main:Base::OnClose"}},
        {"a label painting asks its parent for colours",
         [](AfxMessageMap& t)
         {
             HWND hLabel = CreateWindowExW(0, u"Static", u"Label", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20,
                                           t.m_main.m_hWnd, reinterpret_cast<HMENU>(40), nullptr, nullptr);
             CCallLog::Get().Name(hLabel, "label");
             std::vector<DWORD> pixels;
             SIZE size;
             OrvelleTestGrabWindowPixels(t.m_main.m_hWnd, pixels, size);
         },
         {"main:OnCtlColor"},
         {"main:OnCtlColor(label,6)"}},
    };
    for (const Case& c : kCases)
    {
        CCallLog::Get().Clear();
        c.action(*this);
        std::vector<std::string> calls = CCallLog::Get().Only(c.handlers);
        // Some actions repeat a message (a paint, a colour request); the first ones are what they cracked.
        if (calls.size() > c.expected.size())
        {
            calls.resize(c.expected.size());
        }
        EXPECT_EQ(calls, c.expected) << c.pszWhat;
    }
    EXPECT_TRUE(m_main.IsWindow()) << "the close box's handler kept the window";
}

TEST_F(AfxMessageMap, WhatNoMapHandlesGetsTheDefaultProcessing)
{
    EXPECT_EQ(m_main.SendMessage(kUnmapped, 1, 2), 0);
    EXPECT_TRUE(CCallLog::Get().Calls().empty());
    m_main.SetWindowText(u"Changed");
    CString strText;
    m_main.GetWindowText(strText);
    EXPECT_EQ(strText, u"Changed");
    EXPECT_EQ(m_main.SendMessage(kAppMessage, 3, 4), 7);
}

TEST_F(AfxMessageMap, CreationAndDestructionReachTheObjectFromTheFirstMessageToTheLast)
{
    CRecordingWindow framed;
    ASSERT_TRUE(framed.CreatePopup("framed", WS_POPUP | WS_THICKFRAME, 10, 10, 160, 120));
    const std::vector<std::string> kCreated = {"framed:OnGetMinMaxInfo", "framed:OnNcCreate(Main title)",
                                               "framed:OnCreate(Main title,160,120)"};
    EXPECT_EQ(CCallLog::Get().Only({"framed:OnGetMinMaxInfo", "framed:OnNcCreate", "framed:OnCreate"}),
              kCreated);

    HWND hWnd = framed.m_hWnd;
    CCallLog::Get().Clear();
    EXPECT_TRUE(framed.DestroyWindow());
    const std::vector<std::string> kDestroyed = {"framed:OnDestroy", "framed:OnNcDestroy(attached)",
                                                 "framed:PostNcDestroy(detached)"};
    EXPECT_EQ(CCallLog::Get().Calls(), kDestroyed);
    EXPECT_EQ(framed.m_nPostNcDestroy, 1);
    EXPECT_EQ(framed.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_FALSE(framed.DestroyWindow()) << "nothing left to destroy";
}
} // namespace
