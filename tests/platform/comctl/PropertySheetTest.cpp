// The property sheet: the notifications its pages receive, in order, for the user's clicks and keys (compared
// with tables, in the manner of Wine's property sheet tests); the buttons and their layout; pages created on
// first showing; the modal run in a parent; the results and the failures.
#include "tests/platform/comctl/PropSheetTestIds.h"
#include "tests/platform/user/UserTestSupport.h"

#include "platform/comctl/PropSheet.h"
#include "platform/comctl/TabControl.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// What the pages were told, as "page:NOTIFICATION" ("page:APPLY(1)" with the lParam where it matters).
std::vector<std::string> s_log;
// What a page answers (its DWLP_MSGRESULT) to a notification; 0 when not listed.
std::map<std::string, std::map<UINT, LRESULT>> s_answers;
std::map<HWND, std::string> s_pageNames;
// Extra steps a page takes on a notification (before it answers).
std::function<void(const std::string&, UINT, HWND)> s_onNotify;

const char* CodeName(UINT nCode)
{
    switch (nCode)
    {
        case PSN_SETACTIVE: return "SETACTIVE";
        case PSN_KILLACTIVE: return "KILLACTIVE";
        case PSN_APPLY: return "APPLY";
        case PSN_RESET: return "RESET";
        case PSN_HELP: return "HELP";
        case PSN_QUERYCANCEL: return "QUERYCANCEL";
        default: return nullptr;
    }
}

INT_PTR CALLBACK TestPageProc(HWND hPage, UINT nMsg, WPARAM, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_INITDIALOG:
        {
            const auto* pDesc = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            const std::string strName = reinterpret_cast<const char*>(pDesc->lParam);
            s_pageNames[hPage] = strName;
            s_log.push_back(strName + ":INITDIALOG");
            return TRUE;
        }
        case WM_NOTIFY:
        {
            const auto* pNotify = reinterpret_cast<const PSHNOTIFY*>(lParam);
            const char* pszCode = CodeName(pNotify->hdr.code);
            if (!pszCode)
            {
                return FALSE;
            }
            const std::string strName = s_pageNames[hPage];
            EXPECT_EQ(pNotify->hdr.hwndFrom, GetParent(hPage)) << strName << " " << pszCode;
            EXPECT_EQ(pNotify->hdr.idFrom, 0u) << strName << " " << pszCode;
            std::string strEntry = strName + ":" + pszCode;
            if (pNotify->hdr.code == PSN_APPLY || pNotify->hdr.code == PSN_RESET)
            {
                strEntry += "(" + std::to_string(pNotify->lParam) + ")";
            }
            s_log.push_back(strEntry);
            if (s_onNotify)
            {
                s_onNotify(strName, pNotify->hdr.code, hPage);
            }
            SetWindowLongPtrW(hPage, DWLP_MSGRESULT, s_answers[strName][pNotify->hdr.code]);
            return TRUE;
        }
        default: return FALSE;
    }
}

struct PageSpec
{
    const char* pszName;
    int nTemplate;
    DWORD dwFlags = 0;
};

const PageSpec kNamePage{"name", IDD_PS_NAME_PAGE};
const PageSpec kStylePage{"style", IDD_PS_STYLE_PAGE};
const PageSpec kBadPage{"bad", IDD_PS_BAD_PAGE};

std::vector<PROPSHEETPAGEW> Descriptions(const std::vector<PageSpec>& pages)
{
    std::vector<PROPSHEETPAGEW> descs;
    for (const PageSpec& page : pages)
    {
        PROPSHEETPAGEW desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = page.dwFlags;
        desc.hInstance = GetModuleHandleW(nullptr);
        desc.pszTemplate = MAKEINTRESOURCEW(page.nTemplate);
        desc.pfnDlgProc = TestPageProc;
        desc.lParam = reinterpret_cast<LPARAM>(page.pszName);
        descs.push_back(desc);
    }
    return descs;
}

PROPSHEETHEADERW Header(const std::vector<PROPSHEETPAGEW>& descs, DWORD dwFlags, HWND hParent = nullptr)
{
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | dwFlags;
    header.hwndParent = hParent;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = u"Test Sheet";
    header.nPages = static_cast<UINT>(descs.size());
    header.ppsp = descs.data();
    return header;
}

