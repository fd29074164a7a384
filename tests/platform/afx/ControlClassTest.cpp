// The control classes reach their controls: each member's message does what the control's own message does.
#include "tests/platform/afx/AfxTestSupport.h"

#include <string>

namespace
{
class AfxControlClass : public CAfxTest
{
protected:
    void SetUp() override
    {
        CAfxTest::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                      nullptr));
    }

    CWnd m_parent;
};

TEST_F(AfxControlClass, AnEditsSelectionTextLimitAndLook)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &m_parent, 1));
    edit.SetWindowText(u"hello");
    edit.SetSel(1, 3);
    int nStart = -1;
    int nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 1);
    EXPECT_EQ(nEnd, 3);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(1, 3)));
    edit.ReplaceSel(u"XY");
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ(strText, u"hXYlo");

    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    edit.LimitText(3);
    EXPECT_EQ(edit.GetLimitText(), 3u);
    edit.SetPasswordChar(u'*');
    EXPECT_EQ(edit.GetPasswordChar(), u'*');
    EXPECT_TRUE(edit.SetCueBanner(u"YYYY-MM-DD"));
    WCHAR szCue[32] = {};
    EXPECT_TRUE(edit.GetCueBanner(szCue, 32));
    EXPECT_EQ(std::u16string(szCue), u"YYYY-MM-DD");
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    EXPECT_EQ(edit.GetLineCount(), 1);
}

TEST_F(AfxControlClass, AButtonsCheckStateAndStyle)
{
    CButton check;
    ASSERT_TRUE(check.Create(u"Check", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 120, 30), &m_parent, 2));
    EXPECT_EQ(check.GetButtonStyle(), static_cast<UINT>(BS_AUTOCHECKBOX));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    check.Click();
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED) << "a click unchecks an automatic check box";
    check.SetState(TRUE);
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_FALSE(check.GetState() & BST_PUSHED);

    CButton push;
    ASSERT_TRUE(push.Create(u"Push", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 40, 120, 60), &m_parent, 3));
    push.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(push.GetButtonStyle(), static_cast<UINT>(BS_DEFPUSHBUTTON));
}

TEST_F(AfxControlClass, AListBoxsEntriesSelectionAndData)
{
    CListBox list;
    ASSERT_TRUE(
        list.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(10, 10, 150, 120), &m_parent, 4));
    EXPECT_EQ(list.AddString(u"one"), 0);
    EXPECT_EQ(list.AddString(u"two"), 1);
    EXPECT_EQ(list.InsertString(0, u"zero"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_NE(list.SetItemData(2, 42), LB_ERR);
    EXPECT_EQ(list.GetItemData(2), 42u);
    EXPECT_EQ(list.FindStringExact(-1, u"ONE"), 1);
    EXPECT_EQ(list.FindString(-1, u"t"), 2);
    EXPECT_EQ(list.SelectString(-1, u"z"), 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_NE(list.SetCurSel(2), LB_ERR);
    CString strText;
    list.GetText(list.GetCurSel(), strText);
    EXPECT_EQ(strText, u"two");
    EXPECT_EQ(list.GetTextLen(1), 3);
    EXPECT_EQ(list.DeleteString(0), 2);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

TEST_F(AfxControlClass, AScrollBarsRangeAndPosition)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_HORZ, CRect(10, 10, 200, 26), &m_parent, 5));
    bar.SetScrollRange(0, 100);
    int nMin = -1;
    int nMax = -1;
    bar.GetScrollRange(&nMin, &nMax);
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 100);
    bar.SetScrollPos(40);
    EXPECT_EQ(bar.SetScrollPos(60), 40);
    EXPECT_EQ(bar.GetScrollPos(), 60);
}
} // namespace
