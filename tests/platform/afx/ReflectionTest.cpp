// Reflection: a control's notification goes to the control's own object first (WM_REFLECT_BASE + the
// message), and reaches the parent's map only when the control has no object, no entry for it, or an _EX
// entry that declined it. The notifications come from real controls clicked and painted through the driver.
#include "tests/platform/afx/AfxTestSupport.h"

#include "platform/user/UserTypes.h"

#include <string>

namespace
{
constexpr int kTakingId = 10;
constexpr int kDecliningId = 11;
constexpr int kPlainId = 12;
constexpr int kNoObjectId = 13;
constexpr int kNotifierId = 20;
constexpr int kOwnerDrawId = 30;
constexpr int kLabelId = 40;
// kNmClick, the common controls' click notification.
constexpr UINT kNmClick = static_cast<UINT>(-2);
const COLORREF kLabelColour = RGB(0, 128, 0);
const COLORREF kParentColour = RGB(0, 0, 160);

std::string Named(const CWnd* pWnd, const std::string& strCall)
{
    return CCallLog::Get().NameOf(pWnd) + ":" + strCall;
}

class CParentWindow : public CWnd
{
public:
    CBrush m_brush{kParentColour};
    LRESULT m_nNotifyResult = 5;

protected:
    afx_msg void OnButtonClicked(UINT nID) { LogCall(Named(this, "clicked(" + std::to_string(nID) + ")")); }
    afx_msg void OnNotifierClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        LogCall(Named(this, "notify(" + std::to_string(pNMHDR->code == kNmClick) + ")"));
        *pResult = m_nNotifyResult;
    }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        LogCall(Named(this, "OnCtlColor(" + CCallLog::Get().NameOf(pWnd) + ")"));
        LRESULT lChild = 0;
        if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &lChild))
        {
            return reinterpret_cast<HBRUSH>(lChild);
        }
        return pWnd && pWnd->GetDlgCtrlID() == kLabelId ? static_cast<HBRUSH>(m_brush.m_hObject)
                                                        : CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWindow, CWnd)
