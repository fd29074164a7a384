// Window classes, the window's data (styles, IDs, user data, window bytes, the procedure and subclassing),
// its text, and the window tree.
#include "tests/platform/user/UserTestSupport.h"

#include <string>
#include <vector>

namespace
{
class UserWindowData : public CUserTest
{
};

LRESULT CALLBACK PlainProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

// A procedure that keeps WM_NCCREATE from DefWindowProcW, so the window gets no text from CreateWindowExW.
LRESULT CALLBACK NoNcCreateProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return nMsg == WM_NCCREATE ? TRUE : DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

std::vector<std::string> s_subclassCalls;

LRESULT CALLBACK OuterSubclass(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK InnerSubclass(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
WNDPROC s_pfnBeforeInner = nullptr;
WNDPROC s_pfnBeforeOuter = nullptr;

LRESULT CALLBACK InnerSubclass(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    s_subclassCalls.push_back("inner " + std::string(MessageName(nMsg)));
    return CallWindowProcW(s_pfnBeforeInner, hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK OuterSubclass(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    s_subclassCalls.push_back("outer " + std::string(MessageName(nMsg)));
    if (nMsg == WM_USER + 1)
    {
        return 11; // swallowed: the window's own procedure never sees it
    }
    return CallWindowProcW(s_pfnBeforeOuter, hWnd, nMsg, wParam, lParam);
}

TEST_F(UserWindowData, ClassesAreRegisteredOnceFoundIgnoringCaseAndRefusedWhileWindowsUseThem)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW;
    wc.lpfnWndProc = PlainProc;
    wc.cbClsExtra = 8;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = u"OrvelleDataClass";
    ATOM atom = RegisterClassExW(&wc);
    ASSERT_GE(atom, 0xC000);
    SetLastError(0);
    EXPECT_EQ(RegisterClassExW(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    EXPECT_EQ(GetClassInfoExW(nullptr, u"orvelledataCLASS", &info), atom);
    EXPECT_EQ(info.lpfnWndProc, PlainProc);
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW));
    EXPECT_EQ(info.cbClsExtra, 8);
    EXPECT_TRUE(GetClassInfoExW(nullptr, u"STATIC", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS | CS_PARENTDC));
    SetLastError(0);
    EXPECT_FALSE(GetClassInfoExW(nullptr, u"NoSuchClass", &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    SetLastError(0);
    EXPECT_EQ(
        CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    HWND hWnd = CreateWindowExW(0, MAKEINTATOM(atom), u"by atom", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    WCHAR szName[64];
    EXPECT_EQ(GetClassNameW(hWnd, szName, 64), 16);
    EXPECT_EQ(std::u16string(szName), u"OrvelleDataClass");
    EXPECT_EQ(GetClassNameW(hWnd, szName, 4), 3);
    EXPECT_EQ(std::u16string(szName), u"Orv");
    EXPECT_EQ(GetClassLongPtrW(hWnd, GCW_ATOM), atom);
    EXPECT_EQ(GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_3DFACE + 1));
    EXPECT_EQ(SetClassLongPtrW(hWnd, 0, 1234), 0u);
    EXPECT_EQ(GetClassLongPtrW(hWnd, 0), 1234u);
    SetLastError(0);
    EXPECT_EQ(GetClassLongPtrW(hWnd, 4), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));

    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(u"OrvelleDataClass", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClassW(u"OrvelleDataClass", nullptr));
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassW(u"OrvelleDataClass", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(UserWindowData, StyleChangesAreAnnouncedAndTheHandlerMayAmendThem)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    STYLESTRUCT changing{};
    STYLESTRUCT changed{};
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
        {
            auto* pStyle = reinterpret_cast<STYLESTRUCT*>(lParam);
            if (nMsg == WM_STYLECHANGING && wParam == static_cast<WPARAM>(GWL_STYLE))
            {
                changing = *pStyle;
                pStyle->styleNew |= WS_CLIPCHILDREN;
            }
            if (nMsg == WM_STYLECHANGED && wParam == static_cast<WPARAM>(GWL_STYLE))
            {
                changed = *pStyle;
            }
            return std::nullopt;
        });
    LONG_PTR nOld = GetWindowLongPtrW(hWnd, GWL_STYLE);
    EXPECT_EQ(nOld, static_cast<LONG_PTR>(WS_POPUP | WS_CLIPSIBLINGS));
    EXPECT_EQ(SetWindowLongPtrW(hWnd, GWL_STYLE, nOld | WS_BORDER), nOld);
    EXPECT_EQ(changing.styleOld, static_cast<DWORD>(nOld));
    EXPECT_EQ(changing.styleNew, static_cast<DWORD>(nOld | WS_BORDER));
    EXPECT_EQ(changed.styleNew, static_cast<DWORD>(nOld | WS_BORDER | WS_CLIPCHILDREN));
    EXPECT_EQ(GetWindowLongPtrW(hWnd, GWL_STYLE), nOld | WS_BORDER | WS_CLIPCHILDREN);
    // WS_DISABLED set this way disables the window as EnableWindow would, without WM_ENABLE.
    SetWindowLongPtrW(hWnd, GWL_STYLE, GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(hWnd));
    EXPECT_TRUE(CMessageLog::Get().Only(WM_ENABLE).empty());
    static const ExpectedMessage kExStyle[] = {
        {"w", WM_STYLECHANGING, kWParam, static_cast<WPARAM>(GWL_EXSTYLE)},
        {"w", WM_STYLECHANGED, kWParam, static_cast<WPARAM>(GWL_EXSTYLE)},
    };
    CMessageLog::Get().Clear();
    SetWindowLongPtrW(hWnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    ExpectSequence(kExStyle, "SetWindowLongPtrW(GWL_EXSTYLE)");
}

TEST_F(UserWindowData, TheWindowsValuesAndBytesAreKeptAndBadIndexesRefused)
{
    HWND hOwner = CreateTestWindow("owner", WS_POPUP, 0, 0, 10, 10);
    HWND hChild = CreateTestWindow("child", WS_CHILD, 0, 0, 10, 10, hOwner, 42);
    HWND hPopup = CreateTestWindow("popup", WS_POPUP, 0, 0, 10, 10, hChild);
    EXPECT_EQ(GetWindowLongPtrW(hChild, GWLP_ID), 42);
    EXPECT_EQ(GetDlgCtrlID(hChild), 42);
    EXPECT_EQ(SetWindowLongPtrW(hChild, GWLP_ID, 43), 42);
    EXPECT_EQ(GetDlgItem(hOwner, 43), hChild);
    EXPECT_EQ(SetWindowLongPtrW(hChild, GWLP_USERDATA, 0x5150), 0);
    EXPECT_EQ(GetWindowLongPtrW(hChild, GWLP_USERDATA), 0x5150);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hChild, GWLP_WNDPROC)), TestWindowProc);
    // A top-level window's "parent" value is its owner: the top-level window of the parent it was given.
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrW(hChild, GWLP_HWNDPARENT)), hOwner);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrW(hPopup, GWLP_HWNDPARENT)), hOwner);
    EXPECT_EQ(GetWindow(hPopup, GW_OWNER), hOwner);
    EXPECT_EQ(GetParent(hPopup), hOwner);
    HWND hOther = CreateTestWindow("other", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(reinterpret_cast<HWND>(
                  SetWindowLongPtrW(hPopup, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hOther))),
              hOwner);
    EXPECT_EQ(GetWindow(hPopup, GW_OWNER), hOther);