// Runs the modal sheet and, once it waits for input, the steps; a sheet still open after them is ended
// with -2 (without notifications). Returns what PropertySheetW returned.
INT_PTR RunSheet(const std::vector<PageSpec>& pages, DWORD dwFlags, const std::function<void(HWND)>& steps,
                 HWND hParent = nullptr)
{
    struct Context
    {
        const std::function<void(HWND)>* pSteps;
    } context{&steps};
    OrvelleTestWhenModal(
        [](HWND hSheet, void* pContext)
        {
            (*static_cast<Context*>(pContext)->pSteps)(hSheet);
            if (IsWindow(hSheet) && IsWindowVisible(hSheet))
            {
                EndDialog(hSheet, -2);
            }
        },
        &context);
    const std::vector<PROPSHEETPAGEW> descs = Descriptions(pages);
    const PROPSHEETHEADERW header = Header(descs, dwFlags, hParent);
    return PropertySheetW(&header);
}

HWND TabOf(HWND hSheet)
{
    return reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
}

HWND CurrentPage(HWND hSheet)
{
    return reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

RECT ScreenRect(HWND hWnd)
{
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    return rect;
}

void ClickTab(HWND hSheet, int nIndex)
{
    HWND hTab = TabOf(hSheet);
    RECT rect{};
    ASSERT_TRUE(
        SendMessageW(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect)));
    ASSERT_TRUE(OrvelleTestClick(hTab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

void ClickButton(HWND hSheet, int nId)
{
    ASSERT_TRUE(OrvelleTestClickCenter(GetDlgItem(hSheet, nId))) << nId;
}

std::string Joined(const std::vector<std::string>& log)
{
    std::string strText;
    for (const std::string& strEntry : log)
    {
        strText += strEntry + " ";
    }
    return strText;
}

class ComctlPropertySheet : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        s_log.clear();
        s_answers.clear();
        s_pageNames.clear();
        s_onNotify = nullptr;
    }

    void TearDown() override
    {
        s_onNotify = nullptr;
        CUserTest::TearDown();
    }
};

// ---- The order of the notifications ----

struct Answer
{
    const char* pszPage;
    UINT nCode;
    LRESULT nAnswer;
};

struct SequenceCase
{
    const char* pszName;
    DWORD dwFlags;
    std::vector<Answer> answers;
    void (*pfnSteps)(HWND hSheet);
    std::vector<const char*> expected; // after the first page's creation and activation
    INT_PTR nResult;                   // -2: still open after the steps
};

const SequenceCase kSequences[] = {
    {"OK on the first page, the second never shown",
     PSH_NOAPPLYNOW,
     {},
     [](HWND hSheet) { ClickButton(hSheet, IDOK); },
     {"name:KILLACTIVE", "name:APPLY(1)"},
     1},
    {"OK after opening the second page",
     PSH_NOAPPLYNOW,
     {},
     [](HWND hSheet)
     {
         ClickTab(hSheet, 1);
         ClickButton(hSheet, IDOK);
     },
     {"name:KILLACTIVE", "style:INITDIALOG", "style:SETACTIVE", "style:KILLACTIVE", "name:APPLY(1)",
      "style:APPLY(1)"},
     1},
    {"Enter in the first page's edit presses OK",
     PSH_NOAPPLYNOW,
     {},
     [](HWND) { OrvelleTestKey(VK_RETURN); },
     {"name:KILLACTIVE", "name:APPLY(1)"},
     1},
    {"Cancel",
     PSH_NOAPPLYNOW,
     {},
     [](HWND hSheet)
     {
         ClickTab(hSheet, 1);
         ClickButton(hSheet, IDCANCEL);
     },
     {"name:KILLACTIVE", "style:INITDIALOG", "style:SETACTIVE", "style:QUERYCANCEL", "name:RESET(0)",
      "style:RESET(0)"},
     0},
    {"Escape is Cancel",
     PSH_NOAPPLYNOW,
     {},
     [](HWND) { OrvelleTestKey(VK_ESCAPE); },
     {"name:QUERYCANCEL", "name:RESET(0)"},
     0},
    {"the close box is Cancel, told as such",
     PSH_NOAPPLYNOW,
     {},
     [](HWND hSheet) { OrvelleTestDesktopCommand(hSheet, SC_CLOSE); },
     {"name:QUERYCANCEL", "name:RESET(1)"},
     0},
    {"a page refusing to be left keeps its tab",
     PSH_NOAPPLYNOW,
     {{"name", PSN_KILLACTIVE, TRUE}},
     [](HWND hSheet)
     {
         ClickTab(hSheet, 1);
         EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETCURSEL, 0, 0), 0);
         EXPECT_EQ(SendMessageW(hSheet, PSM_INDEXTOHWND, 1, 0), 0) << "the second page is never created";
         OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
     },
     {"name:KILLACTIVE", "name:KILLACTIVE"},
     -2},
    {"a page refusing OK keeps the sheet open",
     PSH_NOAPPLYNOW,
     {{"name", PSN_KILLACTIVE, TRUE}},
     [](HWND hSheet)
     {
         ClickButton(hSheet, IDOK);
         EXPECT_TRUE(IsWindowVisible(hSheet));
         s_answers["name"][PSN_KILLACTIVE] = FALSE;
         ClickButton(hSheet, IDOK);
     },
     {"name:KILLACTIVE", "name:KILLACTIVE", "name:APPLY(1)"},
     1},
    {"PSN_QUERYCANCEL answered TRUE stops Cancel",
     PSH_NOAPPLYNOW,
     {{"name", PSN_QUERYCANCEL, TRUE}},
     [](HWND hSheet)
     {
         ClickButton(hSheet, IDCANCEL);
         OrvelleTestKey(VK_ESCAPE);
     },
     {"name:QUERYCANCEL", "name:QUERYCANCEL"},
     -2},
    {"PSNRET_INVALID makes its page current and keeps the sheet",
     PSH_NOAPPLYNOW,
     {{"name", PSN_APPLY, PSNRET_INVALID}},
     [](HWND hSheet)
     {
         ClickTab(hSheet, 1);
         ClickButton(hSheet, IDOK);
         EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETCURSEL, 0, 0), 0);
     },
     {"name:KILLACTIVE", "style:INITDIALOG", "style:SETACTIVE", "style:KILLACTIVE", "name:APPLY(1)",
      "name:SETACTIVE"},
     -2},
    {"PSNRET_INVALID_NOCHANGEPAGE stops at once and stays",
     PSH_NOAPPLYNOW,
     {{"name", PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE}},
     [](HWND hSheet)
     {
         ClickTab(hSheet, 1);
         ClickButton(hSheet, IDOK);
         EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETCURSEL, 0, 0), 1);
     },
     {"name:KILLACTIVE", "style:INITDIALOG", "style:SETACTIVE", "style:KILLACTIVE", "name:APPLY(1)"},
     -2},
    {"Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PageDown change pages, wrapping around",
     PSH_NOAPPLYNOW,
     {},
     [](HWND)
     {
         OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
         OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
         OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL | ORVELLE_TEST_SHIFT);
         OrvelleTestKey(VK_NEXT, ORVELLE_TEST_CONTROL);
         OrvelleTestKey(VK_PRIOR, ORVELLE_TEST_CONTROL);
     },
     {"name:KILLACTIVE", "style:INITDIALOG", "style:SETACTIVE", "style:KILLACTIVE", "name:SETACTIVE",
      "name:KILLACTIVE", "style:SETACTIVE", "style:KILLACTIVE", "name:SETACTIVE", "name:KILLACTIVE",
      "style:SETACTIVE"},
     -2},
    {"Apply tells every created page, then the current one is active again",
     0,
     {},
     [](HWND hSheet)
     {
         HWND hApply = GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON);
         EXPECT_FALSE(IsWindowEnabled(hApply));
         SendMessageW(hSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage(hSheet)), 0);
         EXPECT_TRUE(IsWindowEnabled(hApply));
         ClickButton(hSheet, ORVELLE_IDC_APPLY_BUTTON);
         EXPECT_FALSE(IsWindowEnabled(hApply));
         EXPECT_EQ(GetFocus(), TabOf(hSheet)) << "the focus moved on from Apply";
         ClickButton(hSheet, IDCANCEL);
     },
     {"name:KILLACTIVE", "name:APPLY(0)", "name:SETACTIVE", "name:QUERYCANCEL", "name:RESET(0)"},
     1},
};