ON_CONTROL_RANGE(BN_CLICKED, kTakingId, kNoObjectId, OnButtonClicked)
ON_NOTIFY(kNmClick, kNotifierId, OnNotifierClick)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A parent that handles WM_DRAWITEM itself and then lets the framework offer it to the control.
class CDrawingParent : public CParentWindow
{
protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        LogCall(Named(this, "OnDrawItem(" + std::to_string(nIDCtl) + ")"));
        CParentWindow::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawingParent, CParentWindow)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class CChoosingButton : public CButton
{
public:
    BOOL m_bTake = TRUE;

protected:
    afx_msg BOOL OnReflectedClick()
    {
        LogCall(Named(this, "reflected"));
        return m_bTake;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChoosingButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class CPlainReflectButton : public CButton
{
protected:
    afx_msg void OnReflectedClick() { LogCall(Named(this, "reflected")); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainReflectButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

class COwnerButton : public CButton
{
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        LogCall(Named(this, "DrawItem(" + std::to_string(lpDrawItemStruct->CtlID) + ")"));
        CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(&lpDrawItemStruct->rcItem, RGB(255, 0, 0));
    }
};

class CColouredLabel : public CStatic
{
public:
    CBrush m_brush{kLabelColour};
    BOOL m_bColour = TRUE;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        LogCall(Named(this, "CtlColor(" + std::to_string(nCtlColor) + ")"));
        pDC->SetBkColor(kLabelColour);
        return m_bColour ? static_cast<HBRUSH>(m_brush.m_hObject) : nullptr;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A control of the tests' own that tells its parent of a click with WM_NOTIFY, as the common controls do,
// and keeps what the parent answered.
const WCHAR kNotifierClass[] = u"OrvelleAfxTestNotifier";
LRESULT s_nNotifyAnswer = 0;

LRESULT CALLBACK NotifierProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_LBUTTONUP)
    {
        NMHDR header{hWnd, static_cast<UINT_PTR>(GetDlgCtrlID(hWnd)), kNmClick};
        s_nNotifyAnswer =
            SendMessageW(GetParent(hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return 0;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

class CNotifyingChild : public CWnd
{
public:
    BOOL m_bTake = TRUE;

protected:
    afx_msg BOOL OnReflectedClick(NMHDR*, LRESULT* pResult)
    {
        LogCall(Named(this, "reflected"));
        if (m_bTake)
        {
            *pResult = 3;
        }
        return m_bTake;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingChild, CWnd)
ON_NOTIFY_REFLECT_EX(kNmClick, OnReflectedClick)
END_MESSAGE_MAP()

class AfxReflection : public CAfxTest
{
protected:
    void SetUp() override
    {
        CAfxTest::SetUp();
        WNDCLASSW wc{};
        if (!GetClassInfoW(nullptr, kNotifierClass, &wc))
        {
            wc.lpfnWndProc = NotifierProc;
            wc.lpszClassName = kNotifierClass;
            wc.style = CS_GLOBALCLASS;
            ASSERT_NE(RegisterClassW(&wc), 0);
        }
    }

    HWND Child(CWnd& parent, const char* pszName, LPCWSTR lpszClass, DWORD dwStyle, int nId, int x)
    {
        HWND hWnd = CreateWindowExW(0, lpszClass, u"Child", WS_CHILD | WS_VISIBLE | dwStyle, x, 10, 60, 24,
                                    parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)),
                                    nullptr, nullptr);
        CCallLog::Get().Name(hWnd, pszName);
        return hWnd;
    }

    template <class TParent> void CreateParent(TParent& parent)
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 20, 20, 400, 120, nullptr,
                                    nullptr));
        CCallLog::Get().Name(parent.m_hWnd, "parent");
    }
};

TEST_F(AfxReflection, AClickGoesToTheButtonFirstAndToTheParentOnlyWhenTheButtonLetsItGo)
{
    CParentWindow parent;
    CreateParent(parent);
    CChoosingButton taking;
    CChoosingButton declining;
    declining.m_bTake = FALSE;
    CPlainReflectButton plain;
    ASSERT_TRUE(taking.SubclassWindow(Child(parent, "taking", u"Button", BS_PUSHBUTTON, kTakingId, 10)));
    ASSERT_TRUE(
        declining.SubclassWindow(Child(parent, "declining", u"Button", BS_PUSHBUTTON, kDecliningId, 80)));
    ASSERT_TRUE(plain.SubclassWindow(Child(parent, "plain", u"Button", BS_PUSHBUTTON, kPlainId, 150)));
    HWND hNoObject = Child(parent, "bare", u"Button", BS_PUSHBUTTON, kNoObjectId, 220);
    OrvelleTestProcessEvents();

    struct Case
    {
        HWND hButton;
        std::vector<std::string> expected;
    };
    const Case kCases[] = {
        {taking.m_hWnd, {"taking:reflected"}},
        {declining.m_hWnd, {"declining:reflected", "parent:clicked(11)"}},
        {plain.m_hWnd, {"plain:reflected"}},
        {hNoObject, {"parent:clicked(13)"}},
    };
    for (const Case& c : kCases)
    {
        CCallLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestClickCenter(c.hButton));
        EXPECT_EQ(CCallLog::Get().Only(
                      {"taking:reflected", "declining:reflected", "plain:reflected", "parent:clicked"}),
                  c.expected)
            << CCallLog::Get().NameOf(c.hButton);
    }
}

TEST_F(AfxReflection, ANotificationGoesToTheControlFirstWithItsResult)
{
    CParentWindow parent;
    CreateParent(parent);
    struct Case
    {
        bool bObject;
        BOOL bTake;
        std::vector<std::string> expected;
        LRESULT nResult;
    };
    const Case kCases[] = {
        {true, TRUE, {"notifier:reflected"}, 3},
        {true, FALSE, {"notifier:reflected", "parent:notify(1)"}, 5},
        {false, FALSE, {"parent:notify(1)"}, 5},
    };
    for (const Case& c : kCases)
    {
        CNotifyingChild child;
        child.m_bTake = c.bTake;
        HWND hNotifier = Child(parent, "notifier", kNotifierClass, 0, kNotifierId, 10);
        if (c.bObject)
        {
            ASSERT_TRUE(child.SubclassWindow(hNotifier));
        }
        OrvelleTestProcessEvents();
        CCallLog::Get().Clear();
        s_nNotifyAnswer = 0;
        ASSERT_TRUE(OrvelleTestClickCenter(hNotifier));
        EXPECT_EQ(CCallLog::Get().Only({"notifier:reflected", "parent:notify"}), c.expected)
            << "object " << c.bObject << ", take " << c.bTake;
        EXPECT_EQ(s_nNotifyAnswer, c.nResult) << "object " << c.bObject << ", take " << c.bTake;
        DestroyWindow(hNotifier);
    }
}

TEST_F(AfxReflection, AnOwnerDrawnButtonDrawsItselfUnlessItsParentKeepsTheMessage)
{
    CDrawingParent drawing;
    CreateParent(drawing);
    COwnerButton owner;
    ASSERT_TRUE(owner.SubclassWindow(Child(drawing, "owner", u"Button", BS_OWNERDRAW, kOwnerDrawId, 10)));
    CParentWindow plainParent;
    CreateParent(plainParent);
    COwnerButton lone;
    ASSERT_TRUE(lone.SubclassWindow(Child(plainParent, "lone", u"Button", BS_OWNERDRAW, kOwnerDrawId, 10)));
    CCallLog::Get().Clear();
    lone.Invalidate();
    owner.Invalidate();
    OrvelleTestProcessEvents();
    const std::vector<std::string> kLone = {"lone:DrawItem(30)"};
    EXPECT_EQ(CCallLog::Get().Only({"lone:DrawItem"}), kLone);
    std::vector<std::string> drawn = CCallLog::Get().Only({"parent:OnDrawItem", "owner:DrawItem"});
    ASSERT_GE(drawn.size(), 2u);
    drawn.resize(2);
    const std::vector<std::string> kParentFirst = {"parent:OnDrawItem(30)", "owner:DrawItem(30)"};
    EXPECT_EQ(drawn, kParentFirst);

    std::vector<DWORD> pixels;
    SIZE size;
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(lone.m_hWnd, pixels, size));
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels[pixels.size() / 2], 0xFF0000u) << "what DrawItem painted";
}

