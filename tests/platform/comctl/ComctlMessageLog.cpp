#include "tests/platform/comctl/ComctlMessageLog.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
std::vector<UINT> s_logged;
std::vector<LoggedNotify> s_notifications;
NotifyHandler s_notifyHandler;
MessageHandler s_windowHandler;

const std::vector<UINT> kDefaultLogged = {WM_NOTIFY, WM_VSCROLL, WM_HSCROLL, WM_SETTEXT, WM_KEYDOWN};

LRESULT CALLBACK ComctlTestWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NOTIFY && lParam)
    {
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        LoggedNotify notify{hWnd, *pHeader, {}};
        if (pHeader->code == UDN_DELTAPOS)
        {
            notify.upDown = *reinterpret_cast<NMUPDOWN*>(lParam);
        }
        s_notifications.push_back(notify);
    }
    if (std::find(s_logged.begin(), s_logged.end(), nMsg) != s_logged.end())
    {
        CMessageLog::Get().Add(hWnd, nMsg, wParam,
                               nMsg == WM_NOTIFY && lParam
                                   ? static_cast<LPARAM>(reinterpret_cast<NMHDR*>(lParam)->code)
                                   : lParam);
    }
    if (nMsg == WM_NOTIFY && lParam && s_notifyHandler)
    {
        NotifyHandler handler = s_notifyHandler;
        return handler(hWnd, reinterpret_cast<NMHDR*>(lParam));
    }
    if (s_windowHandler)
    {
        MessageHandler handler = s_windowHandler;
        if (std::optional<LRESULT> result = handler(hWnd, nMsg, wParam, lParam))
        {
            return *result;
        }
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

class CComctlLogEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ComctlTestWindowProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kComctlTestClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
};

// Registering a class needs no windowing, so the order of the environments does not matter.
const auto* s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CComctlLogEnvironment);
} // namespace

const WCHAR kComctlTestClass[] = u"OrvelleComctlTestWindow";

void LogMessages(std::vector<UINT> messages)
{
    s_logged = std::move(messages);
}

const std::vector<LoggedNotify>& Notifications()
{
    return s_notifications;
}

void SetWindowHandler(MessageHandler handler)
{
    s_windowHandler = std::move(handler);
}

void ClearNotifications()
{
    s_notifications.clear();
}

void SetNotifyHandler(NotifyHandler handler)
{
    s_notifyHandler = std::move(handler);
}

HWND CreateComctlTestWindow(const char* pszName, DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent,
                            int nId)
{
    return CreateTestWindow(pszName, dwStyle, x, y, cx, cy, hParent, nId, 0, kComctlTestClass);
}

std::u16string TextOf(HWND hWnd)
{
    WCHAR szText[256] = {};
    GetWindowTextW(hWnd, szText, 256);
    return szText;
}

bool RunUntil(const std::function<bool()>& bDone, int nTimeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (true)
    {
        OrvelleTestProcessEvents();
        if (bDone())
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void RunFor(int nMs)
{
    RunUntil([] { return false; }, nMs);
}

void CComctlLogTest::SetUp()
{
    CUserTest::SetUp();
    LogMessages(kDefaultLogged);
    s_notifications.clear();
    s_notifyHandler = nullptr;
    s_windowHandler = nullptr;
}

void CComctlLogTest::TearDown()
{
    s_notifyHandler = nullptr;
    s_windowHandler = nullptr;
    CUserTest::TearDown();
    s_notifications.clear();
}