TEST_F(ComctlPropertySheet, TellsThePagesInTheWindowsOrder)
{
    for (const SequenceCase& test : kSequences)
    {
        SetUp();
        for (const Answer& answer : test.answers)
        {
            s_answers[answer.pszPage][answer.nCode] = answer.nAnswer;
        }
        void (*pfnSteps)(HWND) = test.pfnSteps;
        const INT_PTR nResult = RunSheet({kNamePage, kStylePage}, test.dwFlags,
                                         [&](HWND hSheet)
                                         {
                                             EXPECT_EQ(Joined(s_log), "name:INITDIALOG name:SETACTIVE ")
                                                 << test.pszName;
                                             s_log.clear();
                                             pfnSteps(hSheet);
                                         });
        std::vector<std::string> expected(test.expected.begin(), test.expected.end());
        EXPECT_EQ(Joined(s_log), Joined(expected)) << test.pszName;
        EXPECT_EQ(nResult, test.nResult) << test.pszName;
        TearDown();
    }
}

// ---- The sheet's window ----

TEST_F(ComctlPropertySheet, IsADialogWithTabsAndButtonsLaidOutAsWindowsDoes)
{
    RunSheet({kNamePage, kStylePage}, 0,
             [](HWND hSheet)
             {
                 WCHAR szText[64] = {};
                 GetWindowTextW(hSheet, szText, 64);
                 EXPECT_EQ(std::u16string(szText), u"Test Sheet");
                 EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hSheet, GWL_STYLE)) & ~WS_VISIBLE,
                           static_cast<DWORD>(WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                              DS_CONTEXTHELP | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK));
                 GetClassNameW(hSheet, szText, 64);
                 EXPECT_EQ(std::u16string(szText), u"#32770");

                 // The tabs read the templates' captions; only the page shown exists.
                 HWND hTab = TabOf(hSheet);
                 EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0), 2);
                 TCITEMW item{};
                 item.mask = TCIF_TEXT;
                 item.pszText = szText;
                 item.cchTextMax = 64;
                 SendMessageW(hTab, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
                 EXPECT_EQ(std::u16string(szText), u"Style");
                 HWND hPage = CurrentPage(hSheet);
                 EXPECT_EQ(GetParent(hPage), hSheet);
                 EXPECT_EQ(SendMessageW(hSheet, PSM_INDEXTOHWND, 1, 0), 0);
                 const auto dwPageStyle = static_cast<DWORD>(GetWindowLongW(hPage, GWL_STYLE));
                 EXPECT_EQ(dwPageStyle & (WS_CHILD | WS_TABSTOP | DS_CONTROL | WS_CAPTION | WS_DISABLED),
                           static_cast<DWORD>(WS_CHILD | WS_TABSTOP | DS_CONTROL));

                 // The page stands in the tab control's display area; it is as wide as the wider template
                 // (210 units) and as tall as the taller one (110 units), and the second page gets the same
                 // size.
                 RECT rcLarger{0, 0, 210, 110};
                 MapDialogRect(hPage, &rcLarger);
                 RECT rcPage{};
                 GetClientRect(hPage, &rcPage);
                 EXPECT_EQ(rcPage.right, rcLarger.right);
                 EXPECT_EQ(rcPage.bottom, rcLarger.bottom);
                 RECT rcDisplay = ScreenRect(hTab);
                 SendMessageW(hTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rcDisplay));
                 const RECT rcPageOnScreen = ScreenRect(hPage);
                 EXPECT_EQ(rcPageOnScreen.left, rcDisplay.left);
                 EXPECT_EQ(rcPageOnScreen.top, rcDisplay.top);
                 EXPECT_EQ(rcPageOnScreen.right, rcDisplay.right);
                 EXPECT_EQ(rcPageOnScreen.bottom, rcDisplay.bottom);

                 // OK, Cancel and Apply (disabled) in a row at the bottom right, under the tab control; Help
                 // is not shown without PSH_HASHELP.
                 const RECT rcOk = ScreenRect(GetDlgItem(hSheet, IDOK));
                 const RECT rcCancel = ScreenRect(GetDlgItem(hSheet, IDCANCEL));
                 const RECT rcApply = ScreenRect(GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON));
                 const RECT rcTab = ScreenRect(hTab);
                 EXPECT_EQ(rcOk.top, rcCancel.top);
                 EXPECT_EQ(rcOk.top, rcApply.top);
                 EXPECT_GT(rcOk.top, rcTab.bottom);
                 EXPECT_LT(rcOk.right, rcCancel.left);
                 EXPECT_LT(rcCancel.right, rcApply.left);
                 EXPECT_EQ(rcApply.right, rcTab.right);
                 RECT rcButton{0, 0, 50, 14};
                 MapDialogRect(hSheet, &rcButton);
                 EXPECT_EQ(rcOk.right - rcOk.left, rcButton.right);
                 EXPECT_EQ(rcOk.bottom - rcOk.top, rcButton.bottom);
                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON)));
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(hSheet, IDHELP)));
                 EXPECT_EQ(SendMessageW(hSheet, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));

                 ClickTab(hSheet, 1);
                 HWND hSecond = CurrentPage(hSheet);
                 EXPECT_NE(hSecond, hPage);
                 EXPECT_FALSE(IsWindowVisible(hPage));
                 EXPECT_EQ(ScreenRect(hSecond).right, rcPageOnScreen.right);
                 EXPECT_EQ(ScreenRect(hSecond).bottom, rcPageOnScreen.bottom);
             });
}

