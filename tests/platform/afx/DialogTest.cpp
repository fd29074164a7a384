// CDialog and data exchange: a dialog box from the tests' template, modal and modeless, its fields filled
// from the members and read back, a field refused with the framework's message, the keyboard going through
// PreTranslateMessage, and the owner a dialog box gets. The user's part is played by the driver.
#include "tests/platform/afx/AfxTestSupport.h"

#include "tests/platform/afx/AfxTestIds.h"

#include <string>

namespace
{
std::u16string TextOf(HWND hWnd)
{
    CString str;
    CWnd::FromHandle(hWnd)->GetWindowText(str);
    return std::u16string(str.GetView());
}

class CSwallowingEdit : public CEdit
{
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'Q')
        {
            LogCall("edit:swallowed(Q)");
            return TRUE;
        }
        return CEdit::PreTranslateMessage(pMsg);
    }
};

class CCountingButton : public CButton
{
public:
    int m_nPreSubclass = 0;
    void PreSubclassWindow() override
    {
        ++m_nPreSubclass;
        CButton::PreSubclassWindow();
    }
};

class CFieldsDialog : public CDialog
{
public:
    explicit CFieldsDialog(CWnd* pParent = nullptr) : CDialog(IDD_AFX_FIELDS, pParent) {}

    int m_nCount = 7;
    CString m_strTitle = u"Start";
    int m_nLater = 9;
    int m_nFlag = BST_CHECKED;
    CSwallowingEdit m_editTitle;
    CCountingButton m_btnPress;
    int m_nExchanges = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
        {
            LogCall("dialog:PreTranslateMessage(" + std::to_string(pMsg->wParam) + "," +
                    CCallLog::Get().NameOf(pMsg->hwnd) + ")");
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        ++m_nExchanges;
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TITLE, m_editTitle);
        DDX_Control(pDX, IDC_PRESS, m_btnPress);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDX_Text(pDX, IDC_TITLE, m_strTitle);
        DDX_Text(pDX, IDC_LATER, m_nLater);
        DDX_Check(pDX, IDC_FLAG, m_nFlag);
    }

    BOOL OnInitDialog() override
    {
        const BOOL bResult = CDialog::OnInitDialog();
        for (auto [nId, pszName] :
             {std::pair{IDC_COUNT, "count"}, {IDC_TITLE, "title"}, {IDC_LATER, "later"}})
        {
            CCallLog::Get().Name(::GetDlgItem(m_hWnd, nId), pszName);
        }
        LogCall("OnInitDialog");
        return bResult;
    }

    afx_msg void OnTitleChange() { LogCall("OnTitleChange"); }
    afx_msg void OnPress() { LogCall("OnPress"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldsDialog, CDialog)
ON_EN_CHANGE(IDC_TITLE, OnTitleChange)
ON_BN_CLICKED(IDC_PRESS, OnPress)
END_MESSAGE_MAP()

class AfxDialog : public CAfxTest
{
};

TEST_F(AfxDialog, DoModalFillsTheFieldsAndEndsWithOkOrCancel)
{
    struct Case
    {
        UINT nKey;
        INT_PTR nResult;
        int nCount;
        int nExchanges;
    };
    const Case kCases[] = {
        {VK_RETURN, IDOK, 42, 2},
        {VK_ESCAPE, IDCANCEL, 7, 1},
    };
    for (const Case& c : kCases)
    {
        CFieldsDialog dialog;
        WhenModal(
            [&](HWND hDlg)
            {
                EXPECT_EQ(hDlg, dialog.m_hWnd);
                EXPECT_EQ(CWnd::FromHandlePermanent(hDlg), &dialog);
                EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_COUNT)), u"7");
                EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_TITLE)), u"Start");
                EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_LATER)), u"9");
                EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_FLAG), static_cast<UINT>(BST_CHECKED));
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(hDlg, IDC_COUNT))
                    << "the first field, its text selected";
                OrvelleTestType(u"42");
                OrvelleTestKey(c.nKey);
            });
        EXPECT_EQ(dialog.DoModal(), c.nResult) << "key " << c.nKey;
        EXPECT_EQ(dialog.m_nCount, c.nCount) << "key " << c.nKey;
        EXPECT_EQ(dialog.m_nExchanges, c.nExchanges) << "key " << c.nKey;
        EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog box destroyed its window";
        EXPECT_EQ(dialog.m_btnPress.m_hWnd, nullptr);
    }
}

