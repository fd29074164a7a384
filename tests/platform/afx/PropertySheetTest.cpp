// CPropertySheet and CPropertyPage: a sheet of two pages run as the module runs its own (caption, parent,
// PSH_NOAPPLYNOW | PSH_HASHELP, PSP_HASHELP, members copied in and out), the sheet's notifications reaching
// the pages' virtual functions in order, the framework's integer refusal keeping the sheet on its page, and
// the sheet's members while it runs. The user's part is played by the driver.
#include "tests/platform/afx/AfxTestSupport.h"

#include "tests/platform/afx/PropertySheetTestIds.h"

#include <algorithm>
#include <string>

namespace
{
std::u16string TextOf(HWND hWnd)
{
    CString str;
    CWnd::FromHandle(hWnd)->GetWindowText(str);
    return std::u16string(str.GetView());
}

// A page that logs the framework's calls as "name:Call".
class CLoggingPage : public CPropertyPage
{
public:
    CLoggingPage(UINT nIDTemplate, const char* pszName) : CPropertyPage(nIDTemplate), m_strName(pszName) {}

    BOOL OnInitDialog() override
    {
        Log("OnInitDialog");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Log("OnSetActive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Log("OnKillActive");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Log("OnApply");
        return CPropertyPage::OnApply();
    }
    void OnOK() override
    {
        Log("OnOK");
        CPropertyPage::OnOK();
    }
    void OnReset() override
    {
        Log("OnReset");
        CPropertyPage::OnReset();
    }
    void OnCancel() override
    {
        Log("OnCancel");
        CPropertyPage::OnCancel();
    }
    BOOL OnQueryCancel() override
    {
        Log("OnQueryCancel");
        return m_bAllowCancel && CPropertyPage::OnQueryCancel();
    }

    bool m_bAllowCancel = true;

protected:
    // The help notification, as the module's pages take it before the framework does.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (reinterpret_cast<NMHDR*>(lParam)->code == PSN_HELP)
        {
            Log("help");
        }
        return CPropertyPage::OnNotify(wParam, lParam, pResult);
    }

    void Log(const char* pszCall) { LogCall(m_strName + ":" + pszCall); }

    std::string m_strName;
};

class CTextPage : public CLoggingPage
{
public:
    CTextPage() : CLoggingPage(IDD_AFX_TEXT_PAGE, "text") {}
    CString m_strText;
    int m_nOption = BST_UNCHECKED;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_PAGE_TEXT, m_strText);
        DDX_Check(pDX, IDC_PAGE_OPTION, m_nOption);
    }
};

class CNumberPage : public CLoggingPage
{
public:
    CNumberPage() : CLoggingPage(IDD_AFX_NUMBER_PAGE, "number") {}
    int m_nNumber = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NUMBER, m_nNumber); }
};

class CBrokenPage : public CLoggingPage
{
public:
    CBrokenPage() : CLoggingPage(IDD_AFX_BROKEN_PAGE, "broken") {}
};

// The host's window, which the module's sheet takes as its parent through a temporary wrapper.
class CHostWindow : public CWnd
{
public:
    CHostWindow()
    {
        EXPECT_TRUE(CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 400, nullptr,
                             nullptr));
    }
};

HWND TabOf(HWND hSheet)
{
    return reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
}