TEST_F(ComctlPropertySheet, NoApplyNowLeavesOkAndCancelAtTheRight)
{
    RunSheet({kNamePage, kStylePage}, PSH_NOAPPLYNOW,
             [](HWND hSheet)
             {
                 EXPECT_FALSE(IsWindowVisible(GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON)));
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(hSheet, IDOK)));
                 EXPECT_TRUE(IsWindowVisible(GetDlgItem(hSheet, IDCANCEL)));
                 EXPECT_EQ(ScreenRect(GetDlgItem(hSheet, IDCANCEL)).right, ScreenRect(TabOf(hSheet)).right);
             });
}

TEST_F(ComctlPropertySheet, HelpIsEnabledForPagesWithHelpAndTellsTheCurrentPage)
{
    const PageSpec helpful{"name", IDD_PS_NAME_PAGE, PSP_HASHELP};
    RunSheet({helpful, kStylePage}, PSH_NOAPPLYNOW | PSH_HASHELP,
             [](HWND hSheet)
             {
                 HWND hHelp = GetDlgItem(hSheet, IDHELP);
                 EXPECT_TRUE(IsWindowVisible(hHelp));
                 EXPECT_TRUE(IsWindowEnabled(hHelp));
                 // Without Apply, the buttons read OK, Cancel, Help from the left, Help at the right edge.
                 EXPECT_LT(ScreenRect(GetDlgItem(hSheet, IDCANCEL)).right, ScreenRect(hHelp).left);
                 EXPECT_EQ(ScreenRect(hHelp).right, ScreenRect(TabOf(hSheet)).right);
                 s_log.clear();
                 ClickButton(hSheet, IDHELP);
                 EXPECT_EQ(Joined(s_log), "name:HELP ");
                 ClickTab(hSheet, 1);
                 EXPECT_FALSE(IsWindowEnabled(hHelp)) << "the second page has no help";
                 EXPECT_EQ(GetFocus(), TabOf(hSheet)) << "the focus moved on from the button going disabled";
                 ClickTab(hSheet, 0);
                 EXPECT_TRUE(IsWindowEnabled(hHelp));
                 s_log.clear();
                 OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
                 ClickButton(hSheet, IDHELP);
                 EXPECT_EQ(Joined(s_log), "name:KILLACTIVE style:SETACTIVE ")
                     << "a disabled Help button tells nobody";
             });
}