TEST_F(AfxDialog, AFieldThatIsNoWholeNumberIsRefusedAndTheDialogStaysOpen)
{
    CFieldsDialog dialog;
    WhenModal(
        [&](HWND hDlg)
        {
            HWND hCount = ::GetDlgItem(hDlg, IDC_COUNT);
            HWND hLater = ::GetDlgItem(hDlg, IDC_LATER);
            OrvelleTestType(u"abc");
            // The later field changes too, but is never read: the exchange stops at the refused one.
            ::SetWindowTextW(hLater, u"55");
            ::SetFocus(::GetDlgItem(hDlg, IDC_TITLE));
            WhenModal([](HWND) { OrvelleTestKey(VK_RETURN); });
            ASSERT_TRUE(OrvelleTestClickCenter(::GetDlgItem(hDlg, IDOK)));

            const std::vector<ORVELLE_MESSAGE_BOX_RECORD> boxes = OrvelleGetRecordedMessageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].strText, u"Please enter an integer.");
            EXPECT_EQ(boxes[0].nType & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_TRUE(::IsWindowVisible(hDlg)) << "the dialog stays open";
            EXPECT_EQ(::GetFocus(), hCount) << "back in the refused field";
            DWORD dwStart = 99;
            DWORD dwEnd = 99;
            ::SendMessageW(hCount, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                           reinterpret_cast<LPARAM>(&dwEnd));
            EXPECT_EQ(dwStart, 0u);
            EXPECT_EQ(dwEnd, 3u) << "its text selected";
            EXPECT_EQ(dialog.m_nLater, 9);

            // Typed again, the field is taken and the dialog ends.
            OrvelleTestType(u"12");
            OrvelleTestKey(VK_RETURN);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nCount, 12);
    EXPECT_EQ(dialog.m_nLater, 55);
}