    // The class gives its windows 16 bytes.
    static const struct
    {
        int nIndex;
        bool bLongPtr;
        bool bValid;
    } kBytes[] = {
        {0, true, true},    {8, true, true},    {9, true, false},    {12, false, true},
        {13, false, false}, {16, false, false}, {-100, true, false}, {-100, false, false},
    };
    for (const auto& c : kBytes)
    {
        SetLastError(0);
        if (c.bLongPtr)
        {
            SetWindowLongPtrW(hChild, c.nIndex, 0x1122334455667788LL);
            EXPECT_EQ(GetWindowLongPtrW(hChild, c.nIndex), c.bValid ? 0x1122334455667788LL : 0) << c.nIndex;
        }
        else
        {
            SetWindowLongW(hChild, c.nIndex, 0x778899);
            EXPECT_EQ(GetWindowLongW(hChild, c.nIndex), c.bValid ? 0x778899 : 0) << c.nIndex;
        }
        EXPECT_EQ(GetLastError(), c.bValid ? 0u : static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.nIndex;
    }
}

TEST_F(UserWindowData, SubclassesSeeMessagesFirstAndChainToTheProcedureBefore)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    s_subclassCalls.clear();
    s_pfnBeforeInner = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InnerSubclass)));
    s_pfnBeforeOuter = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterSubclass)));
    EXPECT_EQ(s_pfnBeforeInner, TestWindowProc);
    EXPECT_EQ(s_pfnBeforeOuter, InnerSubclass);
    CMessageLog::Get().Clear();
    SendMessageW(hWnd, WM_USER, 0, 0);
    EXPECT_EQ(SendMessageW(hWnd, WM_USER + 1, 0, 0), 11);
    EXPECT_EQ(s_subclassCalls, (std::vector<std::string>{"outer WM_USER", "inner WM_USER", "outer 0x401"}));
    static const ExpectedMessage kOwn[] = {{"w", WM_USER}};
    ExpectSequence(kOwn, "the window's own procedure behind two subclasses");
    // The subclass removed (as Windows code does it, newest first) leaves the window as it was.
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnBeforeOuter));
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_pfnBeforeInner));
    s_subclassCalls.clear();
    SendMessageW(hWnd, WM_USER, 0, 0);
    EXPECT_TRUE(s_subclassCalls.empty());
}