void ClickTab(HWND hSheet, int nIndex)
{
    RECT rect{};
    ::SendMessageW(TabOf(hSheet), TCM_GETITEMRECT, static_cast<WPARAM>(nIndex),
                   reinterpret_cast<LPARAM>(&rect));
    OrvelleTestClick(TabOf(hSheet), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void Click(HWND hSheet, int nId)
{
    OrvelleTestClickCenter(::GetDlgItem(hSheet, nId));
}

class AfxPropertySheet : public CAfxTest
{
};

// The module's way: a temporary wrapper for the host's window as parent, its flags added to the header and
// the pages', the members copied in before the run and read back after OK.
TEST_F(AfxPropertySheet, RunsModalInTheHostWindowAndCopiesTheMembersBack)
{
    CHostWindow host;
    CWnd* pParent = CWnd::FromHandle(host.m_hWnd);
    CPropertySheet sheet(u"Orvelle-Calendar", pParent, 0);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    CTextPage text;
    CNumberPage number;
    text.m_psp.dwFlags |= PSP_HASHELP;
    number.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&text);
    sheet.AddPage(&number);
    text.m_strText = u"before";
    number.m_nNumber = 5;

    WhenModal(
        [&](HWND hSheet)
        {
            EXPECT_EQ(CWnd::FromHandlePermanent(hSheet), &sheet);
            EXPECT_EQ(TextOf(hSheet), u"Orvelle-Calendar");
            EXPECT_EQ(::GetWindow(hSheet, GW_OWNER), host.m_hWnd);
            EXPECT_FALSE(::IsWindowEnabled(host.m_hWnd));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON)));
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hSheet, IDHELP)));
            EXPECT_EQ(text.GetParent(), &sheet);
            EXPECT_EQ(sheet.GetActivePage(), &text);
            EXPECT_EQ(sheet.GetPageCount(), 2);
            EXPECT_EQ(number.m_hWnd, nullptr) << "a page is created when it is first shown";
            HWND hText = ::GetDlgItem(text.m_hWnd, IDC_PAGE_TEXT);
            EXPECT_EQ(TextOf(hText), u"before");
            EXPECT_EQ(::GetFocus(), hText);
            OrvelleTestType(u"after");

            ClickTab(hSheet, 1);
            EXPECT_EQ(sheet.GetActivePage(), &number);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hSheet, IDHELP)));
            EXPECT_EQ(TextOf(::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER)), u"5");
            EXPECT_EQ(::GetFocus(), TabOf(hSheet)) << "the focus left the page that went";
            OrvelleTestKey(VK_TAB);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER));
            OrvelleTestType(u"12");
            Click(hSheet, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(std::u16string(text.m_strText.GetView()), u"after");
    EXPECT_EQ(number.m_nNumber, 12);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(text.m_hWnd, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd));
}

// The framework's calls for the user's clicks and keys, in order; a page never shown gets none.
TEST_F(AfxPropertySheet, TheSheetsNotificationsBecomeThePagesCallsInOrder)
{
    struct Case
    {
        const char* pszName;
        void (*pfnSteps)(HWND hSheet);
        INT_PTR nResult;
        std::vector<std::string> calls;
    };
    const Case kCases[] = {
        {"OK on the first page",
         [](HWND hSheet) { Click(hSheet, IDOK); },
         IDOK,
         {"text:OnInitDialog", "text:OnSetActive", "text:OnKillActive", "text:OnApply", "text:OnOK"}},
        {"OK after the second page",
         [](HWND hSheet)
         {
             ClickTab(hSheet, 1);
             OrvelleTestKey(VK_RETURN);
         },
         IDOK,
         {"text:OnInitDialog", "text:OnSetActive", "text:OnKillActive", "number:OnInitDialog",
          "number:OnSetActive", "number:OnKillActive", "text:OnApply", "text:OnOK", "number:OnApply",
          "number:OnOK"}},
        {"back to a page already made",
         [](HWND hSheet)
         {
             ClickTab(hSheet, 1);
             OrvelleTestKey(VK_TAB, ORVELLE_TEST_CONTROL);
             OrvelleTestKey(VK_ESCAPE);
         },
         IDCANCEL,
         {"text:OnInitDialog", "text:OnSetActive", "text:OnKillActive", "number:OnInitDialog",
          "number:OnSetActive", "number:OnKillActive", "text:OnSetActive", "text:OnQueryCancel",
          "text:OnReset", "text:OnCancel", "number:OnReset", "number:OnCancel"}},
        {"Cancel",
         [](HWND hSheet) { Click(hSheet, IDCANCEL); },
         IDCANCEL,
         {"text:OnInitDialog", "text:OnSetActive", "text:OnQueryCancel", "text:OnReset", "text:OnCancel"}},
        {"the close box",
         [](HWND hSheet) { OrvelleTestDesktopCommand(hSheet, SC_CLOSE); },
         IDCANCEL,
         {"text:OnInitDialog", "text:OnSetActive", "text:OnQueryCancel", "text:OnReset", "text:OnCancel"}},
        {"Help",
         [](HWND hSheet)
         {
             Click(hSheet, IDHELP);
             Click(hSheet, IDCANCEL);
         },
         IDCANCEL,
         {"text:OnInitDialog", "text:OnSetActive", "text:help", "text:OnQueryCancel", "text:OnReset",
          "text:OnCancel"}},
    };
    for (const Case& test : kCases)
    {
        CCallLog::Get().Clear();
        CPropertySheet sheet(u"Sheet");
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
        CTextPage text;
        CNumberPage number;
        text.m_psp.dwFlags |= PSP_HASHELP;
        sheet.AddPage(&text);
        sheet.AddPage(&number);
        void (*pfnSteps)(HWND) = test.pfnSteps;
        WhenModal([pfnSteps](HWND hSheet) { pfnSteps(hSheet); });
        EXPECT_EQ(sheet.DoModal(), test.nResult) << test.pszName;
        EXPECT_EQ(CCallLog::Get().Calls(), test.calls) << test.pszName;
    }
}