TEST_F(AfxReflection, AReflectedColourRequestGivesTheLabelsBrushOrLeavesItToTheParent)
{
    CParentWindow parent;
    CreateParent(parent);
    for (BOOL bColour : {TRUE, FALSE})
    {
        CColouredLabel label;
        label.m_bColour = bColour;
        ASSERT_TRUE(label.SubclassWindow(Child(parent, "label", u"Static", SS_LEFT, kLabelId, 10)));
        label.SetWindowText(u"");
        CCallLog::Get().Clear();
        std::vector<DWORD> pixels;
        SIZE size;
        ASSERT_TRUE(OrvelleTestGrabWindowPixels(label.m_hWnd, pixels, size));
        std::vector<std::string> calls = CCallLog::Get().Only({"parent:OnCtlColor", "label:CtlColor"});
        ASSERT_GE(calls.size(), 2u);
        calls.resize(2);
        const std::vector<std::string> kOrder = {"parent:OnCtlColor(label)", "label:CtlColor(6)"};
        EXPECT_EQ(calls, kOrder) << "colour " << bColour;
        ASSERT_FALSE(pixels.empty());
        const COLORREF crExpected = bColour ? kLabelColour : kParentColour;
        const DWORD dwExpected =
            (GetRValue(crExpected) << 16) | (GetGValue(crExpected) << 8) | GetBValue(crExpected);
        EXPECT_EQ(pixels[pixels.size() / 2], dwExpected) << "colour " << bColour;
        label.DestroyWindow();
    }
}
} // namespace
