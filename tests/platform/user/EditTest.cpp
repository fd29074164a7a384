// The "Edit" control against what Windows does: the notifications of typing against WM_SETTEXT and
// EM_REPLACESEL, the limit, ES_NUMBER, case, the box's width, the selection, the clipboard keys, password
// masking, the cue banner, the parent's colours and what assistive technology reads.
#include "tests/platform/user/ControlTestSupport.h"

namespace
{
constexpr int kId = 21;

class UserEdit : public CControlTest
{
protected:
    HWND Edit(DWORD dwStyle, LPCWSTR lpszText = u"", int cx = 200, int nId = kId, int y = 10)
    {
        return Control("edit", u"Edit", lpszText, dwStyle, 10, y, cx, 22, nId, WS_EX_CLIENTEDGE);
    }

    // Focus in the edit, then an empty log.
    void Focus(HWND hEdit)
    {
        SetFocus(hEdit);
        Settle();
    }

    static std::vector<DWORD> Pixels(HWND hWnd)
    {
        std::vector<DWORD> pixels;
        SIZE size{};
        EXPECT_TRUE(OrvelleTestGrabWindowPixels(hWnd, pixels, size));
        return pixels;
    }
};

TEST_F(UserEdit, TypingNotifiesEveryCharacterAndWmSetTextOnce)
{
    HWND hEdit = Edit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(hEdit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    Focus(hEdit);
    ASSERT_TRUE(OrvelleTestType(u"ab"));
    const ExpectedMessage kTyped[] = {
        Notification("parent", kId, EN_UPDATE), Notification("parent", kId, EN_CHANGE),
        Notification("parent", kId, EN_UPDATE), Notification("parent", kId, EN_CHANGE),
    };
    ExpectSequence(kTyped, "typing two characters");
    EXPECT_EQ(TextOf(hEdit), u"ab");
    EXPECT_TRUE(SendMessageW(hEdit, EM_GETMODIFY, 0, 0));

    // Backspace and Delete are changes too.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestKey(VK_BACK));
    ASSERT_TRUE(OrvelleTestKey(VK_HOME));
    ASSERT_TRUE(OrvelleTestKey(VK_DELETE));
    EXPECT_EQ(TextOf(hEdit), u"");
    EXPECT_EQ(NotificationsFrom(hEdit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));

    CMessageLog::Get().Clear();
    SetWindowTextW(hEdit, u"programmatic");
    const ExpectedMessage kSetText[] = {
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(kId, EN_UPDATE), reinterpret_cast<LPARAM>(hEdit)},
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(kId, EN_CHANGE), reinterpret_cast<LPARAM>(hEdit)},
    };
    ExpectSequence(kSetText, "WM_SETTEXT");
    EXPECT_FALSE(SendMessageW(hEdit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(SendMessageW(hEdit, EM_GETSEL, 0, 0), MAKELRESULT(0, 0));
}

TEST_F(UserEdit, TheLimitStopsTypingAndEmReplaceSelButNotWmSetText)
{
    HWND hEdit = Edit(ES_AUTOHSCROLL);
    EXPECT_EQ(SendMessageW(hEdit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessageW(hEdit, EM_LIMITTEXT, 3, 0);
    Focus(hEdit);
    ASSERT_TRUE(OrvelleTestType(u"abcd"));
    EXPECT_EQ(TextOf(hEdit), u"abc");
    EXPECT_EQ(NotificationsFrom(hEdit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                                          EN_CHANGE, EN_MAXTEXT}));

    SetWindowTextW(hEdit, u"");
    CMessageLog::Get().Clear();
    SendMessageW(hEdit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"12345"));
    EXPECT_EQ(TextOf(hEdit), u"123");
    EXPECT_EQ(NotificationsFrom(hEdit), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));

    CMessageLog::Get().Clear();
    SetWindowTextW(hEdit, u"longer than three");
    EXPECT_EQ(TextOf(hEdit), u"longer than three");
    EXPECT_EQ(NotificationsFrom(hEdit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    // 0 lifts the limit.
    SendMessageW(hEdit, EM_SETLIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(hEdit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(UserEdit, StylesDecideWhichCharactersGoIn)
{
    struct Case
    {
        const char* pszName;
        DWORD dwStyle;
        const char16_t* pszTyped;
        const char16_t* pszText;
        size_t nChanges;
    };
    static const Case kCases[] = {
        {"digits only", ES_AUTOHSCROLL | ES_NUMBER, u"1a2-", u"12", 2},
        {"upper case", ES_AUTOHSCROLL | ES_UPPERCASE, u"aB1", u"AB1", 3},
        {"lower case", ES_AUTOHSCROLL | ES_LOWERCASE, u"aB1", u"ab1", 3},
        {"read-only", ES_AUTOHSCROLL | ES_READONLY, u"ab", u"", 0},
    };
    for (const Case& c : kCases)
    {
        HWND hEdit = Edit(c.dwStyle);
        Focus(hEdit);
        ASSERT_TRUE(OrvelleTestType(c.pszTyped));
        EXPECT_EQ(TextOf(hEdit), c.pszText) << c.pszName;
        size_t nChanges = 0;
        for (WORD nCode : NotificationsFrom(hEdit))
        {
            nChanges += nCode == EN_CHANGE;
        }
        EXPECT_EQ(nChanges, c.nChanges) << c.pszName;
        DestroyWindow(hEdit);
    }
}

TEST_F(UserEdit, WithoutAutoHScrollTheTextStopsAtTheBoxsWidth)
{
    HWND hNarrow = Edit(0, u"", 40);
    Focus(hNarrow);
    ASSERT_TRUE(OrvelleTestType(u"wwwwwwwwwwwwwwwwwwww"));
    std::u16string text = TextOf(hNarrow);
    EXPECT_GT(text.size(), 0u);
    EXPECT_LT(text.size(), 20u);
    EXPECT_EQ(NotificationsFrom(hNarrow).back(), EN_MAXTEXT);

    HWND hScrolling = Edit(ES_AUTOHSCROLL, u"", 40, kId + 1, 50);
    Focus(hScrolling);
    ASSERT_TRUE(OrvelleTestType(u"wwwwwwwwwwwwwwwwwwww"));
    EXPECT_EQ(TextOf(hScrolling).size(), 20u);
}

TEST_F(UserEdit, SelectionMessagesAsWindowsReadsThem)
{
    HWND hEdit = Edit(ES_AUTOHSCROLL, u"abcdef");
    struct Case
    {
        int nStart;
        int nEnd;
        WORD nExpectStart;
        WORD nExpectEnd;
    };
    static const Case kCases[] = {
        {0, -1, 0, 6},  // everything
        {2, 4, 2, 4},   {4, 2, 2, 4}, // reversed: the same selection
        {3, 100, 3, 6}, // clipped to the text
        {5, 5, 5, 5},   // the caret alone
        {-1, 0, 5, 5},  // -1: no selection, the caret stays
    };
    Focus(hEdit);
    for (const Case& c : kCases)
    {
        SendMessageW(hEdit, EM_SETSEL, static_cast<WPARAM>(c.nStart), c.nEnd);
        DWORD dwStart = 99;
        DWORD dwEnd = 99;
        LRESULT nSel = SendMessageW(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        EXPECT_EQ(nSel, MAKELRESULT(c.nExpectStart, c.nExpectEnd)) << c.nStart << "," << c.nEnd;
        EXPECT_EQ(dwStart, c.nExpectStart);
        EXPECT_EQ(dwEnd, c.nExpectEnd);
    }
    // The selection outlives the focus, and typing replaces it.
    SendMessageW(hEdit, EM_SETSEL, 1, 3);
    SetFocus(m_hParent);
    EXPECT_EQ(SendMessageW(hEdit, EM_GETSEL, 0, 0), MAKELRESULT(1, 3));
    SetFocus(hEdit);
    ASSERT_TRUE(OrvelleTestType(u"X"));
    EXPECT_EQ(TextOf(hEdit), u"aXdef");
    // EM_REPLACESEL replaces the selection too.
    SendMessageW(hEdit, EM_SETSEL, 0, 1);
    SendMessageW(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"yy"));
    EXPECT_EQ(TextOf(hEdit), u"yyXdef");
}

TEST_F(UserEdit, ClipboardKeysCutCopyAndPasteWithinTheLimit)
{
    HWND hSource = Edit(ES_AUTOHSCROLL, u"hello world");
    HWND hTarget = Edit(ES_AUTOHSCROLL, u"", 200, kId + 1, 50);
    SendMessageW(hTarget, EM_LIMITTEXT, 8, 0);
    Focus(hSource);
    SendMessageW(hSource, EM_SETSEL, 0, 5);
    ASSERT_TRUE(OrvelleTestKey('C', ORVELLE_TEST_CONTROL));
    Focus(hTarget);
    ASSERT_TRUE(OrvelleTestKey('V', ORVELLE_TEST_CONTROL));
    ASSERT_TRUE(OrvelleTestKey('V', ORVELLE_TEST_CONTROL));
    EXPECT_EQ(TextOf(hTarget), u"hellohel");
    EXPECT_EQ(NotificationsFrom(hTarget), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    EXPECT_TRUE(SendMessageW(hTarget, EM_GETMODIFY, 0, 0));
    // Ctrl+A selects everything; Ctrl+X takes it away.
    ASSERT_TRUE(OrvelleTestKey('A', ORVELLE_TEST_CONTROL));
    ASSERT_TRUE(OrvelleTestKey('X', ORVELLE_TEST_CONTROL));
    EXPECT_EQ(TextOf(hTarget), u"");
    SendMessageW(hTarget, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(hTarget), u"hellohel");
}

TEST_F(UserEdit, PasswordsAreMaskedAndNeverCopied)
{
    HWND hPassword = Edit(ES_AUTOHSCROLL | ES_PASSWORD, u"secret", 200, kId, 10);
    HWND hPlain = Edit(ES_AUTOHSCROLL, u"secret", 200, kId + 1, 50);
    Settle();
    EXPECT_EQ(SendMessageW(hPassword, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    EXPECT_EQ(TextOf(hPassword), u"secret");
    EXPECT_NE(Pixels(hPassword), Pixels(hPlain));
    EXPECT_NE(AccessibleOf(hPassword).strValue, u"secret");

    std::vector<DWORD> circles = Pixels(hPassword);
    SendMessageW(hPassword, EM_SETPASSWORDCHAR, '*', 0);
    OrvelleTestProcessEvents();
    EXPECT_NE(Pixels(hPassword), circles);
    EXPECT_EQ(SendMessageW(hPassword, EM_GETPASSWORDCHAR, 0, 0), '*');

    SetWindowTextW(hPlain, u"unchanged");
    Focus(hPassword);
    SendMessageW(hPassword, EM_SETSEL, 0, -1);
    SendMessageW(hPassword, WM_COPY, 0, 0);
    Focus(hPlain);
    SendMessageW(hPlain, EM_SETSEL, 0, -1);
    SendMessageW(hPlain, WM_PASTE, 0, 0);
    EXPECT_NE(TextOf(hPlain), u"secret");

    // Without a password character the text shows.
    SendMessageW(hPassword, EM_SETPASSWORDCHAR, 0, 0);
    SetWindowTextW(hPlain, u"secret");
    SetFocus(m_hParent);
    OrvelleTestProcessEvents();
    EXPECT_FALSE(GetWindowLongW(hPassword, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(Pixels(hPassword), Pixels(hPlain));
}

TEST_F(UserEdit, TheCueBannerShowsWhileEmptyAndUnfocused)
{
    HWND hCue = Edit(ES_AUTOHSCROLL, u"", 200, kId, 10);
    HWND hBare = Edit(ES_AUTOHSCROLL, u"", 200, kId + 1, 50);
    WCHAR szCue[16] = u"x";
    EXPECT_FALSE(SendMessageW(hCue, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(szCue), 16));
    EXPECT_TRUE(SendMessageW(hCue, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(u"YYYY-MM-DD")));
    EXPECT_TRUE(SendMessageW(hCue, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(szCue), 5));
    EXPECT_EQ(std::u16string(szCue), u"YYYY");
    Settle();
    EXPECT_NE(Pixels(hCue), Pixels(hBare));
    // Focused: hidden.
    SetFocus(hCue);
    SetFocus(hBare);
    SetFocus(hCue);
    OrvelleTestProcessEvents();
    std::vector<DWORD> focusedCue = Pixels(hCue);
    SetFocus(hBare);
    OrvelleTestProcessEvents();
    std::vector<DWORD> focusedBare = Pixels(hBare);
    EXPECT_EQ(focusedCue, focusedBare);
    // With fShowWhenFocused it stays while focused, until there is text.
    SendMessageW(hCue, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(u"YYYY-MM-DD"));
    SetFocus(hCue);
    OrvelleTestProcessEvents();
    EXPECT_NE(Pixels(hCue), focusedBare);
    ASSERT_TRUE(OrvelleTestType(u"2"));
    SendMessageW(hBare, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"2"));
    SetFocus(hBare);
    SendMessageW(hBare, EM_SETSEL, 1, 1);
    SetFocus(hCue);
    SendMessageW(hCue, EM_SETSEL, 1, 1);
    OrvelleTestProcessEvents();
    std::vector<DWORD> typed = Pixels(hCue);
    SetFocus(hBare);
    OrvelleTestProcessEvents();
    EXPECT_EQ(typed, Pixels(hBare));
}

TEST_F(UserEdit, ColoursComeFromWmCtlColorEditOrStaticWhenReadOnly)
{
    HBRUSH hRed = CreateSolidBrush(RGB(250, 0, 0));
    HBRUSH hGreen = CreateSolidBrush(RGB(0, 250, 0));
    SetMessageHandler([&](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (nMsg == WM_CTLCOLOREDIT)
        {
            return reinterpret_cast<LRESULT>(hRed);
        }
        if (nMsg == WM_CTLCOLORSTATIC)
        {
            return reinterpret_cast<LRESULT>(hGreen);
        }
        return std::nullopt;
    });
    HWND hEdit = Edit(ES_AUTOHSCROLL, u"", 200, kId, 10);
    Settle();
    auto centre = [&] {
        std::vector<DWORD> pixels;
        SIZE size{};
        EXPECT_TRUE(OrvelleTestGrabWindowPixels(hEdit, pixels, size));
        return pixels[static_cast<size_t>(size.cy / 2 * size.cx + size.cx - 20)];
    };
    EXPECT_EQ(centre(), 0xFA0000u);
    EXPECT_TRUE(SendMessageW(hEdit, EM_SETREADONLY, TRUE, 0));
    EXPECT_TRUE(GetWindowLongW(hEdit, GWL_STYLE) & ES_READONLY);
    OrvelleTestProcessEvents();
    OrvelleTestProcessEvents();
    EXPECT_EQ(centre(), 0x00FA00u);
    SetMessageHandler(nullptr);
    DeleteObject(hRed);
    DeleteObject(hGreen);
}

TEST_F(UserEdit, FocusNotificationsAndWhatAssistiveTechnologyReads)
{
    HWND hLabel = Control("label", u"Static", u"&Name:", SS_LEFT, 10, 10, 60, 20, -1);
    HWND hEdit = Edit(ES_AUTOHSCROLL, u"Ada", 200, kId, 40);
    OrvelleTestSetLabelFor(hLabel, hEdit);
    Settle();
    SetFocus(hEdit);
    SetFocus(m_hParent);
    EXPECT_EQ(NotificationsFrom(hEdit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    AccessibleInfo info = AccessibleOf(hEdit);
    EXPECT_EQ(info.strRole, "EditableText");
    EXPECT_EQ(info.strName, u"Name:");
    EXPECT_EQ(info.strLabel, u"Name:");
    EXPECT_EQ(info.strValue, u"Ada");
}
} // namespace
