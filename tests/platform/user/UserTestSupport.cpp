#include "tests/platform/user/UserTestSupport.h"

#include "platform/user/Windowing.h"

#include <algorithm>
#include <sstream>

namespace
{
struct MessageNameEntry
{
    UINT nMsg;
    const char* pszName;
};

const MessageNameEntry kMessageNames[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
    {WM_QUIT, "WM_QUIT"},
    {WM_QUERYOPEN, "WM_QUERYOPEN"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
    {WM_ENDSESSION, "WM_ENDSESSION"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_FONTCHANGE, "WM_FONTCHANGE"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_DRAWITEM, "WM_DRAWITEM"},
    {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_DELETEITEM, "WM_DELETEITEM"},
    {WM_VKEYTOITEM, "WM_VKEYTOITEM"},
    {WM_CHARTOITEM, "WM_CHARTOITEM"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_COMPAREITEM, "WM_COMPAREITEM"},
    {WM_GETOBJECT, "WM_GETOBJECT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_HELP, "WM_HELP"},
    {WM_NOTIFYFORMAT, "WM_NOTIFYFORMAT"},
    {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
    {WM_STYLECHANGING, "WM_STYLECHANGING"},
    {WM_STYLECHANGED, "WM_STYLECHANGED"},
    {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"},
    {WM_GETICON, "WM_GETICON"},
    {WM_SETICON, "WM_SETICON"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_DEADCHAR, "WM_DEADCHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_SYSDEADCHAR, "WM_SYSDEADCHAR"},
    {WM_UNICHAR, "WM_UNICHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_MENUCHAR, "WM_MENUCHAR"},
    {WM_ENTERIDLE, "WM_ENTERIDLE"},
    {WM_CHANGEUISTATE, "WM_CHANGEUISTATE"},
    {WM_UPDATEUISTATE, "WM_UPDATEUISTATE"},
    {WM_QUERYUISTATE, "WM_QUERYUISTATE"},
    {WM_CTLCOLORMSGBOX, "WM_CTLCOLORMSGBOX"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORDLG, "WM_CTLCOLORDLG"},
    {WM_CTLCOLORSCROLLBAR, "WM_CTLCOLORSCROLLBAR"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
    {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},
    {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    {WM_MOUSEHWHEEL, "WM_MOUSEHWHEEL"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"},
    {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_MOVING, "WM_MOVING"},
    {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
    {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
    {WM_MOUSEHOVER, "WM_MOUSEHOVER"},
    {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    {WM_CUT, "WM_CUT"},
    {WM_COPY, "WM_COPY"},
    {WM_PASTE, "WM_PASTE"},
    {WM_CLEAR, "WM_CLEAR"},
    {WM_UNDO, "WM_UNDO"},
    {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"},
    {WM_PALETTEISCHANGING, "WM_PALETTEISCHANGING"},
    {WM_PALETTECHANGED, "WM_PALETTECHANGED"},
    {WM_PRINT, "WM_PRINT"},
    {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
    {WM_THEMECHANGED, "WM_THEMECHANGED"},
    {WM_USER, "WM_USER"},
    {WM_APP, "WM_APP"},
};

MessageHandler& Handler()
{
    static MessageHandler s_handler;
    return s_handler;
}

// The windows of the tests live off screen; the whole program shares one application object.
class CWindowingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN));
        const std::pair<LPCWSTR, UINT> kClasses[] = {{kTestClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
                                                     {kTestClassNoDoubleClicks, CS_HREDRAW | CS_VREDRAW}};
        for (const auto& [pszClass, nStyle] : kClasses)
        {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.style = nStyle;
            wc.lpfnWndProc = TestWindowProc;
            wc.cbWndExtra = 16;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = pszClass;
            ASSERT_NE(RegisterClassExW(&wc), 0);
        }
    }
};

const auto* s_pEnvironment = ::testing::AddGlobalTestEnvironment(new CWindowingEnvironment);

std::string Hex(unsigned long long nValue)
{
    std::ostringstream out;
    out << "0x" << std::hex << nValue;
    return out.str();
}
} // namespace

const WCHAR kTestClass[] = u"OrvelleTestWindow";
const WCHAR kTestClassNoDoubleClicks[] = u"OrvelleTestWindowNoDblClk";

CMessageLog& CMessageLog::Get()
{
    static CMessageLog s_log;
    return s_log;
}

void CMessageLog::Name(HWND hWnd, const std::string& strName)
{
    m_names.emplace_back(hWnd, strName);
}

std::string CMessageLog::NameOf(HWND hWnd) const
{
    for (auto it = m_names.rbegin(); it != m_names.rend(); ++it)
    {
        if (it->first == hWnd)
        {
            return it->second;
        }
    }
    return hWnd ? Hex(reinterpret_cast<unsigned long long>(hWnd)) : "(null)";
}

void CMessageLog::Add(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bRecording || std::find(m_ignored.begin(), m_ignored.end(), nMsg) != m_ignored.end())
    {
        return;
    }
    if ((nMsg == WM_WINDOWPOSCHANGING || nMsg == WM_WINDOWPOSCHANGED) && lParam)
    {
        wParam = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
    }
    m_messages.push_back({hWnd, nMsg, wParam, lParam});
}

std::vector<LoggedMessage> CMessageLog::Only(UINT nMsg) const
{
    std::vector<LoggedMessage> result;
    std::copy_if(m_messages.begin(), m_messages.end(), std::back_inserter(result),
                 [&](const LoggedMessage& m) { return m.nMsg == nMsg; });
    return result;
}

std::string CMessageLog::Describe() const
{
    std::ostringstream out;
    for (const LoggedMessage& m : m_messages)
    {
        out << "    " << NameOf(m.hWnd) << " " << MessageName(m.nMsg) << " wParam " << Hex(m.wParam)
            << " lParam " << Hex(static_cast<unsigned long long>(m.lParam)) << "\n";
    }
    return out.str();
}

const char* MessageName(UINT nMsg)
{
    for (const MessageNameEntry& entry : kMessageNames)
    {
        if (entry.nMsg == nMsg)
        {
            return entry.pszName;
        }
    }
    static thread_local std::string s_strName;
    s_strName = Hex(nMsg);
    return s_strName.c_str();
}

void ExpectSequence(const ExpectedMessage* pExpected, size_t nCount, const std::string& strContext)
{
    const CMessageLog& log = CMessageLog::Get();
    const std::vector<LoggedMessage>& actual = log.Messages();
    size_t nActual = 0;
    std::ostringstream failure;
    for (size_t i = 0; i < nCount && failure.tellp() == 0; ++i)
    {
        const ExpectedMessage& expected = pExpected[i];
        bool bMatch = nActual < actual.size() && log.NameOf(actual[nActual].hWnd) == expected.pszWindow &&
                      actual[nActual].nMsg == expected.nMsg &&
                      (!(expected.nFlags & kWParam) || actual[nActual].wParam == expected.wParam) &&
                      (!(expected.nFlags & kLParam) || actual[nActual].lParam == expected.lParam);
        if (bMatch)
        {
            ++nActual;
        }
        else if (!(expected.nFlags & kOptional))
        {
            failure << "entry " << i << ": expected " << expected.pszWindow << " "
                    << MessageName(expected.nMsg);
            if (expected.nFlags & kWParam)
            {
                failure << " wParam " << Hex(expected.wParam);
            }
            if (expected.nFlags & kLParam)
            {
                failure << " lParam " << Hex(static_cast<unsigned long long>(expected.lParam));
            }
            failure << " at message " << nActual;
        }
    }
    if (failure.tellp() == 0 && nActual < actual.size())
    {
        failure << "unexpected messages from message " << nActual << " on";
    }
    EXPECT_TRUE(failure.tellp() == 0) << strContext << ": " << failure.str() << "\n  received:\n"
                                      << log.Describe();
}

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

LRESULT CALLBACK TestWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    if (Handler())
    {
        // A copy: the handler may replace itself.
        MessageHandler handler = Handler();
        if (std::optional<LRESULT> result = handler(hWnd, nMsg, wParam, lParam))
        {
            return *result;
        }
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

HWND CreateTestWindow(const char* pszName, DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nId,
                      DWORD dwExStyle, LPCWSTR lpszClass)
{
    HWND hWnd = CreateWindowExW(dwExStyle, lpszClass, u"", dwStyle, x, y, cx, cy, hParent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
    if (hWnd)
    {
        CMessageLog::Get().Name(hWnd, pszName);
    }
    return hWnd;
}

void CUserTest::SetUp()
{
    SetMessageHandler(nullptr);
    CMessageLog::Get().Ignore({});
    CMessageLog::Get().m_bRecording = true;
    CMessageLog::Get().Clear();
}

void CUserTest::TearDown()
{
    SetMessageHandler(nullptr);
    CMessageLog::Get().m_bRecording = false;
    for (HWND hTop = GetTopWindow(nullptr); hTop; hTop = GetTopWindow(nullptr))
    {
        DestroyWindow(hTop);
    }
    OrvelleTestProcessEvents();
    CMessageLog::Get().m_bRecording = true;
    CMessageLog::Get().Clear();
}
