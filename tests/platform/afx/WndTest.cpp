// CWnd's life with its window: temporary wrappers, subclassing a control and giving it back, PostNcDestroy,
// failed creations, exceptions out of handlers, the main window, and device contexts on windows.
#include "tests/platform/afx/AfxTestSupport.h"

#include "platform/afx/WndState.h"
#include "platform/base/MemoryException.h"
#include "platform/base/NotSupportedException.h"
#include "platform/base/UserException.h"

#include <stdexcept>
#include <string>

namespace
{
constexpr int kButtonId = 21;
const UINT kAskForWrapper = WM_APP + 10;
const UINT kThrow = WM_APP + 11;

HWND PlainPopup(const char* pszName, int x = 0, int y = 0)
{
    static const WCHAR kClass[] = u"OrvelleAfxPlainPopup";
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, kClass, &wc))
    {
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = kClass;
        RegisterClassW(&wc);
    }
    HWND hWnd = CreateWindowExW(0, kClass, u"Plain", WS_POPUP | WS_VISIBLE, x, y, 100, 80, nullptr, nullptr,
                                nullptr, nullptr);
    CCallLog::Get().Name(hWnd, pszName);
    return hWnd;
}

orvelle::afx::CHandleMap<CWnd>& Map()
{
    return orvelle::afx::WndMap();
}

