// Combo and list boxes through the framework: a template's initial entries, the selected index exchanged
// both ways, the control classes' members, and an owner-drawn combo box that measures, draws and deletes its
// items in its own object from its creation on.
#include "tests/platform/afx/AfxTestSupport.h"

#include "tests/platform/afx/AfxTestIds.h"

#include <memory>
#include <string>

namespace
{
class CChoiceDialog : public CDialog
{
public:
    CChoiceDialog() : CDialog(IDD_AFX_CHOICE) {}

    int m_nChoice = 2;
    CComboBox m_combo;
    CListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_CHOICE, m_combo);
        DDX_Control(pDX, IDC_OTHER, m_list);
        DDX_CBIndex(pDX, IDC_CHOICE, m_nChoice);
    }

    afx_msg void OnSelchangeChoice()
    {
        LogCall("OnSelchangeChoice(" + std::to_string(m_combo.GetCurSel()) + ")");
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChoiceDialog, CDialog)
ON_CBN_SELCHANGE(IDC_CHOICE, OnSelchangeChoice)
END_MESSAGE_MAP()

CString EntryOf(const CComboBox& combo, int nIndex)
{
    CString str;
    combo.GetLBText(nIndex, str);
    return str;
}

class AfxComboBox : public CAfxTest
{
};

TEST_F(AfxComboBox, TheTemplatesEntriesAreThereAndTheIndexIsExchangedBothWays)
{
    struct Case
    {
        UINT nEndKey;
        INT_PTR nResult;
        int nChoice;
    };
    const Case kCases[] = {
        {VK_RETURN, IDOK, 1},
        {VK_ESCAPE, IDCANCEL, 2},
    };
    for (const Case& c : kCases)
    {
        CChoiceDialog dialog;
        WhenModal(
            [&](HWND)
            {
                ASSERT_EQ(dialog.m_combo.GetCount(), 4);
                EXPECT_EQ(EntryOf(dialog.m_combo, 0), u"Zero");
                EXPECT_EQ(EntryOf(dialog.m_combo, 3), u"Caf\u00E9")
                    << "the template's text in the ANSI code page";
                ASSERT_EQ(dialog.m_list.GetCount(), 2);
                CString strSecond;
                dialog.m_list.GetText(1, strSecond);
                EXPECT_EQ(strSecond, u"second");
                EXPECT_EQ(dialog.m_combo.GetCurSel(), 2) << "the member's index";
                EXPECT_TRUE(CCallLog::Get().Only({"OnSelchangeChoice"}).empty()) << "no user's choice yet";

                dialog.m_combo.SetFocus();
                OrvelleTestKey(VK_UP);
                EXPECT_EQ(dialog.m_combo.GetCurSel(), 1);
                const std::vector<std::string> kChosen = {"OnSelchangeChoice(1)"};
                EXPECT_EQ(CCallLog::Get().Only({"OnSelchangeChoice"}), kChosen);
                OrvelleTestKey(c.nEndKey);
            });
        EXPECT_EQ(dialog.DoModal(), c.nResult);
        EXPECT_EQ(dialog.m_nChoice, c.nChoice) << "key " << c.nEndKey;
        CCallLog::Get().Clear();
    }
}

// Owner-drawn: each item is drawn, measured and deleted by the object, which owns its item data.
class COwnerCombo : public CComboBox
{
public:
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        LogCall("MeasureItem(" + std::to_string(static_cast<int>(lpMeasureItemStruct->itemID)) + ")");
        lpMeasureItemStruct->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        LogCall("DrawItem");
        CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(&lpDrawItemStruct->rcItem, RGB(0, 0, 255));
    }
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override
    {
        auto* pData = reinterpret_cast<std::string*>(lpDeleteItemStruct->itemData);
        LogCall("DeleteItem(" + (pData ? *pData : std::string("none")) + ")");
        delete pData;
    }
};

TEST_F(AfxComboBox, AnOwnerDrawnComboBoxMeasuresDrawsAndDeletesInItsObject)
{
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, u"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 10, 160, 120), &parent, 50));
    EXPECT_FALSE(CCallLog::Get().Only({"MeasureItem"}).empty()) << "measured while it was being created";

    EXPECT_EQ(combo.AddString(u"Beta"), 0);
    EXPECT_EQ(combo.AddString(u"Alpha"), 1) << "not sorted";
    EXPECT_EQ(combo.InsertString(0, u"Gamma"), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        EXPECT_NE(combo.SetItemDataPtr(i, new std::string(EntryOf(combo, i).ToUtf8())), CB_ERR);
    }
    EXPECT_EQ(*static_cast<std::string*>(combo.GetItemDataPtr(2)), "Alpha");
    EXPECT_EQ(combo.GetLBTextLen(1), 4);
    EXPECT_EQ(combo.FindStringExact(-1, u"alpha"), 2) << "ignoring case";
    EXPECT_EQ(combo.FindString(-1, u"Be"), 1);
    EXPECT_EQ(combo.SelectString(-1, u"Ga"), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
    EXPECT_EQ(combo.GetLBTextLen(7), CB_ERR);

    CCallLog::Get().Clear();
    std::vector<DWORD> pixels;
    SIZE size;
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(combo.m_hWnd, pixels, size));
    EXPECT_FALSE(CCallLog::Get().Only({"DrawItem"}).empty());

    CCallLog::Get().Clear();
    EXPECT_EQ(combo.DeleteString(1), 2);
    combo.ResetContent();
    const std::vector<std::string> kDeleted = {"DeleteItem(Beta)", "DeleteItem(Gamma)", "DeleteItem(Alpha)"};
    EXPECT_EQ(CCallLog::Get().Only({"DeleteItem"}), kDeleted);
    EXPECT_EQ(combo.GetCount(), 0);
}
} // namespace
