// The dialog manager's keys, pressed through the test driver in a running dialog box: Tab and Shift+Tab,
// the arrow keys in a group, Enter with and without a default button, Escape and the close box, mnemonics.
// The expected messages are what Windows sends (its documentation and Wine's dialog tests).
#include "tests/platform/user/DialogTestSupport.h"
#include "tests/platform/user/UserTestIds.h"

namespace
{
class UserDialogKeys : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        NameDialogControls({{IDC_NAME, "name"},
                            {IDC_KIND, "kind"},
                            {IDC_LEFT, "left"},
                            {IDC_MIDDLE, "middle"},
                            {IDC_RIGHT, "right"},
                            {IDC_EXTRA, "extra"},
                            {IDC_APPLY, "apply"},
                            {IDOK, "ok"},
                            {IDCANCEL, "cancel"},
                            {IDC_PAGE_EDIT, "page edit"},
                            {IDC_PAGE_CHECK, "page check"}});
        // The dialog procedure keeps the box open on every command, so that the keys' commands can be seen.
        SetDialogHandler(
            [](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
            {
                if (nMsg == WM_INITDIALOG || nMsg == WM_COMMAND)
                {
                    return TRUE;
                }
                return std::nullopt;
            });
    }

    // Only what the dialog manager does about a key: focus, default button, selection and commands.
    static void LogDialogManagerOnly()
    {
        CMessageLog::Get().Ignore(
            {WM_GETDLGCODE,    WM_NCHITTEST,    WM_SETCURSOR,   WM_MOUSEMOVE,         WM_PAINT,
             WM_ERASEBKGND,    WM_NCPAINT,      WM_CTLCOLORDLG, WM_GETTEXT,           WM_GETTEXTLENGTH,
             WM_STYLECHANGING, WM_STYLECHANGED, WM_SYSKEYDOWN,  WM_SYSKEYUP,          WM_KEYUP,
             WM_NCACTIVATE,    WM_ACTIVATE,     WM_ACTIVATEAPP, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
             WM_NULL});
        CMessageLog::Get().Clear();
    }
};