TEST_F(UserWindowData, TextsGoThroughTheirMessagesAndAreTruncatedToTheBuffer)
{
    HWND hWnd = CreateWindowExW(0, kTestClass, u"Caption", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    CMessageLog::Get().Name(hWnd, "w");
    WCHAR szText[16];
    EXPECT_EQ(GetWindowTextW(hWnd, szText, 16), 7);
    EXPECT_EQ(std::u16string(szText), u"Caption");
    EXPECT_EQ(GetWindowTextLengthW(hWnd), 7);
    EXPECT_EQ(GetWindowTextW(hWnd, szText, 4), 3);
    EXPECT_EQ(std::u16string(szText), u"Cap");
    EXPECT_EQ(GetWindowTextW(hWnd, szText, 0), 0);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(SetWindowTextW(hWnd, u"New text"));
    EXPECT_TRUE(SetWindowTextW(hWnd, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(hWnd), 0);
    static const ExpectedMessage kMessages[] = {
        {"w", WM_SETTEXT},
        {"w", WM_SETTEXT, kLParam, 0, 0},
        {"w", WM_GETTEXTLENGTH},
    };
    ExpectSequence(kMessages, "SetWindowTextW and GetWindowTextLengthW");
    // A window that answers WM_GETTEXT itself is read through it.
    SetMessageHandler(
        [](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_GETTEXT)
            {
                auto* psz = reinterpret_cast<WCHAR*>(lParam);
                psz[0] = u'Z';
                psz[1] = 0;
                return 1;
            }
            return std::nullopt;
        });
    EXPECT_EQ(GetWindowTextW(hWnd, szText, 16), 1);
    EXPECT_EQ(std::u16string(szText), u"Z");

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = NoNcCreateProc;
    wc.lpszClassName = u"OrvelleNoNcCreate";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    HWND hBare = CreateWindowExW(0, u"OrvelleNoNcCreate", u"Lost", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(GetWindowTextLengthW(hBare), 0);
    DestroyWindow(hBare);
    UnregisterClassW(u"OrvelleNoNcCreate", nullptr);
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    auto* pNames = reinterpret_cast<std::vector<std::string>*>(lParam);
    pNames->push_back(CMessageLog::Get().NameOf(hWnd));
    return pNames->size() < 4;
}

TEST_F(UserWindowData, TheTreeIsInCreationOrderAndAnsweredByEveryTreeFunction)
{
    HWND hMain = CreateTestWindow("main", WS_POPUP, 0, 0, 100, 100);
    HWND hA = CreateTestWindow("a", WS_CHILD, 0, 0, 10, 10, hMain, 1);
    HWND hA1 = CreateTestWindow("a1", WS_CHILD, 0, 0, 5, 5, hA, 11);
    HWND hB = CreateTestWindow("b", WS_CHILD, 0, 0, 10, 10, hMain, 2);
    HWND hC = CreateTestWindow("c", WS_CHILD, 0, 0, 10, 10, hMain, 3);
    HWND hOwned = CreateTestWindow("owned", WS_POPUP, 0, 0, 10, 10, hB);
    HWND hDesktop = GetDesktopWindow();

    static const struct
    {
        const char* pszCall;
        HWND hResult;
        HWND hExpected;
    } kCases[] = {
        {"GW_CHILD", GetWindow(hMain, GW_CHILD), hA},
        {"GW_HWNDNEXT", GetWindow(hA, GW_HWNDNEXT), hB},
        {"GW_HWNDNEXT of the last", GetWindow(hC, GW_HWNDNEXT), nullptr},
        {"GW_HWNDPREV", GetWindow(hC, GW_HWNDPREV), hB},
        {"GW_HWNDFIRST", GetWindow(hC, GW_HWNDFIRST), hA},
        {"GW_HWNDLAST", GetWindow(hA, GW_HWNDLAST), hC},
        {"GW_OWNER of a child", GetWindow(hA, GW_OWNER), nullptr},
        {"GW_OWNER", GetWindow(hOwned, GW_OWNER), hMain},
        {"GetParent", GetParent(hA1), hA},
        {"GetParent of a top-level window without WS_POPUP owner", GetParent(hMain), nullptr},
        {"GA_PARENT", GetAncestor(hA1, GA_PARENT), hA},
        {"GA_PARENT of a top-level window", GetAncestor(hMain, GA_PARENT), hDesktop},
        {"GA_ROOT", GetAncestor(hA1, GA_ROOT), hMain},
        {"GA_ROOTOWNER", GetAncestor(hOwned, GA_ROOTOWNER), hMain},
        {"GetDlgItem", GetDlgItem(hMain, 2), hB},
        {"GetDlgItem of a grandchild", GetDlgItem(hMain, 11), nullptr},
        {"GetTopWindow", GetTopWindow(hMain), hA},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(c.hResult, c.hExpected) << c.pszCall;
    }
    EXPECT_TRUE(IsChild(hMain, hA1));
    EXPECT_FALSE(IsChild(hA, hB));
    EXPECT_FALSE(IsChild(hMain, hOwned));
    SetLastError(0);
    EXPECT_EQ(GetDlgItem(hMain, 99), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));

    std::vector<std::string> names;
    EnumChildWindows(hMain, CollectWindow, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b", "c"}));
    // The callback stops the enumeration after the fourth window.
    names.assign(1, "x");
    EnumChildWindows(hMain, CollectWindow, reinterpret_cast<LPARAM>(&names));
    EXPECT_EQ(names.size(), 4u);

    // The Z order moves with SetWindowPos.
    SetWindowPos(hA, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(hMain, GW_CHILD), hB);
    EXPECT_EQ(GetWindow(hMain, GW_CHILD) ? GetWindow(hC, GW_HWNDNEXT) : nullptr, hA);
    SetWindowPos(hA, hB, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(hB, GW_HWNDNEXT), hA);
}
} // namespace