TEST_F(ComctlPropertySheet, KeysOfTheDialogManagerWorkInsideThePage)
{
    RunSheet({kNamePage, kStylePage}, PSH_NOAPPLYNOW,
             [](HWND hSheet)
             {
                 HWND hPage = CurrentPage(hSheet);
                 HWND hTab = TabOf(hSheet);
                 // The focus starts in the page's first control; Tab walks the page, the buttons, the tabs
                 // and back.
                 const HWND order[] = {GetDlgItem(hPage, IDC_PS_NAME),
                                       GetDlgItem(hPage, IDC_PS_ENABLED),
                                       GetDlgItem(hSheet, IDOK),
                                       GetDlgItem(hSheet, IDCANCEL),
                                       hTab,
                                       GetDlgItem(hPage, IDC_PS_NAME)};
                 EXPECT_EQ(GetFocus(), order[0]);
                 for (size_t i = 1; i < std::size(order); ++i)
                 {
                     OrvelleTestKey(VK_TAB);
                     EXPECT_EQ(GetFocus(), order[i]) << "step " << i;
                 }
                 OrvelleTestKey(VK_TAB, ORVELLE_TEST_SHIFT);
                 EXPECT_EQ(GetFocus(), hTab);
                 // On the tabs, the arrow keys change pages; the focus stays on the tabs.
                 s_log.clear();
                 OrvelleTestKey(VK_RIGHT);
                 EXPECT_EQ(Joined(s_log), "name:KILLACTIVE style:INITDIALOG style:SETACTIVE ");
                 EXPECT_EQ(GetFocus(), hTab);
                 // A mnemonic reaches the control of the page shown.
                 OrvelleTestKey('W', ORVELLE_TEST_ALT);
                 EXPECT_EQ(GetFocus(), GetDlgItem(CurrentPage(hSheet), IDC_PS_COUNT));
                 // Changing pages from inside a page leaves the focus on the tabs.
                 OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
                 EXPECT_EQ(GetFocus(), hTab);
             });
}

