#include "tests/platform/comctl/ComctlTestSupport.h"

#include "platform/user/Windowing.h"

#include <sstream>

namespace
{
const WCHAR kParentClass[] = u"ComctlTestParent";

LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NOTIFY && lParam)
    {
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        Notification n{pHeader->code};
        const UINT nCode = pHeader->code;
        const bool bList = nCode == LVN_ITEMCHANGING || nCode == LVN_ITEMCHANGED || nCode == LVN_INSERTITEM ||
                           nCode == LVN_DELETEITEM || nCode == LVN_DELETEALLITEMS || nCode == LVN_COLUMNCLICK;
        const bool bActivate = (nCode == NM_CLICK || nCode == NM_DBLCLK || nCode == LVN_ITEMACTIVATE ||
                                nCode == NM_RCLICK) &&
                               reinterpret_cast<NMHDR*>(lParam)->hwndFrom &&
                               [](HWND h) {
                                   WCHAR szClass[32]{};
                                   GetClassNameW(h, szClass, 32);
                                   return std::u16string(szClass) == WC_LISTVIEWW;
                               }(pHeader->hwndFrom);
        const bool bTree = nCode == TVN_SELCHANGINGW || nCode == TVN_SELCHANGEDW || nCode == TVN_ITEMEXPANDINGW ||
                           nCode == TVN_ITEMEXPANDEDW || nCode == TVN_DELETEITEMW;
        if (bList)
        {
            auto* p = reinterpret_cast<NMLISTVIEW*>(lParam);
            n.nItem = p->iItem;
            n.nChanged = p->uChanged;
            n.nNewState = p->uNewState;
            n.nOldState = p->uOldState;
            n.lParamNew = p->lParam;
        }
        else if (bActivate)
        {
            n.nItem = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
        }
        else if (bTree)
        {
            auto* p = reinterpret_cast<NMTREEVIEWW*>(lParam);
            n.nItem = static_cast<int>(p->action);
            n.nNewState = p->itemNew.state;
            n.nOldState = p->itemOld.state;
            n.hNew = p->itemNew.hItem;
            n.hOld = p->itemOld.hItem;
            n.lParamNew = p->itemNew.lParam;
        }
        else if (nCode == LVN_KEYDOWN || nCode == TVN_KEYDOWN)
        {
            n.nItem = reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey;
        }
        CNotifyLog::Get().m_notifications.push_back(n);
        if (CNotifyLog::Get().m_answer)
        {
            if (std::optional<LRESULT> answer = CNotifyLog::Get().m_answer(pHeader))
            {
                return *answer;
            }
        }
        return 0;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}
} // namespace

CNotifyLog& CNotifyLog::Get()
{
    static CNotifyLog s_log;
    return s_log;
}

const char* NotificationName(UINT nCode)
{
    switch (nCode)
    {
        case NM_CLICK: return "NM_CLICK";
        case NM_DBLCLK: return "NM_DBLCLK";
        case NM_RETURN: return "NM_RETURN";
        case NM_RCLICK: return "NM_RCLICK";
        case NM_SETFOCUS: return "NM_SETFOCUS";
        case NM_KILLFOCUS: return "NM_KILLFOCUS";
        case LVN_ITEMCHANGING: return "LVN_ITEMCHANGING";
        case LVN_ITEMCHANGED: return "LVN_ITEMCHANGED";
        case LVN_INSERTITEM: return "LVN_INSERTITEM";
        case LVN_DELETEITEM: return "LVN_DELETEITEM";
        case LVN_DELETEALLITEMS: return "LVN_DELETEALLITEMS";
        case LVN_COLUMNCLICK: return "LVN_COLUMNCLICK";
        case LVN_ITEMACTIVATE: return "LVN_ITEMACTIVATE";
        case LVN_KEYDOWN: return "LVN_KEYDOWN";
        case TVN_KEYDOWN: return "TVN_KEYDOWN";
        case TVN_SELCHANGINGW: return "TVN_SELCHANGING";
        case TVN_SELCHANGEDW: return "TVN_SELCHANGED";
        case TVN_ITEMEXPANDINGW: return "TVN_ITEMEXPANDING";
        case TVN_ITEMEXPANDEDW: return "TVN_ITEMEXPANDED";
        case TVN_DELETEITEMW: return "TVN_DELETEITEM";
        default: return "?";
    }
}

std::string CNotifyLog::Describe() const
{
    std::ostringstream out;
    for (const Notification& n : m_notifications)
    {
        out << "  " << NotificationName(n.nCode) << " item " << n.nItem << " changed " << n.nChanged << " new 0x"
            << std::hex << n.nNewState << " old 0x" << n.nOldState << std::dec << "\n";
    }
    return out.str();
}

void ExpectNotifications(const std::vector<ExpectedNotification>& expected, const std::string& strContext)
{
    const std::vector<Notification>& got = CNotifyLog::Get().m_notifications;
    const std::string strGot = "\nreceived:\n" + CNotifyLog::Get().Describe();
    ASSERT_EQ(got.size(), expected.size()) << strContext << strGot;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const ExpectedNotification& e = expected[i];
        EXPECT_EQ(got[i].nCode, e.nCode) << strContext << " #" << i << " " << NotificationName(e.nCode) << strGot;
        if (e.nCheck & kItem)
        {
            EXPECT_EQ(got[i].nItem, e.nItem) << strContext << " #" << i << strGot;
        }
        if (e.nCheck & kChanged)
        {
            EXPECT_EQ(got[i].nChanged, e.nChanged) << strContext << " #" << i << strGot;
        }
        if (e.nCheck & kStates)
        {
            EXPECT_EQ(got[i].nNewState, e.nNewState) << strContext << " #" << i << strGot;
            EXPECT_EQ(got[i].nOldState, e.nOldState) << strContext << " #" << i << strGot;
        }
    }
}

HWND CreateParent()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ParentProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kParentClass;
        RegisterClassExW(&wc);
        s_bRegistered = true;
    }
    HWND hWnd = CreateWindowExW(0, kParentClass, u"Parent", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    SetActiveWindow(hWnd);
    OrvelleTestProcessEvents();
    return hWnd;
}

HWND CreateListView(HWND hParent, DWORD dwStyle, int cx, int cy)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, 5, 5,
                           cx, cy, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(5085)), nullptr, nullptr);
}

HWND CreateTreeView(HWND hParent, DWORD dwStyle, int cx, int cy)
{
    return CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, 5, 5,
                           cx, cy, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1006)), nullptr, nullptr);
}

void CComctlTest::SetUp()
{
    CNotifyLog::Get().Clear();
    CNotifyLog::Get().m_answer = nullptr;
    m_hParent = CreateParent();
    ASSERT_TRUE(m_hParent);
}

void CComctlTest::TearDown()
{
    CNotifyLog::Get().m_answer = nullptr;
    DestroyWindow(m_hParent);
    OrvelleTestProcessEvents();
    CNotifyLog::Get().Clear();
}
