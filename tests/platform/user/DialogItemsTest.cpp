// The helpers for a dialog's controls, the dialog procedure's answers (DWLP_MSGRESULT), DM_SETDEFID and the
// initial list entries of a template.
#include "tests/platform/user/DialogTestSupport.h"
#include "tests/platform/user/UserTestIds.h"

#include "platform/win/ResourceTable.h"

namespace
{
class UserDialogItems : public CDialogTest
{
protected:
    HWND CreateKeys()
    {
        NameDialogControls({{IDC_APPLY, "apply"}, {IDOK, "ok"}, {IDCANCEL, "cancel"}});
        return CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_KEYS), nullptr, TestDialogProc, 0);
    }
};

TEST_F(UserDialogItems, GetDlgItemIntReadsAWholeNumberOrSaysItCannot)
{
    HWND hDlg = CreateKeys();
    ASSERT_NE(hDlg, nullptr);
    static const struct
    {
        const char16_t* pszText;
        BOOL bSigned;
        BOOL bTranslated;
        UINT nValue;
    } kCases[] = {
        {u"42", FALSE, TRUE, 42},         {u"  -17 ", TRUE, TRUE, static_cast<UINT>(-17)},
        {u"-17", FALSE, FALSE, 0},        {u"+5", TRUE, FALSE, 0},
        {u"12a", TRUE, FALSE, 0},         {u"", TRUE, FALSE, 0},
        {u"  ", TRUE, FALSE, 0},          {u"4294967295", FALSE, TRUE, 4294967295u},
        {u"4294967296", FALSE, FALSE, 0}, {u"2147483647", TRUE, TRUE, 2147483647u},
        {u"2147483648", TRUE, FALSE, 0},  {u"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const auto& c : kCases)
    {
        ASSERT_TRUE(SetDlgItemTextW(hDlg, IDC_NAME, c.pszText));
        BOOL bTranslated = -1;
        EXPECT_EQ(GetDlgItemInt(hDlg, IDC_NAME, &bTranslated, c.bSigned), c.nValue)
            << std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText));
        EXPECT_EQ(bTranslated, c.bTranslated)
            << std::string(c.pszText, c.pszText + std::char_traits<char16_t>::length(c.pszText));
    }
    WCHAR szText[16];
    ASSERT_TRUE(SetDlgItemInt(hDlg, IDC_NAME, static_cast<UINT>(-5), TRUE));
    GetDlgItemTextW(hDlg, IDC_NAME, szText, 16);
    EXPECT_EQ(std::u16string(szText), u"-5");
    ASSERT_TRUE(SetDlgItemInt(hDlg, IDC_NAME, static_cast<UINT>(-5), FALSE));
    GetDlgItemTextW(hDlg, IDC_NAME, szText, 16);
    EXPECT_EQ(std::u16string(szText), u"4294967291");
    EXPECT_EQ(GetDlgItemTextW(hDlg, IDC_NAME, szText, 4), 3u) << "the buffer's size holds the zero";
    EXPECT_EQ(std::u16string(szText), u"429");
    szText[0] = u'x';
    EXPECT_EQ(GetDlgItemTextW(hDlg, 4711, szText, 16), 0u);
    EXPECT_EQ(szText[0], 0) << "no such control: an empty text";
    BOOL bTranslated = TRUE;
    EXPECT_EQ(GetDlgItemInt(hDlg, 4711, &bTranslated, TRUE), 0u);
    EXPECT_FALSE(bTranslated);
}

TEST_F(UserDialogItems, ButtonsAreCheckedThroughTheirMessages)
{
    HWND hDlg = CreateKeys();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_TRUE(CheckDlgButton(hDlg, IDC_LEFT, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_LEFT), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(CheckRadioButton(hDlg, IDC_LEFT, IDC_MIDDLE, IDC_MIDDLE));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_LEFT), 0u);
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_MIDDLE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_EXTRA), 0u) << "outside the range";
    EXPECT_FALSE(CheckDlgButton(hDlg, 4711, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(hDlg, 4711), 0u);
}