// ---- Modal in a parent, results ----

TEST_F(ComctlPropertySheet, RunsModalInItsParentWhichIsDisabledMeanwhile)
{
    HWND hParent = CreateTestWindow("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 40, hParent);
    SetActiveWindow(hParent);
    OrvelleTestProcessEvents();
    HWND hSeen = nullptr;
    const INT_PTR nResult = RunSheet(
        {kNamePage}, PSH_NOAPPLYNOW,
        [&](HWND hSheet)
        {
            hSeen = hSheet;
            EXPECT_FALSE(IsWindowEnabled(hParent));
            EXPECT_EQ(GetWindow(hSheet, GW_OWNER), hParent) << "owned by the parent's top-level window";
            EXPECT_EQ(GetActiveWindow(), hSheet);
            // Clicks on the parent do not reach it.
            CMessageLog::Get().Clear();
            OrvelleTestClick(hParent, 200, 200);
            EXPECT_TRUE(CMessageLog::Get().Only(WM_LBUTTONDOWN).empty());
            ClickButton(hSheet, IDOK);
        },
        hChild);
    EXPECT_EQ(nResult, 1);
    EXPECT_FALSE(IsWindow(hSeen));
    EXPECT_TRUE(IsWindowEnabled(hParent));
    EXPECT_EQ(GetActiveWindow(), hParent);
}

TEST_F(ComctlPropertySheet, ReturnsMinusOneWhenItCannotStart)
{
    const std::vector<PROPSHEETPAGEW> descs = Descriptions({kNamePage});
    PROPSHEETHEADERW header = Header(descs, 0);
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    header.dwSize = PROPSHEETHEADERW_V1_SIZE - 1;
    EXPECT_EQ(PropertySheetW(&header), -1);
    header = Header(descs, 0, reinterpret_cast<HWND>(0x12345));
    EXPECT_EQ(PropertySheetW(&header), -1);
    std::vector<PROPSHEETPAGEW> shortDesc = descs;
    shortDesc[0].dwSize = PROPSHEETPAGEW_V1_SIZE - 1;
    header = Header(shortDesc, 0);
    EXPECT_EQ(PropertySheetW(&header), -1);
    EXPECT_TRUE(s_log.empty());
}

TEST_F(ComctlPropertySheet, OlderHeaderAndPageSizesAreTaken)
{
    std::vector<PROPSHEETPAGEW> descs = Descriptions({kNamePage});
    descs[0].dwSize = PROPSHEETPAGEW_V1_SIZE;
    PROPSHEETHEADERW header = Header(descs, PSH_MODELESS);
    header.dwSize = PROPSHEETHEADERW_V1_SIZE;
    auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(hSheet));
    EXPECT_EQ(Joined(s_log), "name:INITDIALOG name:SETACTIVE ");
    DestroyWindow(hSheet);
}

// A page whose template has a control that cannot be made: as Wine's tests show, it leaves the sheet, a
// modal sheet with no page left returns 0 without showing, and a modeless one stays, empty.
TEST_F(ComctlPropertySheet, APageThatCannotBeCreatedLeavesTheSheet)
{
    const std::vector<PROPSHEETPAGEW> bad = Descriptions({kBadPage});
    const PROPSHEETHEADERW badHeader = Header(bad, 0);
    EXPECT_EQ(PropertySheetW(&badHeader), 0);
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);

    EXPECT_EQ(RunSheet({kBadPage, kStylePage}, 0,
                       [](HWND hSheet)
                       {
                           EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETITEMCOUNT, 0, 0), 1);
                           EXPECT_EQ(Joined(s_log), "style:INITDIALOG style:SETACTIVE ");
                           ClickButton(hSheet, IDOK);
                       }),
              1);

    // Chosen later, it goes, and the page shown stays.
    s_log.clear();
    RunSheet({kNamePage, kBadPage, kStylePage}, 0,
             [](HWND hSheet)
             {
                 s_log.clear();
                 EXPECT_TRUE(SendMessageW(hSheet, PSM_SETCURSEL, 1, 0));
                 EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETITEMCOUNT, 0, 0), 2);
                 EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETCURSEL, 0, 0), 0);
                 EXPECT_EQ(Joined(s_log), "name:KILLACTIVE name:SETACTIVE ");
             });

    const std::vector<PROPSHEETPAGEW> descs = Descriptions({kBadPage});
    const PROPSHEETHEADERW header = Header(descs, PSH_MODELESS);
    auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(hSheet));
    EXPECT_EQ(CurrentPage(hSheet), nullptr);
    EXPECT_EQ(SendMessageW(TabOf(hSheet), TCM_GETITEMCOUNT, 0, 0), 0);
    DestroyWindow(hSheet);
}