TEST_F(AfxDialog, WholeNumbersAreReadAsTheFrameworkReadsThem)
{
    struct Case
    {
        const char16_t* pszText;
        bool bTaken;
        int nValue;
    };
    const Case kCases[] = {
        {u"42", true, 42},
        {u"  -17 ", true, -17},
        {u"+5", true, 5},
        {u"0", true, 0},
        {u"007", true, 7},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"", false, 0},
        {u"abc", false, 0},
        {u"12abc", false, 0},
        {u"1 2", false, 0},
        {u"-0", false, 0},
        {u"2147483648", false, 0},
        {u"99999999999999999999", false, 0},
    };
    CFieldsDialog dialog;
    WhenModal(
        [&](HWND hDlg)
        {
            for (const Case& c : kCases)
            {
                OrvelleClearRecordedMessageBoxes();
                ::SetDlgItemTextW(hDlg, IDC_COUNT, c.pszText);
                dialog.m_nCount = -99;
                if (!c.bTaken)
                {
                    WhenModal([](HWND) { OrvelleTestKey(VK_RETURN); });
                }
                EXPECT_EQ(dialog.UpdateData(TRUE), c.bTaken ? TRUE : FALSE) << CString(c.pszText).ToUtf8();
                EXPECT_EQ(dialog.m_nCount, c.bTaken ? c.nValue : -99) << CString(c.pszText).ToUtf8();
                EXPECT_EQ(MessageBoxTexts().size(), c.bTaken ? 0u : 1u) << CString(c.pszText).ToUtf8();
            }
            OrvelleTestKey(VK_ESCAPE);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(AfxDialog, KeysGoThroughPreTranslateMessageFromTheFocusUpward)
{
    CFieldsDialog dialog;
    WhenModal(
        [&](HWND hDlg)
        {
            ::SetFocus(::GetDlgItem(hDlg, IDC_TITLE));
            ::SendDlgItemMessageW(hDlg, IDC_TITLE, EM_SETSEL, 0, -1);
            CCallLog::Get().Clear();
            OrvelleTestKey('X');
            OrvelleTestKey('Q');
            EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_TITLE)), u"x") << "the swallowed key typed nothing";
            OrvelleTestKey(VK_ESCAPE);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::vector<std::string> kSeen = {"dialog:PreTranslateMessage(88,title)", "edit:swallowed(Q)",
                                            "dialog:PreTranslateMessage(27,title)"};
    EXPECT_EQ(CCallLog::Get().Only({"dialog:PreTranslateMessage", "edit:swallowed"}), kSeen);
    EXPECT_EQ(dialog.m_strTitle, u"Start") << "cancelled: nothing read back";
}

TEST_F(AfxDialog, TheExchangesOwnChangesNotifyNobodyAndControlsAreAttachedOnce)
{
    CFieldsDialog dialog;
    WhenModal(
        [&](HWND hDlg)
        {
            EXPECT_TRUE(CCallLog::Get().Only({"OnTitleChange"}).empty()) << "the title was filled quietly";
            EXPECT_EQ(dialog.m_btnPress.m_nPreSubclass, 1);
            EXPECT_TRUE(dialog.UpdateData(TRUE));
            dialog.m_strTitle = u"Other";
            EXPECT_TRUE(dialog.UpdateData(FALSE));
            EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_TITLE)), u"Other");
            EXPECT_TRUE(CCallLog::Get().Only({"OnTitleChange"}).empty());
            EXPECT_EQ(dialog.m_btnPress.m_nPreSubclass, 1) << "attached once";
            EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_PRESS)), &dialog.m_btnPress);

            ::SetFocus(::GetDlgItem(hDlg, IDC_TITLE));
            OrvelleTestType(u"z");
            EXPECT_FALSE(CCallLog::Get().Only({"OnTitleChange"}).empty()) << "the user's typing notifies";
            ASSERT_TRUE(OrvelleTestClickCenter(dialog.m_btnPress.m_hWnd));
            EXPECT_EQ(CCallLog::Get().Only({"OnPress"}).size(), 1u);
            OrvelleTestKey(VK_ESCAPE);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nExchanges, 3);
}

TEST_F(AfxDialog, ADialogBoxIsOwnedByItsParentsTopLevelWindowOrTheMainWindow)
{
    CWnd frame;
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, u"Frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"Child", WS_VISIBLE, CRect(10, 10, 50, 50), &frame, 3));
    {
        CFieldsDialog dialog(&child);
        WhenModal(
            [&](HWND hDlg)
            {
                EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), frame.m_hWnd);
                EXPECT_FALSE(frame.IsWindowEnabled()) << "the owner waits for the dialog";
                OrvelleTestKey(VK_ESCAPE);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(frame.IsWindowEnabled());
    }
    {
        CWinApp app(u"AfxDialogTest");
        app.m_pMainWnd = &frame;
        CFieldsDialog dialog;
        WhenModal(
            [&](HWND hDlg)
            {
                EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), frame.m_hWnd);
                OrvelleTestKey(VK_ESCAPE);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        app.m_pMainWnd = nullptr;
    }
    CDialog missing(999u);
    EXPECT_EQ(missing.DoModal(), -1) << "no such template";
}

TEST_F(AfxDialog, AModelessDialogTakesItsKeysThroughPreTranslateMessage)
{
    CWnd frame;
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, u"Frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CFieldsDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_AFX_FIELDS, &frame));
    EXPECT_EQ(dialog.m_nExchanges, 1);
    dialog.ShowWindow(SW_SHOW);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_COUNT));
    OrvelleTestProcessEvents();
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_COUNT));
    OrvelleTestKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDC_TITLE)) << "the dialog manager moved on";
    EXPECT_EQ(dialog.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    OrvelleTestKey(VK_RETURN);
    EXPECT_FALSE(dialog.IsWindowVisible()) << "OK ended the modeless dialog";
    EXPECT_EQ(dialog.m_nExchanges, 2);
    HWND hDlg = dialog.m_hWnd;
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hDlg));
}
} // namespace