// Asks for a temporary wrapper of another window inside its handler, and can run a nested modal loop there
// before looking again.
class CAskingWindow : public CWnd
{
public:
    HWND m_hOther = nullptr;
    HWND m_hModal = nullptr;
    CWnd* m_pBefore = nullptr;
    bool m_bSameAfterNestedLoop = false;

protected:
    afx_msg LRESULT OnAsk(WPARAM, LPARAM)
    {
        m_pBefore = FromHandle(m_hOther);
        if (m_hModal)
        {
            // The nested loop takes messages (this one among them) before it ends.
            ::PostMessageW(m_hModal, WM_NULL, 0, 0);
            ::PostMessageW(m_hModal, WM_APP, 0, 0);
            WhenModal([](HWND hWnd) { OrvelleEndModalLoop(hWnd, 1); });
            OrvelleRunModalLoop(m_hModal, 0);
            m_bSameAfterNestedLoop =
                Map().LookupTemporary(m_hOther) == m_pBefore && FromHandle(m_hOther) == m_pBefore;
        }
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAskingWindow, CWnd)
ON_MESSAGE(kAskForWrapper, OnAsk)
END_MESSAGE_MAP()

class CProbeButton : public CButton
{
public:
    int m_nPreSubclass = 0;
    bool m_bAttachedInPreSubclass = false;

    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        m_bAttachedInPreSubclass = m_hWnd && FromHandlePermanent(m_hWnd) == this;
        CButton::PreSubclassWindow();
    }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        LogCall("probe:OnLButtonDown");
        CButton::OnLButtonDown(nFlags, point);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CClickParent : public CWnd
{
protected:
    afx_msg void OnClicked() { LogCall("parent:clicked"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickParent, CWnd)
ON_BN_CLICKED(kButtonId, OnClicked)
END_MESSAGE_MAP()

int s_nDeleted = 0;
int s_nPostNcDestroy = 0;

// Lives on the heap and deletes itself after its window's last message.
class CSelfDeleting : public CWnd
{
public:
    int m_nCreateResult = 0;
    ~CSelfDeleting() override { ++s_nDeleted; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        return m_nCreateResult ? m_nCreateResult : CWnd::OnCreate(lpcs);
    }
    void PostNcDestroy() override
    {
        ++s_nPostNcDestroy;
        delete this;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class CThrowingWindow : public CWnd
{
protected:
    afx_msg LRESULT OnThrow(WPARAM wParam, LPARAM)
    {
        switch (wParam)
        {
            case 0: AfxThrowUserException();
            case 1: AfxThrowNotSupportedException();
            case 2: throw std::runtime_error("not ours");
            default: return 1;
        }
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWindow, CWnd)
ON_MESSAGE(kThrow, OnThrow)
END_MESSAGE_MAP()

class CPaintingWindow : public CWnd
{
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.FillSolidRect(&rect, RGB(255, 0, 0));
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

DWORD PixelAt(HWND hWnd, int x, int y)
{
    std::vector<DWORD> pixels;
    SIZE size{};
    if (!OrvelleTestGrabWindowPixels(hWnd, pixels, size) || x >= size.cx || y >= size.cy)
    {
        return 0xFFFFFFFF;
    }
    return pixels[static_cast<size_t>(y * size.cx + x)] & 0xFFFFFF;
}

// An application whose loop runs until a window of it quits.
class CQuittingApp : public CWinApp
{
public:
    CQuittingApp() : CWinApp(u"AfxWndRunTest") {}
    int m_nIdle = 0;
    int m_nPreTranslated = 0;
    HWND m_hTarget = nullptr;

    // The first time the queue is empty, something for the window arrives.
    BOOL OnIdle(LONG lCount) override
    {
        if (++m_nIdle == 1)
        {
            ::PostMessageW(m_hTarget, WM_APP + 20, 3, 0);
        }
        return CWinApp::OnIdle(lCount);
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_APP + 20)
        {
            ++m_nPreTranslated;
            PostQuitMessage(static_cast<int>(pMsg->wParam));
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }
    int ExitInstance() override { return 17; }
};

class AfxWnd : public CAfxTest
{
};

TEST_F(AfxWnd, FromHandleWrapsAWindowNobodyAttachedUntilTheWrappersAreDropped)
{
    HWND hPlain = PlainPopup("plain");
    CWnd* pWrapper = CWnd::FromHandle(hPlain);
    ASSERT_NE(pWrapper, nullptr);
    EXPECT_EQ(pWrapper->m_hWnd, hPlain);
    EXPECT_EQ(CWnd::FromHandle(hPlain), pWrapper) << "one wrapper per window";
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
    EXPECT_EQ(pWrapper->GetRuntimeClass(), RUNTIME_CLASS(CWnd));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd::DeleteTempMap();
    EXPECT_EQ(Map().TemporaryCount(), 0u);
    EXPECT_TRUE(::IsWindow(hPlain)) << "a wrapper never destroys its window";
    EXPECT_TRUE(SetWindowTextW(hPlain, u"Still here"));

    HWND hGone = PlainPopup("gone");
    DestroyWindow(hGone);
    EXPECT_EQ(CWnd::FromHandle(hGone), nullptr) << "a handle that is no window any more";
}

TEST_F(AfxWnd, AWrapperAHandlerAskedForGoesWhenTheLoopTakesItsNextMessage)
{
    CAskingWindow asking;
    ASSERT_TRUE(
        asking.CreateEx(0, nullptr, u"Asking", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    asking.m_hOther = PlainPopup("other");
    HWND hOutside = PlainPopup("outside");
    CWnd* pOutside = CWnd::FromHandle(hOutside);

    asking.SendMessage(kAskForWrapper);
    ASSERT_NE(asking.m_pBefore, nullptr);
    EXPECT_EQ(Map().LookupTemporary(asking.m_hOther), asking.m_pBefore)
        << "kept while no loop took a message";
    asking.PostMessage(WM_NULL);
    OrvelleTestProcessEvents();
    EXPECT_EQ(Map().LookupTemporary(asking.m_hOther), nullptr) << "gone once the loop took the next message";
    EXPECT_TRUE(::IsWindow(asking.m_hOther));
    EXPECT_EQ(Map().LookupTemporary(hOutside), pOutside) << "asked for outside every handler: kept";
}

TEST_F(AfxWnd, AWrapperSurvivesANestedLoopInsideTheHandlerThatAskedForIt)
{
    CAskingWindow asking;
    ASSERT_TRUE(
        asking.CreateEx(0, nullptr, u"Asking", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    asking.m_hOther = PlainPopup("other");
    asking.m_hModal = PlainPopup("modal", 200, 0);
    asking.PostMessage(kAskForWrapper);
    OrvelleTestProcessEvents();
    EXPECT_TRUE(asking.m_bSameAfterNestedLoop);
    EXPECT_EQ(Map().LookupTemporary(asking.m_hOther), nullptr);
}

TEST_F(AfxWnd, SubclassDlgItemAttachesTheControlAndUnsubclassWindowGivesItBack)
{
    CClickParent parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    HWND hButton = CreateWindowExW(0, u"Button", u"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80,
                                   24, parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
    const LONG_PTR pfnButton = GetWindowLongPtrW(hButton, GWLP_WNDPROC);

    CProbeButton probe;
    EXPECT_FALSE(probe.SubclassDlgItem(kButtonId + 1, &parent)) << "no such control";
    EXPECT_EQ(probe.m_nPreSubclass, 0);
    ASSERT_TRUE(probe.SubclassDlgItem(kButtonId, &parent));
    EXPECT_EQ(probe.m_nPreSubclass, 1);
    EXPECT_TRUE(probe.m_bAttachedInPreSubclass);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), &probe);
    EXPECT_EQ(parent.GetDlgItem(kButtonId), &probe);
    CButton second;
    EXPECT_FALSE(second.SubclassWindow(hButton)) << "a window has one object";

    OrvelleTestProcessEvents();
    CCallLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestClickCenter(hButton));
    const std::vector<std::string> kSubclassed = {"probe:OnLButtonDown", "parent:clicked"};
    EXPECT_EQ(CCallLog::Get().Calls(), kSubclassed) << "the map first, then the button's own procedure";

    EXPECT_EQ(probe.UnsubclassWindow(), hButton);
    EXPECT_EQ(GetWindowLongPtrW(hButton, GWLP_WNDPROC), pfnButton);
    EXPECT_EQ(probe.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
    CCallLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestClickCenter(hButton));
    const std::vector<std::string> kGivenBack = {"parent:clicked"};
    EXPECT_EQ(CCallLog::Get().Calls(), kGivenBack);
}

TEST_F(AfxWnd, PostNcDestroyRunsOnceAfterTheLastMessage)
{
    struct Case
    {
        const char* pszWhat;
        LPCWSTR lpszClass;
        int nCreateResult;
        bool bCreated;
    };
    const Case kCases[] = {
        {"created and destroyed", nullptr, 0, true},
        {"WM_CREATE refused", nullptr, -1, false},
        {"no such class", u"OrvelleNoSuchClass", 0, false},
    };
    for (const Case& c : kCases)
    {
        s_nDeleted = s_nPostNcDestroy = 0;
        auto* pWnd = new CSelfDeleting;
        pWnd->m_nCreateResult = c.nCreateResult;
        const BOOL bCreated =
            pWnd->CreateEx(0, c.lpszClass, u"Self", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr);
        EXPECT_EQ(bCreated != FALSE, c.bCreated) << c.pszWhat;
        if (bCreated)
        {
            EXPECT_EQ(s_nPostNcDestroy, 0) << c.pszWhat;
            pWnd->DestroyWindow();
        }
        EXPECT_EQ(s_nPostNcDestroy, 1) << c.pszWhat;
        EXPECT_EQ(s_nDeleted, 1) << c.pszWhat;
    }

    // A control's object, when its parent goes.
    CClickParent parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    s_nDeleted = s_nPostNcDestroy = 0;
    auto* pChild = new CSelfDeleting;
    ASSERT_TRUE(pChild->Create(nullptr, u"Child", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 7));
    parent.DestroyWindow();
    EXPECT_EQ(s_nPostNcDestroy, 1);
    EXPECT_EQ(s_nDeleted, 1);
}

TEST_F(AfxWnd, AnExceptionAHandlerLetsOutIsReportedAndGoesNoFurther)
{
    CThrowingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Throwing", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(window.SendMessage(kThrow, 0), 0);
    EXPECT_TRUE(MessageBoxTexts().empty()) << "the user was told already";
    // Each report is a message box, which the user answers.
    for (WPARAM nKind : {1, 2})
    {
        WhenModal([](HWND) { OrvelleTestKey(VK_RETURN); });
        EXPECT_EQ(window.SendMessage(kThrow, nKind), 0);
    }
    const std::vector<std::u16string> kReported = {u"An unsupported operation was attempted.",
                                                   u"An unsupported operation was attempted."};
    EXPECT_EQ(MessageBoxTexts(), kReported);
    EXPECT_EQ(window.SendMessage(kThrow, 3), 1) << "the window still works";
}

TEST_F(AfxWnd, TheMainWindowIsTheApplicationsAndGoesWithIt)
{
    CWinApp app(u"AfxWndTest");
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"Main", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr));
    app.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    main.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the application ends with it";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST_F(AfxWnd, TheApplicationsLoopIdlesDropsWrappersAndEndsWithExitInstance)
{
    CQuittingApp app;
    ASSERT_EQ(AfxGetApp(), &app);
    HWND hPlain = PlainPopup("plain");
    OrvelleTestProcessEvents();
    CWnd::FromHandle(hPlain);
    app.m_hTarget = hPlain;
    EXPECT_EQ(app.Run(), 17);
    EXPECT_EQ(app.m_nPreTranslated, 1) << "the application's PreTranslateMessage saw the message first";
    EXPECT_GE(app.m_nIdle, 1);
    EXPECT_EQ(Map().LookupTemporary(hPlain), nullptr) << "idle outside every handler drops every wrapper";
}

TEST_F(AfxWnd, PaintAndClientDeviceContextsDrawOnTheWindow)
{
    CPaintingWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Paint", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    window.Invalidate();
    window.UpdateWindow();
    EXPECT_EQ(PixelAt(window.m_hWnd, 20, 15), 0xFF0000u);
    {
        CClientDC dc(&window);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    }
    EXPECT_EQ(PixelAt(window.m_hWnd, 5, 5), 0x0000FFu);
    EXPECT_EQ(PixelAt(window.m_hWnd, 20, 15), 0xFF0000u);
    bool bRefused = false;
    try
    {
        CPaintDC dc(nullptr);
    }
    catch (CResourceException* e)
    {
        bRefused = true;
        e->Delete();
    }
    EXPECT_TRUE(bRefused) << "no window to paint";
}
} // namespace