// Which of the three push buttons shows as the default one (BS_DEFPUSHBUTTON).
std::string DefaultLook(HWND hDlg)
{
    std::string strDefault;
    for (int nId : {IDC_APPLY, IDOK, IDCANCEL})
    {
        if ((GetWindowLongW(GetDlgItem(hDlg, nId), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
        {
            strDefault += (strDefault.empty() ? "" : "+") + CMessageLog::Get().NameOf(GetDlgItem(hDlg, nId));
        }
    }
    return strDefault;
}

struct KeyStep
{
    UINT nKey;
    UINT fModifiers;
    const char* pszFocus;       // where the focus is afterwards
    const char* pszDefaultLook; // which push button shows as the default afterwards
};

void RunSteps(HWND hDlg, const KeyStep* pSteps, size_t nSteps, const char* pszTable)
{
    for (size_t i = 0; i < nSteps; ++i)
    {
        const KeyStep& step = pSteps[i];
        ASSERT_TRUE(OrvelleTestKey(step.nKey, step.fModifiers)) << pszTable << " step " << i;
        EXPECT_EQ(NameOfFocus(), step.pszFocus) << pszTable << " step " << i;
        if (step.pszDefaultLook)
        {
            EXPECT_EQ(DefaultLook(hDlg), step.pszDefaultLook) << pszTable << " step " << i;
        }
    }
}

// Tab walks the WS_TABSTOP controls in template order and wraps; a radio group is one stop; the disabled
// radio button is skipped. The default look follows the focus among the push buttons and goes back to OK,
// the dialog's default button, when the focus leaves them.
TEST_F(UserDialogKeys, TabAndShiftTabWalkTheTabStopsAndTheDefaultLookFollows)
{
    static const KeyStep kSteps[] = {
        {VK_TAB, 0, "kind", "ok"},
        {VK_TAB, 0, "left", "ok"},
        {VK_TAB, 0, "apply", "apply"},
        {VK_TAB, 0, "ok", "ok"},
        {VK_TAB, 0, "cancel", "cancel"},
        {VK_TAB, 0, "name", "ok"},
        {VK_TAB, ORVELLE_TEST_SHIFT, "cancel", "cancel"},
        {VK_TAB, ORVELLE_TEST_SHIFT, "ok", "ok"},
        {VK_TAB, ORVELLE_TEST_SHIFT, "apply", "apply"},
        {VK_TAB, ORVELLE_TEST_SHIFT, "left", "ok"},
    };
    RunDialogBox(IDD_KEYS,
                 [](HWND hDlg)
                 {
                     EXPECT_EQ(NameOfFocus(), "name") << "TRUE from WM_INITDIALOG: the first tab stop";
                     RunSteps(hDlg, kSteps, std::size(kSteps), "Tab");
                 });
}

TEST_F(UserDialogKeys, ATabIntoAPushButtonSendsTheseMessages)
{
    RunDialogBox(IDD_KEYS,
                 [](HWND hDlg)
                 {
                     SetFocus(GetDlgItem(hDlg, IDC_LEFT));
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_TAB));
                     static const ExpectedMessage kTab[] = {
                         {"dialog", WM_NEXTDLGCTL, kWParam | kLParam, 0, 0},
                         {"ok", BM_SETSTYLE, kWParam | kLParam, BS_PUSHBUTTON, TRUE},
                         {"apply", BM_SETSTYLE, kWParam | kLParam, BS_DEFPUSHBUTTON, TRUE},
                         {"left", WM_KILLFOCUS},
                         {"apply", WM_SETFOCUS},
                     };
                     ExpectSequence(kTab, "Tab from a radio button to a push button");

                     SetFocus(GetDlgItem(hDlg, IDOK));
                     SetFocus(GetDlgItem(hDlg, IDCANCEL));
                     SendMessageW(GetDlgItem(hDlg, IDOK), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
                     SendMessageW(GetDlgItem(hDlg, IDC_APPLY), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_TAB));
                     static const ExpectedMessage kWrap[] = {
                         {"dialog", WM_NEXTDLGCTL, kWParam | kLParam, 0, 0},
                         {"name", EM_SETSEL, kWParam | kLParam, 0, -1},
                         {"cancel", WM_KILLFOCUS},
                         {"name", WM_SETFOCUS},
                     };
                     ExpectSequence(kWrap, "Tab from the last control to an edit field, around the end");
                 });
}

// The arrows move within the radio group (Left, Middle, the disabled Right, Extra; Apply starts the next
// group), wrapping at the group's ends; an edit field keeps its arrows.
TEST_F(UserDialogKeys, ArrowKeysMoveWithinTheGroupAndWrap)
{
    static const KeyStep kSteps[] = {
        {VK_DOWN, 0, "middle", nullptr}, {VK_DOWN, 0, "extra", nullptr}, {VK_DOWN, 0, "left", nullptr},
        {VK_UP, 0, "extra", nullptr},    {VK_RIGHT, 0, "left", nullptr}, {VK_LEFT, 0, "extra", nullptr},
        {VK_UP, 0, "middle", nullptr},
    };
    RunDialogBox(IDD_KEYS,
                 [](HWND hDlg)
                 {
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_DOWN));
                     EXPECT_EQ(NameOfFocus(), "name");
                     static const ExpectedMessage kEditArrow[] = {{"name", WM_KEYDOWN, kWParam, VK_DOWN}};
                     ExpectSequence(kEditArrow, "Down in an edit field that wants its arrows");

                     SetFocus(GetDlgItem(hDlg, IDC_LEFT));
                     RunSteps(hDlg, kSteps, std::size(kSteps), "arrows");
                 });
}

