#include "tests/platform/user/ControlTestSupport.h"

#include "platform/user/ControlTesting.h"

#include <map>

namespace
{
std::map<HWND, WNDPROC>& Subclassed()
{
    static std::map<HWND, WNDPROC> s_procs;
    return s_procs;
}

LRESULT CALLBACK LoggingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    auto it = Subclassed().find(hWnd);
    if (it == Subclassed().end())
    {
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    WNDPROC pfnPrevious = it->second;
    if (nMsg == WM_NCDESTROY)
    {
        Subclassed().erase(it);
    }
    return CallWindowProcW(pfnPrevious, hWnd, nMsg, wParam, lParam);
}
} // namespace

void LogControlMessages(HWND hWnd)
{
    auto pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LoggingProc)));
    Subclassed()[hWnd] = pfnPrevious;
}

ExpectedMessage Notification(const char* pszParent, int nId, WORD nCode)
{
    return {pszParent, WM_COMMAND, kWParam, MAKEWPARAM(nId, nCode)};
}

std::vector<WORD> NotificationsFrom(HWND hControl)
{
    std::vector<WORD> codes;
    for (const LoggedMessage& m : CMessageLog::Get().Only(WM_COMMAND))
    {
        if (m.lParam == reinterpret_cast<LPARAM>(hControl))
        {
            codes.push_back(HIWORD(m.wParam));
        }
    }
    return codes;
}

std::u16string TextOf(HWND hWnd)
{
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hWnd)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

AccessibleInfo AccessibleOf(HWND hWnd)
{
    AccessibleInfo info;
    ORVELLE_ACCESSIBLE_INFO raw{};
    if (OrvelleTestGetAccessibleInfo(hWnd, &raw))
    {
        info.strRole = raw.szRole;
        info.strName = raw.szName;
        info.strValue = raw.szValue;
        info.strLabel = raw.szLabel;
        info.bChecked = raw.bChecked;
        info.bFocused = raw.bFocused;
    }
    return info;
}

void CControlTest::SetUp()
{
    CUserTest::SetUp();
    CMessageLog::Get().Ignore({WM_NCHITTEST, WM_SETCURSOR, WM_PAINT, WM_ERASEBKGND, WM_MOUSEMOVE, WM_CTLCOLOREDIT,
                               WM_CTLCOLORLISTBOX, WM_CTLCOLORBTN, WM_CTLCOLORSTATIC, WM_CTLCOLORSCROLLBAR,
                               WM_DRAWITEM, WM_GETTEXT, WM_GETTEXTLENGTH, WM_QUERYUISTATE, WM_PARENTNOTIFY,
                               WM_MOUSEACTIVATE, WM_GETOBJECT});
    m_hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 420, 320);
    SetActiveWindow(m_hParent);
    Settle();
}

HWND CControlTest::Control(const char* pszName, LPCWSTR lpszClass, LPCWSTR lpszText, DWORD dwStyle, int x, int y,
                           int cx, int cy, int nId, DWORD dwExStyle)
{
    HWND hWnd = CreateWindowExW(dwExStyle, lpszClass, lpszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy,
                                m_hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
    EXPECT_NE(hWnd, nullptr) << pszName;
    CMessageLog::Get().Name(hWnd, pszName);
    return hWnd;
}

void CControlTest::Settle()
{
    OrvelleTestProcessEvents();
    CMessageLog::Get().Clear();
}