TEST_F(ComctlPropertySheet, PageDescriptionsAreCopiedWithWhatFollowsThem)
{
    // A description with data of the caller's after it, and its own tab title.
    struct ExtendedPage
    {
        PROPSHEETPAGEW desc;
        int nExtra;
    };
    ExtendedPage page{Descriptions({kNamePage})[0], 4711};
    page.desc.dwSize = sizeof(page);
    page.desc.dwFlags |= PSP_USETITLE;
    page.desc.pszTitle = u"Person";
    static const ExtendedPage* s_pOriginal = nullptr;
    static int s_nSeen = 0;
    static const void* s_pSeen = nullptr;
    s_pOriginal = &page;
    s_nSeen = 0;
    PROPSHEETPAGEW desc = page.desc;
    desc.pfnDlgProc = [](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> INT_PTR
    {
        if (nMsg == WM_INITDIALOG)
        {
            s_pSeen = reinterpret_cast<const void*>(lParam);
            s_nSeen = reinterpret_cast<const ExtendedPage*>(lParam)->nExtra;
        }
        return FALSE;
    };
    page.desc = desc;
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.nPages = 1;
    header.ppsp = &page.desc;
    auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(hSheet));
    EXPECT_EQ(s_nSeen, 4711);
    EXPECT_NE(s_pSeen, s_pOriginal) << "the page gets the sheet's copy";
    WCHAR szText[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = 32;
    SendMessageW(TabOf(hSheet), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::u16string(szText), u"Person");
    DestroyWindow(hSheet);
}

// The page handles: the callback hears of a page's making and going, a page it refuses is not created, and a
// handle the sheet took is destroyed with it.
TEST_F(ComctlPropertySheet, PageHandlesAndTheirCallback)
{
    static std::vector<UINT> s_calls;
    static UINT s_nCreateAnswer = 1;
    s_calls.clear();
    PROPSHEETPAGEW desc = Descriptions({kNamePage})[0];
    desc.dwFlags |= PSP_USECALLBACK;
    desc.pfnCallback = [](HWND hWnd, UINT uMsg, PROPSHEETPAGEW*) -> UINT
    {
        EXPECT_EQ(hWnd, nullptr);
        s_calls.push_back(uMsg);
        return uMsg == PSPCB_CREATE ? s_nCreateAnswer : 1;
    };
    EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
    desc.dwSize = PROPSHEETPAGEW_V1_SIZE - 1;
    EXPECT_EQ(CreatePropertySheetPageW(&desc), nullptr);
    desc.dwSize = PROPSHEETPAGEW_V1_SIZE;
    HPROPSHEETPAGE hOld = CreatePropertySheetPageW(&desc);
    ASSERT_NE(hOld, nullptr);
    EXPECT_TRUE(DestroyPropertySheetPage(hOld));
    EXPECT_FALSE(DestroyPropertySheetPage(hOld));
    EXPECT_EQ(s_calls, (std::vector<UINT>{PSPCB_RELEASE})) << "no PSPCB_ADDREF for the first size";

    desc.dwSize = sizeof(desc);
    for (UINT nAnswer : {1u, 0u})
    {
        s_calls.clear();
        s_log.clear();
        s_nCreateAnswer = nAnswer;
        HPROPSHEETPAGE hPage = CreatePropertySheetPageW(&desc);
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof(header);
        header.dwFlags = PSH_MODELESS;
        header.nPages = 1;
        header.phpage = &hPage;
        auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
        ASSERT_TRUE(IsWindow(hSheet));
        EXPECT_FALSE(DestroyPropertySheetPage(hPage)) << "the sheet's now";
        EXPECT_EQ(CurrentPage(hSheet) != nullptr, nAnswer != 0);
        EXPECT_EQ(Joined(s_log), nAnswer ? "name:INITDIALOG name:SETACTIVE " : "");
        DestroyWindow(hSheet);
        EXPECT_EQ(s_calls, (std::vector<UINT>{PSPCB_ADDREF, PSPCB_CREATE, PSPCB_RELEASE})) << nAnswer;
    }
}

// The sheet's callback: the template before the window, then the window before its first page; the parent
// of a modal sheet is disabled by then (Wine's tests).
TEST_F(ComctlPropertySheet, SheetCallbackComesBeforeTheFirstPage)
{
    static std::vector<std::string> s_events;
    static HWND s_hParent = nullptr;
    s_events.clear();
    s_hParent = CreateTestWindow("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    const std::vector<PROPSHEETPAGEW> descs = Descriptions({kNamePage});
    PROPSHEETHEADERW header = Header(descs, PSH_USECALLBACK | PSH_NOAPPLYNOW, s_hParent);
    header.pfnCallback = [](HWND hWnd, UINT uMsg, LPARAM lParam) -> int
    {
        if (uMsg == PSCB_PRECREATE)
        {
            EXPECT_EQ(hWnd, nullptr);
            EXPECT_NE(lParam, 0);
            s_events.push_back("PRECREATE");
        }
        else if (uMsg == PSCB_INITIALIZED)
        {
            EXPECT_TRUE(IsWindow(hWnd));
            EXPECT_FALSE(IsWindowEnabled(s_hParent));
            s_events.push_back("INITIALIZED pages " + std::to_string(s_log.size()));
        }
        return 0;
    };
    OrvelleTestWhenModal([](HWND hSheet, void*) { ClickButton(hSheet, IDCANCEL); }, nullptr);
    EXPECT_EQ(PropertySheetW(&header), 0);
    EXPECT_EQ(s_events, (std::vector<std::string>{"PRECREATE", "INITIALIZED pages 0"}));
    EXPECT_TRUE(IsWindowEnabled(s_hParent));
}

TEST_F(ComctlPropertySheet, ModelessSheetStaysAfterOkForItsOwnerToDestroy)
{
    const std::vector<PROPSHEETPAGEW> descs = Descriptions({kNamePage, kStylePage});
    const PROPSHEETHEADERW header = Header(descs, PSH_MODELESS | PSH_NOAPPLYNOW);
    auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(hSheet));
    EXPECT_TRUE(IsWindowVisible(hSheet));
    OrvelleTestProcessEvents();
    // The caller's loop hands the keys on with PSM_ISDIALOGMESSAGE; the test driver's routing does the same.
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_TRUE(SendMessageW(hSheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg)));
    EXPECT_EQ(GetFocus(), GetDlgItem(CurrentPage(hSheet), IDC_PS_ENABLED));
    s_log.clear();
    ClickButton(hSheet, IDOK);
    EXPECT_EQ(Joined(s_log), "name:KILLACTIVE name:APPLY(1) ");
    EXPECT_TRUE(IsWindow(hSheet));
    EXPECT_EQ(CurrentPage(hSheet), nullptr);
    EXPECT_EQ(SendMessageW(hSheet, PSM_GETRESULT, 0, 0), 1);
    DestroyWindow(hSheet);
}