// Apply tells the pages as OK would, and SetModified drives the button; the sheet cancelled afterwards
// answers IDCANCEL all the same.
TEST_F(AfxPropertySheet, ApplyThenCancelIsACancelledSheet)
{
    CPropertySheet sheet(u"Sheet");
    CTextPage text;
    sheet.AddPage(&text);
    WhenModal(
        [&](HWND hSheet)
        {
            HWND hApply = ::GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON);
            EXPECT_FALSE(::IsWindowEnabled(hApply));
            text.SetModified();
            EXPECT_TRUE(::IsWindowEnabled(hApply));
            text.SetModified(FALSE);
            EXPECT_FALSE(::IsWindowEnabled(hApply));
            text.SetModified();
            CCallLog::Get().Clear();
            Click(hSheet, ORVELLE_IDC_APPLY_BUTTON);
            EXPECT_EQ(CCallLog::Get().Calls(), (std::vector<std::string>{"text:OnKillActive", "text:OnApply",
                                                                         "text:OnOK", "text:OnSetActive"}));
            EXPECT_FALSE(::IsWindowEnabled(hApply));
            Click(hSheet, IDCANCEL);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(AfxPropertySheet, AFalseOnQueryCancelKeepsTheSheetOpen)
{
    CPropertySheet sheet(u"Sheet");
    CTextPage text;
    text.m_bAllowCancel = false;
    sheet.AddPage(&text);
    WhenModal(
        [&](HWND hSheet)
        {
            Click(hSheet, IDCANCEL);
            EXPECT_TRUE(::IsWindowVisible(hSheet));
            text.m_bAllowCancel = true;
            OrvelleTestKey(VK_ESCAPE);
        });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(CCallLog::Get().Only({"text:OnQueryCancel", "text:OnReset"}),
              (std::vector<std::string>{"text:OnQueryCancel", "text:OnQueryCancel", "text:OnReset"}));
}

// "Please enter an integer.": the sheet stays on the page with the focus back in the field, whether the user
// changes pages or presses OK; once the field holds a number the sheet goes on.
TEST_F(AfxPropertySheet, AnIntegerTheExchangeRefusesKeepsTheSheetOnItsPage)
{
    CPropertySheet sheet(u"Sheet", nullptr, 1);
    CTextPage text;
    CNumberPage number;
    sheet.AddPage(&text);
    sheet.AddPage(&number);
    number.m_nNumber = 3;
    WhenModal(
        [&](HWND hSheet)
        {
            EXPECT_EQ(sheet.GetActivePage(), &number) << "the start page";
            HWND hNumber = ::GetDlgItem(number.m_hWnd, IDC_PAGE_NUMBER);
            EXPECT_EQ(::GetFocus(), hNumber);
            OrvelleTestType(u"abc");
            for (const char* pszHow : {"tab", "OK"})
            {
                OrvelleClearRecordedMessageBoxes();
                WhenModal([](HWND) { OrvelleTestKey(VK_RETURN); });
                if (std::string(pszHow) == "tab")
                {
                    ClickTab(hSheet, 0);
                }
                else
                {
                    Click(hSheet, IDOK);
                }
                EXPECT_EQ(MessageBoxTexts(), (std::vector<std::u16string>{u"Please enter an integer."}))
                    << pszHow;
                EXPECT_TRUE(::IsWindowVisible(hSheet)) << pszHow;
                EXPECT_EQ(sheet.GetActivePage(), &number) << pszHow;
                EXPECT_EQ(::SendMessageW(TabOf(hSheet), TCM_GETCURSEL, 0, 0), 1) << pszHow;
                EXPECT_EQ(text.m_hWnd, nullptr) << pszHow;
                EXPECT_EQ(::GetFocus(), hNumber) << pszHow;
                DWORD dwStart = 99;
                DWORD dwEnd = 99;
                ::SendMessageW(hNumber, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                               reinterpret_cast<LPARAM>(&dwEnd));
                EXPECT_EQ(dwStart, 0u) << pszHow;
                EXPECT_EQ(dwEnd, 3u) << pszHow << ": the refused text selected";
            }
            OrvelleTestType(u"44");
            Click(hSheet, IDOK);
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(number.m_nNumber, 44);
    EXPECT_EQ(CCallLog::Get().Only({"text:OnInitDialog", "number:OnApply"}),
              (std::vector<std::string>{"number:OnApply"}))
        << "the first page was never created";
}

TEST_F(AfxPropertySheet, MembersWhileItRuns)
{
    CPropertySheet sheet(u"Sheet");
    CTextPage text;
    CNumberPage number;
    sheet.AddPage(&text);
    sheet.AddPage(&number);
    EXPECT_EQ(sheet.GetTabControl(), nullptr);
    EXPECT_EQ(sheet.GetActivePage(), &text);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(sheet.SetActivePage(&text));
    WhenModal(
        [&](HWND hSheet)
        {
            CTabCtrl* pTab = sheet.GetTabControl();
            ASSERT_NE(pTab, nullptr);
            EXPECT_EQ(pTab->m_hWnd, TabOf(hSheet));
            EXPECT_EQ(pTab->GetItemCount(), 2);
            EXPECT_EQ(sheet.GetPageIndex(&number), 1);
            EXPECT_TRUE(sheet.SetActivePage(&number));
            EXPECT_EQ(pTab->GetCurSel(), 1);
            EXPECT_EQ(sheet.GetActivePage(), &number);
            sheet.SetTitle(u"Renamed", PSH_PROPTITLE);
            EXPECT_EQ(TextOf(hSheet), u"Renamed Properties");
            // A page added while it runs gets its tab; one removed goes with it.
            CTextPage extra;
            sheet.AddPage(&extra);
            EXPECT_EQ(sheet.GetPageCount(), 3);
            sheet.RemovePage(&extra);
            EXPECT_EQ(sheet.GetPageCount(), 2);
            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.GetTabControl(), nullptr);
}

TEST_F(AfxPropertySheet, EndDialogEndsAtOnceWithItsValue)
{
    CPropertySheet sheet(u"Sheet");
    CTextPage text;
    sheet.AddPage(&text);
    WhenModal([&](HWND) { sheet.EndDialog(77); });
    EXPECT_EQ(sheet.DoModal(), 77);
    EXPECT_TRUE(CCallLog::Get().Only({"text:OnReset", "text:OnApply"}).empty());
}

TEST_F(AfxPropertySheet, ASheetWhosePagesCannotBeCreatedFails)
{
    CPropertySheet sheet(u"Sheet");
    CBrokenPage broken;
    sheet.AddPage(&broken);
    EXPECT_EQ(sheet.DoModal(), -1);
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u) << "it never waited for the user";
    CPropertySheet empty(u"Empty");
    EXPECT_EQ(empty.DoModal(), -1);
}

TEST_F(AfxPropertySheet, AModelessSheetGoesWhenOkClosesIt)
{
    CHostWindow host;
    CPropertySheet sheet(u"Modeless");
    CTextPage text;
    sheet.AddPage(&text);
    text.m_strText = u"x";
    ASSERT_TRUE(sheet.Create(&host));
    EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd)) << "a modeless sheet leaves its parent alone";
    OrvelleTestProcessEvents();
    HWND hText = ::GetDlgItem(text.m_hWnd, IDC_PAGE_TEXT);
    ::SetFocus(hText);
    OrvelleTestKey(VK_END);
    OrvelleTestType(u"yz");
    OrvelleTestKey(VK_RETURN);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(std::u16string(text.m_strText.GetView()), u"xyz");
}
} // namespace