// A procedure that handles a message answers through DWLP_MSGRESULT; for WM_CTLCOLOR* and a few others its
// return value is the answer. DWLP_USER is the procedure's own.
TEST_F(UserDialogItems, TheDialogProceduresAnswersGoBackAsWindowsDefines)
{
    HBRUSH hBrush = GetSysColorBrush(COLOR_WINDOW);
    SetDialogHandler(
        [&](HWND hDlg, UINT nMsg, WPARAM, LPARAM) -> std::optional<INT_PTR>
        {
            switch (nMsg)
            {
                case WM_INITDIALOG: return TRUE;
                case WM_USER + 10: SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 55); return TRUE;
                case WM_USER + 11: return 66; // handled, but the answer is DWLP_MSGRESULT's 0
                case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(hBrush);
                default: return std::nullopt;
            }
        });
    HWND hDlg = CreateKeys();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(SendMessageW(hDlg, WM_USER + 10, 0, 0), 55);
    EXPECT_EQ(SendMessageW(hDlg, WM_USER + 11, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hDlg, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(hBrush));
    SetWindowLongPtrW(hDlg, DWLP_USER, 0x1234);
    EXPECT_EQ(GetWindowLongPtrW(hDlg, DWLP_USER), 0x1234);
    EXPECT_EQ(DefDlgProcW(nullptr, WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// DM_SETDEFID moves the default look from the old default button to the new one; WM_NEXTDLGCTL moves the
// focus without changing the default ID.
TEST_F(UserDialogItems, DmSetDefIdMovesTheDefaultButton)
{
    HWND hDlg = CreateKeys();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID))
        << "from BS_DEFPUSHBUTTON";
    CMessageLog::Get().Ignore(
        {WM_GETDLGCODE, WM_STYLECHANGING, WM_STYLECHANGED, WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    CMessageLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hDlg, DM_SETDEFID, IDCANCEL, 0));
    static const ExpectedMessage kSetDefId[] = {
        {"dialog", DM_SETDEFID, kWParam, IDCANCEL},
        {"ok", BM_SETSTYLE, kWParam | kLParam, BS_PUSHBUTTON, TRUE},
        {"cancel", BM_SETSTYLE, kWParam | kLParam, BS_DEFPUSHBUTTON, TRUE},
    };
    ExpectSequence(kSetDefId, "DM_SETDEFID");
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
    SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, IDC_APPLY)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_APPLY));
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
}

// The template's DLGINIT entries go to its combo and list boxes in order, as the framework's dialogs load
// them (Windows-1252 text made wide). Stand-ins of the test program take the standard classes' names here.
TEST_F(UserDialogItems, InitialListEntriesGoToTheirControls)
{
    static std::vector<std::pair<UINT, std::u16string>> s_added;
    s_added.clear();
    const WNDPROC pfnList = [](HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT
    {
        if (nMsg == 0x0143 || nMsg == 0x0180) // CB_ADDSTRING, LB_ADDSTRING
        {
            s_added.emplace_back(nMsg, reinterpret_cast<LPCWSTR>(lParam));
            return static_cast<LRESULT>(s_added.size() - 1);
        }
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    };
    for (const WCHAR* pszClass : {u"ComboBox", u"ListBox"})
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = pfnList;
        wc.hInstance = TestModule();
        wc.lpszClassName = pszClass;
        ASSERT_TRUE(RegisterClassExW(&wc));
    }
    HWND hDlg = CreateDialogParamW(TestModule(), MAKEINTRESOURCEW(IDD_LISTS), nullptr, TestDialogProc, 0);
    ASSERT_NE(hDlg, nullptr) << GetLastError();
    EXPECT_TRUE(s_added.empty()) << "creating the dialog adds nothing";
    EXPECT_TRUE(OrvelleExecuteDialogInit(hDlg, TestModule(), MAKEINTRESOURCEW(IDD_LISTS)));
    const std::vector<std::pair<UINT, std::u16string>> kExpected = {{0x0143, u""},
                                                                    {0x0143, u"Birthday"},
                                                                    {0x0143, u"Caf\u00E9"},
                                                                    {0x0180, u"first"},
                                                                    {0x0180, u"second"}};
    EXPECT_EQ(s_added, kExpected);
    s_added.clear();
    EXPECT_TRUE(OrvelleExecuteDialogInit(hDlg, TestModule(), MAKEINTRESOURCEW(IDD_NO_DEFAULT)))
        << "a template without entries";
    EXPECT_TRUE(s_added.empty());

    // Entries whose length runs past their end: refused, nothing added.
    static const BYTE kDamaged[] = {0x4A, 0x04, 0x03, 0x04, 0x40, 0x00, 0x00, 0x00, 'a', 0x00, 0x00, 0x00};
    static const ORVELLE_RESOURCE_ENTRY kEntries[] = {
        {{240, nullptr}, {950, nullptr}, kDamaged, sizeof(kDamaged)}};
    {
        CResourceTableRegistration registration(kEntries, 1);
        SetLastError(0);
        EXPECT_FALSE(OrvelleExecuteDialogInit(hDlg, TestModule(), MAKEINTRESOURCEW(950)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_TRUE(s_added.empty());
    }
    DestroyWindow(hDlg);
    UnregisterClassW(u"ComboBox", TestModule());
    UnregisterClassW(u"ListBox", TestModule());
}
} // namespace