// Enter presses the focused push button, else the dialog's default button (DM_GETDEFID) if it is enabled;
// an ID without a control is still sent, with no window in lParam.
TEST_F(UserDialogKeys, EnterPressesTheFocusedPushButtonOrTheDefaultOne)
{
    static const struct
    {
        const char* pszName;
        int nFocus;
        int nSetDefId;   // 0: leave the template's
        int nDisabledId; // 0: none
        WPARAM wCommand; // 0: no command
        const char* pszFrom;
    } kCases[] = {
        {"edit field, OK the default", IDC_NAME, 0, 0, MAKEWPARAM(IDOK, BN_CLICKED), "ok"},
        {"focused push button", IDC_APPLY, 0, 0, MAKEWPARAM(IDC_APPLY, BN_CLICKED), "apply"},
        {"DM_SETDEFID to Cancel", IDC_NAME, IDCANCEL, 0, MAKEWPARAM(IDCANCEL, BN_CLICKED), "cancel"},
        {"the default button is disabled", IDC_NAME, 0, IDOK, 0, nullptr},
        {"a default ID without a control", IDC_NAME, 0x4321, 0, MAKEWPARAM(0x4321, BN_CLICKED), "(null)"},
    };
    for (const auto& c : kCases)
    {
        RunDialogBox(
            IDD_KEYS,
            [&](HWND hDlg)
            {
                if (c.nSetDefId)
                {
                    SendMessageW(hDlg, DM_SETDEFID, static_cast<WPARAM>(c.nSetDefId), 0);
                }
                if (c.nDisabledId)
                {
                    EnableWindow(GetDlgItem(hDlg, c.nDisabledId), FALSE);
                }
                SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, c.nFocus)), TRUE);
                LogDialogManagerOnly();
                ASSERT_TRUE(OrvelleTestKey(VK_RETURN)) << c.pszName;
                const std::vector<LoggedMessage> commands = CMessageLog::Get().Only(WM_COMMAND);
                if (!c.wCommand)
                {
                    EXPECT_TRUE(commands.empty()) << c.pszName << "\n" << CMessageLog::Get().Describe();
                    return;
                }
                ASSERT_EQ(commands.size(), 1u) << c.pszName << "\n" << CMessageLog::Get().Describe();
                EXPECT_EQ(commands[0].wParam, c.wCommand) << c.pszName;
                EXPECT_EQ(CMessageLog::Get().NameOf(reinterpret_cast<HWND>(commands[0].lParam)), c.pszFrom)
                    << c.pszName;
            });
    }
}

// Without a default push button (and without an OK button) DM_GETDEFID still answers IDOK, so Enter sends
// IDOK from no window, as Windows does.
TEST_F(UserDialogKeys, EnterWithoutADefaultButtonSendsIdOk)
{
    RunDialogBox(IDD_NO_DEFAULT,
                 [](HWND hDlg)
                 {
                     EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_RETURN));
                     static const ExpectedMessage kEnter[] = {
                         {"dialog", DM_GETDEFID},
                         {"dialog", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(IDOK, BN_CLICKED), 0},
                     };
                     ExpectSequence(kEnter, "Enter in a dialog without a default button");
                 });
}

// Escape and the close box (Alt+F4 here) are IDCANCEL, from the Cancel button; the close box does nothing
// while Cancel is disabled.
TEST_F(UserDialogKeys, EscapeAndTheCloseBoxAreIdCancel)
{
    RunDialogBox(IDD_KEYS,
                 [](HWND hDlg)
                 {
                     const LPARAM lCancel = reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL));
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_ESCAPE));
                     static const ExpectedMessage kEscape[] = {
                         {"dialog", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(IDCANCEL, BN_CLICKED), lCancel},
                     };
                     ExpectSequence(kEscape, "Escape");

                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_F4, ORVELLE_TEST_ALT));
                     const ExpectedMessage kClose[] = {
                         {"dialog", WM_SYSCOMMAND, kWParam, SC_CLOSE},
                         {"dialog", WM_CLOSE},
                         {"dialog", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(IDCANCEL, BN_CLICKED), lCancel},
                     };
                     ExpectSequence(kClose, "the close box");

                     EnableWindow(GetDlgItem(hDlg, IDCANCEL), FALSE);
                     LogDialogManagerOnly();
                     ASSERT_TRUE(OrvelleTestKey(VK_F4, ORVELLE_TEST_ALT));
                     EXPECT_TRUE(CMessageLog::Get().Only(WM_COMMAND).empty())
                         << CMessageLog::Get().Describe();
                 });
}

