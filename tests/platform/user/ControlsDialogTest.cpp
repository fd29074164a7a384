// The standard controls in a dialog from a template, with the dialog manager: the template's controls and
// lists, the order Tab takes through them, labels naming their controls, mnemonics and the default button.
#include "tests/platform/user/ControlTestSupport.h"
#include "tests/platform/user/ControlsDialog.h"
#include "tests/platform/user/UserTestIds.h"

namespace
{
class UserControlsDialog : public CUserTest
{
};

std::u16string ClassOf(HWND hWnd)
{
    WCHAR szClass[32] = {};
    GetClassNameW(hWnd, szClass, 32);
    return szClass;
}

TEST_F(UserControlsDialog, TheTemplatesControlsAreTheStandardOnesFilledFromTheTemplate)
{
    HWND hDlg = OpenControlsDialog(nullptr);
    ASSERT_NE(hDlg, nullptr);
    OrvelleTestProcessEvents();
    struct Case
    {
        int nId;
        const char16_t* pszClass;
        const char16_t* pszText;
    };
    static const Case kCases[] = {
        {IDC_C_LABEL, u"Static", u"&Name:"},       {IDC_C_NAME, u"Edit", u"Ada Lovelace"},
        {IDC_C_PASSWORD, u"Edit", u"secret"},      {IDC_C_COUNT, u"Edit", u"42"},
        {IDC_C_BOLD, u"Button", u"&Bold"},         {IDC_C_SIMPLE, u"ComboBox", u"two"},
        {IDC_C_TARGET, u"ComboBox", u"_blank"},    {IDC_C_SIZE, u"ComboBox", u"10"},
        {IDC_C_EVENTS, u"ListBox", u""},           {IDC_C_COLOR, u"Button", u"Color"},
        {IDC_C_GRIP, u"ScrollBar", u""},           {IDOK, u"Button", u"OK"},
    };
    for (const Case& c : kCases)
    {
        HWND hControl = GetDlgItem(hDlg, c.nId);
        ASSERT_NE(hControl, nullptr) << c.nId;
        EXPECT_EQ(ClassOf(hControl), c.pszClass) << c.nId;
        EXPECT_EQ(TextOf(hControl), c.pszText) << c.nId;
    }
    // The template's initial lists, the sorted one in its order.
    HWND hSize = GetDlgItem(hDlg, IDC_C_SIZE);
    EXPECT_EQ(SendMessageW(hSize, CB_GETCOUNT, 0, 0), 6);
    WCHAR szFirst[8] = {};
    SendMessageW(hSize, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(szFirst));
    EXPECT_EQ(std::u16string(szFirst), u"10");
    EXPECT_EQ(SendDlgItemMessageW(hDlg, IDC_C_EVENTS, LB_GETCOUNT, 0, 0), 4);
    // The size grip sits in the dialog's bottom right corner.
    RECT client;
    GetClientRect(hDlg, &client);
    RECT grip;
    GetWindowRect(GetDlgItem(hDlg, IDC_C_GRIP), &grip);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&grip), 2);
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
    // Labels name the controls after them.
    EXPECT_EQ(AccessibleOf(GetDlgItem(hDlg, IDC_C_NAME)).strName, u"Name:");
    EXPECT_EQ(AccessibleOf(hSize).strLabel, u"Font size:");
    DestroyWindow(hDlg);
}

TEST_F(UserControlsDialog, TabVisitsTheTabStopsInTemplateOrderAndKeysReachTheControls)
{
    struct Result
    {
        std::vector<int> order;
        std::vector<WORD> boldCodes;
        int nFocusAfterMnemonic = 0;
        LRESULT nBold = -1;
    } result;
    INT_PTR nEnded = RunControlsDialog(
        [](HWND hDlg, void* pContext) {
            auto& r = *static_cast<Result*>(pContext);
            for (int i = 0; i < 16; ++i)
            {
                r.order.push_back(GetDlgCtrlID(GetFocus()));
                OrvelleTestKey(VK_TAB);
            }
            // Alt and a label's letter move to the control after the label; a check box's letter clicks it.
            OrvelleTestKey('F', ORVELLE_TEST_ALT);
            r.nFocusAfterMnemonic = GetDlgCtrlID(GetFocus());
            OrvelleTestKey('B', ORVELLE_TEST_ALT);
            r.nBold = SendDlgItemMessageW(hDlg, IDC_C_BOLD, BM_GETCHECK, 0, 0);
            // Enter presses the default button.
            SetFocus(GetDlgItem(hDlg, IDC_C_NAME));
            OrvelleTestKey(VK_RETURN);
        },
        &result);
    const std::vector<int> kOrder = {IDC_C_NAME,   IDC_C_PASSWORD, IDC_C_COUNT,  IDC_C_DATE, IDC_C_READONLY, IDC_C_BOLD,
                                     IDC_C_ITALIC, IDC_C_LEFT,     IDC_C_EVENTS, IDC_C_SIMPLE, IDC_C_TARGET, IDC_C_SIZE,
                                     IDC_C_COLOR,  IDOK,           IDCANCEL,     IDC_C_NAME};
    EXPECT_EQ(result.order, kOrder);
    EXPECT_EQ(result.nFocusAfterMnemonic, IDC_C_SIZE);
    EXPECT_EQ(result.nBold, BST_UNCHECKED);
    EXPECT_EQ(nEnded, IDOK);
}
} // namespace
