#include "tests/ui/UiTestSupport.h"

#include "controls/ColorPopup.h"

CHostWindow::CHostWindow()
{
    EXPECT_TRUE(
        CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 700, nullptr, nullptr));
}

void CUiTest::SetUp()
{
    CModuleWindowTest::SetUp();
    m_pHost = new CHostWindow;
    OrvelleClearRecordedMessageBoxes();
}

void CUiTest::TearDown()
{
    delete m_pHost;
    m_pHost = nullptr;
    CModuleWindowTest::TearDown();
}

void CUiTest::RunSheet(CQuorvaneExtension& calendar, std::function<void(HWND)> steps)
{
    WhenModal(std::move(steps));
    calendar.Properties(m_pHost->m_hWnd);
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u) << "the sheet never waited for the user";
}

std::string U8(const CString& str)
{
    return str.ToUtf8();
}

std::string U8(LPCWSTR psz)
{
    return CString(psz).ToUtf8();
}

std::string TextOf(HWND hWnd)
{
    WCHAR szText[1024] = {};
    ::GetWindowTextW(hWnd, szText, 1024);
    return U8(szText);
}

HWND CurrentPage(HWND hSheet)
{
    return reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND Control(HWND hSheet, int nID)
{
    HWND hWnd = ::GetDlgItem(CurrentPage(hSheet), nID);
    EXPECT_NE(hWnd, nullptr) << "control " << nID;
    return hWnd;
}

void ClickTab(HWND hSheet, int nIndex)
{
    HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    RECT rect{};
    ::SendMessageW(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect));
    OrvelleTestClick(hTab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void Click(HWND hSheet, int nID)
{
    HWND hWnd = ::GetDlgItem(hSheet, nID);
    if (hWnd == nullptr)
    {
        hWnd = Control(hSheet, nID);
    }
    ClickWindow(hWnd);
}

void ClickWindow(HWND hWnd)
{
    EXPECT_TRUE(::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd)) << "a person can click it";
    OrvelleTestClickCenter(hWnd);
}

void ChooseEntry(HWND hCombo, int nIndex)
{
    RECT rect{};
    ::GetWindowRect(hCombo, &rect);
    ASSERT_TRUE(OrvelleTestClickCenter(hCombo));
    ASSERT_TRUE(::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0)) << "the list dropped";
    const int nTop = static_cast<int>(::SendMessageW(hCombo, CB_GETTOPINDEX, 0, 0));
    const int nItem = static_cast<int>(::SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0));
    if (nIndex >= nTop && nIndex < nTop + 3)
    {
        // The first entries of the dropped list are always in sight: a click there.
        OrvelleTestClick(hCombo, 20, (rect.bottom - rect.top) + 1 + (nIndex - nTop) * nItem + nItem / 2);
    }
    else
    {
        // Further down: the dropped list's arrow keys move there and Enter takes it.
        int nAt = static_cast<int>(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0));
        if (nAt < 0)
        {
            OrvelleTestKey(VK_HOME);
            nAt = 0;
        }
        for (; nAt < nIndex; ++nAt)
            OrvelleTestKey(VK_DOWN);
        for (; nAt > nIndex; --nAt)
            OrvelleTestKey(VK_UP);
        OrvelleTestKey(VK_RETURN);
    }
    EXPECT_FALSE(::SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0)) << "the list closed";
    EXPECT_EQ(::SendMessageW(hCombo, CB_GETCURSEL, 0, 0), nIndex);
}

void TypeInto(HWND hEdit, LPCWSTR pszText)
{
    ASSERT_TRUE(OrvelleTestClickCenter(hEdit));
    OrvelleTestKey(VK_HOME);
    OrvelleTestKey(VK_END, ORVELLE_TEST_SHIFT);
    if (*pszText)
    {
        OrvelleTestType(pszText);
    }
    else
    {
        OrvelleTestKey(VK_DELETE);
    }
}

std::vector<std::string> Rows(HWND hList)
{
    CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
    std::vector<std::string> rows;
    for (int nItem = 0; nItem < pList->GetItemCount(); ++nItem)
    {
        std::string strRow;
        for (int nColumn = 0; nColumn < 7; ++nColumn)
        {
            strRow += (nColumn ? "|" : "") + U8(pList->GetItemText(nItem, nColumn));
        }
        rows.push_back(strRow);
    }
    return rows;
}

std::vector<std::string> Entries(HWND hCombo)
{
    std::vector<std::string> entries;
    const int nCount = static_cast<int>(::SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i)
    {
        WCHAR szText[512] = {};
        ::SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szText));
        entries.push_back(U8(szText));
    }
    return entries;
}

int SelectedRow(HWND hList)
{
    return static_cast<int>(::SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

namespace
{
POINT RowPoint(HWND hList, int nRow)
{
    RECT rect{};
    rect.left = LVIR_LABEL;
    EXPECT_TRUE(
        ::SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&rect)))
        << "row " << nRow;
    return {rect.left + 4, (rect.top + rect.bottom) / 2};
}
} // namespace

void ClickRow(HWND hList, int nRow)
{
    const POINT pt = RowPoint(hList, nRow);
    OrvelleTestClick(hList, pt.x, pt.y);
}

void DoubleClickRow(HWND hList, int nRow)
{
    const POINT pt = RowPoint(hList, nRow);
    OrvelleTestDoubleClick(hList, pt.x, pt.y);
}

void PickColor(HWND hPicker, int nCell)
{
    ClickWindow(hPicker);
    // The open palette holds the mouse capture.
    auto* pPalette = static_cast<CColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
    ASSERT_NE(pPalette, nullptr) << "the palette opened";
    const int nSize = pPalette->m_nCellSize;
    const int x = pPalette->m_nMargin + (nCell % pPalette->m_nColumns) * nSize + nSize / 2;
    const int y = pPalette->m_nMargin + (nCell / pPalette->m_nColumns) * nSize + nSize / 2;
    ASSERT_TRUE(OrvelleTestMouseMove(pPalette->GetSafeHwnd(), x, y));
    ASSERT_TRUE(OrvelleTestClick(pPalette->GetSafeHwnd(), x, y));
    EXPECT_EQ(::GetCapture(), nullptr) << "the palette closed";
}

std::vector<std::string> TakeMessageBoxes()
{
    std::vector<std::string> texts;
    for (const ORVELLE_MESSAGE_BOX_RECORD& record : OrvelleGetRecordedMessageBoxes())
    {
        texts.push_back(U8(reinterpret_cast<LPCWSTR>(record.strText.c_str())));
    }
    OrvelleClearRecordedMessageBoxes();
    return texts;
}