// A label's mnemonic moves the focus to the control after it; a push button's presses it without taking the
// focus; a radio button's takes the focus and presses it; a disabled control's does nothing. A plain letter
// works where the focused control takes no characters; in an edit field it is typed.
TEST_F(UserDialogKeys, MnemonicsMoveTheFocusOrPressTheButton)
{
    static const struct
    {
        const char* pszName;
        int nFocus;
        UINT nKey;
        UINT fModifiers;
        const char* pszFocusAfter;
        int nCommand; // 0: none
    } kCases[] = {
        {"Alt and a label's letter", IDC_NAME, 'K', ORVELLE_TEST_ALT, "kind", 0},
        {"Alt and a push button's letter", IDC_NAME, 'A', ORVELLE_TEST_ALT, "name", IDC_APPLY},
        {"Alt and a radio button's letter", IDC_NAME, 'M', ORVELLE_TEST_ALT, "middle", IDC_MIDDLE},
        {"a disabled button's letter", IDC_NAME, 'R', ORVELLE_TEST_ALT, "name", 0},
        {"a letter no control has", IDC_LEFT, 'Q', ORVELLE_TEST_ALT, "left", 0},
        {"a plain letter on a button", IDC_LEFT, 'X', 0, "extra", IDC_EXTRA},
        {"a plain letter in an edit field", IDC_NAME, 'K', 0, "name", 0},
        {"a label in a page inside the dialog", IDC_NAME, 'P', ORVELLE_TEST_ALT, "page edit", 0},
    };
    for (const auto& c : kCases)
    {
        SetDialogHandler(
            [](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
            {
                if (nMsg == WM_INITDIALOG && GetDlgItem(hDlg, IDC_NAME))
                {
                    CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_PAGE), hDlg, TestDialogProc, 0);
                    return TRUE;
                }
                return nMsg == WM_COMMAND || nMsg == WM_INITDIALOG ? std::optional<INT_PTR>(TRUE)
                                                                   : std::nullopt;
            });
        RunDialogBox(IDD_KEYS,
                     [&](HWND hDlg)
                     {
                         SetFocus(GetDlgItem(hDlg, c.nFocus));
                         LogDialogManagerOnly();
                         ASSERT_TRUE(OrvelleTestKey(c.nKey, c.fModifiers)) << c.pszName;
                         EXPECT_EQ(NameOfFocus(), c.pszFocusAfter) << c.pszName;
                         const std::vector<LoggedMessage> commands = CMessageLog::Get().Only(WM_COMMAND);
                         if (c.nCommand)
                         {
                             ASSERT_EQ(commands.size(), 1u) << c.pszName << "\n"
                                                            << CMessageLog::Get().Describe();
                             EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.nCommand, BN_CLICKED)) << c.pszName;
                         }
                         else
                         {
                             EXPECT_TRUE(commands.empty()) << c.pszName << "\n"
                                                           << CMessageLog::Get().Describe();
                         }
                         if (c.nKey == 'K' && c.fModifiers == 0)
                         {
                             EXPECT_EQ(CMessageLog::Get().Only(WM_CHAR).size(), 1u)
                                 << "the edit field gets the character";
                         }
                     });
    }
}

// A DS_CONTROL dialog inside the dialog (a property page) takes part in the tab order in its place: after
// the outer controls created before it.
TEST_F(UserDialogKeys, TabEntersAChildDialogWithDsControl)
{
    HWND hPage = nullptr;
    SetDialogHandler(
        [&](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            if (nMsg == WM_INITDIALOG && GetDlgItem(hDlg, IDC_NAME))
            {
                hPage = CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_PAGE), hDlg, TestDialogProc, 0);
                return TRUE;
            }
            return nMsg == WM_COMMAND || nMsg == WM_INITDIALOG ? std::optional<INT_PTR>(TRUE) : std::nullopt;
        });
    static const KeyStep kSteps[] = {
        {VK_TAB, 0, "page edit", "ok"},
        {VK_TAB, 0, "page check", nullptr},
        {VK_TAB, 0, "name", "ok"},
        {VK_TAB, ORVELLE_TEST_SHIFT, "page check", nullptr},
    };
    RunDialogBox(IDD_KEYS,
                 [&](HWND hDlg)
                 {
                     ASSERT_NE(hPage, nullptr);
                     EXPECT_TRUE(GetWindowLongW(hPage, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
                     EXPECT_FALSE(GetWindowLongW(hPage, GWL_STYLE) & WS_CAPTION);
                     SetFocus(GetDlgItem(hDlg, IDCANCEL));
                     RunSteps(hDlg, kSteps, std::size(kSteps), "Tab through the page");
                 });
}
} // namespace