TEST_F(ComctlPropertySheet, PagesAddedAndRemovedWhileItRuns)
{
    const std::vector<PROPSHEETPAGEW> descs = Descriptions({kNamePage});
    const PROPSHEETHEADERW header = Header(descs, PSH_MODELESS);
    auto hSheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_TRUE(IsWindow(hSheet));
    HWND hTab = TabOf(hSheet);
    PROPSHEETPAGEW desc = Descriptions({kStylePage})[0];
    HPROPSHEETPAGE hStyle = CreatePropertySheetPageW(&desc);
    EXPECT_TRUE(SendMessageW(hSheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hStyle)));
    EXPECT_FALSE(SendMessageW(hSheet, PSM_ADDPAGE, 0, 0));
    EXPECT_FALSE(SendMessageW(hSheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hStyle))) << "already in it";
    EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(hSheet, PSM_PAGETOINDEX, 0, reinterpret_cast<LPARAM>(hStyle)), 1);
    s_log.clear();
    // Removing the page shown shows the next one without asking the page that goes.
    EXPECT_TRUE(SendMessageW(hSheet, PSM_REMOVEPAGE, 0, 0));
    EXPECT_EQ(Joined(s_log), "style:INITDIALOG style:SETACTIVE ");
    EXPECT_EQ(SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(hSheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(CurrentPage(hSheet)), 0), 0);
    EXPECT_TRUE(SendMessageW(hSheet, PSM_REMOVEPAGE, 0, reinterpret_cast<LPARAM>(hStyle)));
    EXPECT_EQ(CurrentPage(hSheet), nullptr);
    DestroyWindow(hSheet);
}
} // namespace
