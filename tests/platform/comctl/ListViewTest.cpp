#include "tests/platform/comctl/ComctlTestSupport.h"

#include <string>

namespace
{
class ComctlListView : public CComctlTest
{
protected:
    HWND MakeList(DWORD dwStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS)
    {
        HWND hList = CreateListView(m_hParent, dwStyle);
        static const char16_t* kHeaders[] = {u"Name", u"Date", u"Color"};
        for (int i = 0; i < 3; ++i)
        {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 80;
            column.pszText = const_cast<LPWSTR>(kHeaders[i]);
            SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        return hList;
    }

    static void AddRow(HWND hList, int nIndex, const std::u16string& strName, const std::u16string& strDate = u"")
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = nIndex;
        item.pszText = const_cast<LPWSTR>(strName.c_str());
        item.lParam = 100 + nIndex;
        SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(strDate.c_str());
        SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
    }

    static std::u16string Text(HWND hList, int nItem, int nSubItem)
    {
        WCHAR szBuffer[64]{};
        LVITEMW item{};
        item.iSubItem = nSubItem;
        item.pszText = szBuffer;
        item.cchTextMax = 64;
        SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
        return szBuffer;
    }

    static void SetState(HWND hList, int nItem, UINT nState, UINT nMask)
    {
        LVITEMW item{};
        item.state = nState;
        item.stateMask = nMask;
        SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item));
    }

    static POINT RowPoint(HWND hList, int nItem)
    {
        RECT rect{LVIR_LABEL, 0, 0, 0};
        SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rect));
        return POINT{rect.left + 10, (rect.top + rect.bottom) / 2};
    }

    static int TextWidth(HWND hList, const std::u16string& str)
    {
        HDC hDC = GetDC(hList);
        HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageW(hList, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(hDC, str.c_str(), static_cast<int>(str.size()), &size);
        SelectObject(hDC, hOld);
        ReleaseDC(hList, hDC);
        return size.cx;
    }
};

TEST_F(ComctlListView, ColumnWidthsFollowTheTextsAsWindowsComputesThem)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"Summer fair", u"2024-07-01");
    AddRow(hList, 1, u"Concert", u"2024-12-24");
    LVCOLUMNW bare{};
    EXPECT_EQ(SendMessageW(hList, LVM_INSERTCOLUMNW, 9, reinterpret_cast<LPARAM>(&bare)), 3) << "appended";
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 3, 0), 10) << "a column without a width";
    // The widest cell and 6 pixels at each side; with the header, its text and 6 at each side if wider.
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 0, 0), TextWidth(hList, u"Summer fair") + 12);
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 2, 0), 12) << "empty cells";
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 2, 0), TextWidth(hList, u"Color") + 12);
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 1, 0), TextWidth(hList, u"2024-12-24") + 12);
    // The last column with the header's width takes the rest of the rows' width.
    RECT rows{};
    GetClientRect(hList, &rows);
    int nLeft = 0;
    for (int i = 0; i < 3; ++i)
    {
        nLeft += static_cast<int>(SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
    }
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    const int nLast = static_cast<int>(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 3, 0));
    EXPECT_GE(nLeft + nLast, rows.right - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_LE(nLeft + nLast, rows.right);
    EXPECT_FALSE(SendMessageW(hList, LVM_SETCOLUMNWIDTH, 7, MAKELPARAM(50, 0))) << "no such column";
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 7, 0), 0);
}

// Sizing a column again after a change measures the texts as they are now, whatever changed between the
// two sizings: a cell's text, an item added or deleted, a column inserted before it, the font.
TEST_F(ComctlListView, AutoSizeAfterAChangeMeasuresTheTextsAsTheyAreNow)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"Fair", u"2024-07-01");
    AddRow(hList, 1, u"Fair", u"2024-07-01");
    auto Fit = [&](int nColumn)
    {
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColumn), MAKELPARAM(LVSCW_AUTOSIZE, 0));
        return static_cast<int>(SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nColumn), 0));
    };
    EXPECT_EQ(Fit(0), TextWidth(hList, u"Fair") + 12) << "repeated texts";

    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1;
    item.pszText = const_cast<LPWSTR>(u"The long summer fair");
    SendMessageW(hList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Fit(0), TextWidth(hList, u"The long summer fair") + 12) << "an item's text";
    SendMessageW(hList, LVM_DELETEITEM, 1, 0);
    EXPECT_EQ(Fit(0), TextWidth(hList, u"Fair") + 12) << "an item deleted";

    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(u"2024-07-01 until the end of August");
    SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Fit(1), TextWidth(hList, u"2024-07-01 until the end of August") + 12) << "a sub-item's text";
    AddRow(hList, 1, u"A fair with a much longer name than the others");
    EXPECT_EQ(Fit(0), TextWidth(hList, u"A fair with a much longer name than the others") + 12) << "an item added";
    SendMessageW(hList, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Fit(0), 12) << "all items deleted";

    AddRow(hList, 0, u"Fair", u"2024-07-01");
    EXPECT_EQ(Fit(1), TextWidth(hList, u"2024-07-01") + 12);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = const_cast<LPWSTR>(u"Place");
    SendMessageW(hList, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(Fit(1), 12) << "the new column before the dates is empty";

    const int nBefore = Fit(0);
    LOGFONTW logFont{};
    logFont.lfHeight = -32;
    HFONT hLarge = CreateFontIndirectW(&logFont);
    SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hLarge), FALSE);
    EXPECT_GT(Fit(0), nBefore) << "a larger font";
    EXPECT_EQ(Fit(0), TextWidth(hList, u"Fair") + 12);
    DestroyWindow(hList);
    DeleteObject(hLarge);
}

TEST_F(ComctlListView, AColumnOfWidthZeroIsHiddenAndKeepsItsTexts)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"Fair", u"2024-07-01");
    SendMessageW(hList, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(0, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETCOLUMNWIDTH, 1, 0), 0);
    EXPECT_EQ(Text(hList, 0, 1), u"2024-07-01");
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(u"2025-01-02");
    EXPECT_TRUE(SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Text(hList, 0, 1), u"2025-01-02");
    // Nothing of the hidden column shows: the third column starts where the first ends.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(hList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(bounds.right - bounds.left, 160);
    LVHITTESTINFO hit{};
    hit.pt = POINT{bounds.left + 90, (bounds.top + bounds.bottom) / 2};
    SendMessageW(hList, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.iSubItem, 2);
}

TEST_F(ComctlListView, MessagesGiveTheWindowsResultsForBadIndexes)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"One");
    AddRow(hList, 5, u"Two");
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = const_cast<LPWSTR>(u"x");
    RECT rect{LVIR_BOUNDS, 0, 0, 0};
    static const struct
    {
        const char* pszName;
        UINT nMsg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT nExpected;
    } kCases[] = {
        {"count", LVM_GETITEMCOUNT, 0, 0, 2},
        {"appended at the end", LVM_GETITEMSTATE, 1, 0, 0},
        {"delete past the end", LVM_DELETEITEM, 2, 0, FALSE},
        {"delete -1", LVM_DELETEITEM, static_cast<WPARAM>(-1), 0, FALSE},
        {"text past the end", LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&item), FALSE},
        {"text of -1", LVM_SETITEMTEXTW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item), FALSE},
        {"text without item", LVM_SETITEMTEXTW, 0, 0, FALSE},
        {"state without item", LVM_SETITEMSTATE, 0, 0, FALSE},
        {"rectangle past the end", LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect), FALSE},
        {"next after the last", LVM_GETNEXTITEM, 1, LVNI_ALL, -1},
        {"first of all", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL, 0},
        {"no selection", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, -1},
        {"ensure visible past the end", LVM_ENSUREVISIBLE, 9, 0, FALSE},
        {"delete column 0", LVM_DELETECOLUMN, 0, 0, FALSE},
        {"delete column 1", LVM_DELETECOLUMN, 1, 0, TRUE},
        {"dialog code", WM_GETDLGCODE, 0, 0, DLGC_WANTARROWS | DLGC_WANTCHARS},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(SendMessageW(hList, c.nMsg, c.wParam, c.lParam), c.nExpected) << c.pszName;
    }
    item.iSubItem = 1;
    EXPECT_TRUE(SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item)));
    item.iSubItem = 5;
    EXPECT_FALSE(SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item))) << "no such column";
    LVITEMW get{};
    get.mask = LVIF_PARAM;
    get.iItem = 1;
    get.iSubItem = 1;
    ASSERT_TRUE(SendMessageW(hList, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(get.lParam, 105) << "a sub-item gives its item's data";
}

TEST_F(ComctlListView, ProgrammaticStateChangesNotifyAsWindows)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"One");
    AddRow(hList, 1, u"Two");
    AddRow(hList, 2, u"Three");
    CNotifyLog::Get().Clear();
    SetState(hList, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ExpectNotifications({{LVN_ITEMCHANGING, kItem | kChanged | kStates, 0, LVIF_STATE, LVIS_SELECTED | LVIS_FOCUSED, 0},
                         {LVN_ITEMCHANGED, kItem | kChanged | kStates, 0, LVIF_STATE, LVIS_SELECTED | LVIS_FOCUSED, 0}},
                        "select and focus item 0");
    // Focus and selection move together: the focus leaves item 0 first, then the single selection.
    CNotifyLog::Get().Clear();
    SetState(hList, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ExpectNotifications({{LVN_ITEMCHANGING, kItem | kStates, 2, 0, LVIS_SELECTED | LVIS_FOCUSED, 0},
                         {LVN_ITEMCHANGING, kItem | kStates, 0, 0, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED},
                         {LVN_ITEMCHANGED, kItem | kStates, 0, 0, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED},
                         {LVN_ITEMCHANGING, kItem | kStates, 0, 0, 0, LVIS_SELECTED},
                         {LVN_ITEMCHANGED, kItem | kStates, 0, 0, 0, LVIS_SELECTED},
                         {LVN_ITEMCHANGED, kItem | kStates, 2, 0, LVIS_SELECTED | LVIS_FOCUSED, 0}},
                        "select and focus item 2");
    CNotifyLog::Get().Clear();
    SetState(hList, 2, LVIS_SELECTED, LVIS_SELECTED);
    ExpectNotifications({}, "no change, no notification");
    EXPECT_EQ(SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    EXPECT_EQ(SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessageW(hList, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    // A single-selection list refuses to select every item; a parent may refuse a change.
    LVITEMW all{};
    all.state = all.stateMask = LVIS_SELECTED;
    EXPECT_FALSE(SendMessageW(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all)));
    CNotifyLog::Get().m_answer = [](NMHDR* p) -> std::optional<LRESULT> {
        return p->code == LVN_ITEMCHANGING ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    CNotifyLog::Get().Clear();
    SetState(hList, 1, LVIS_SELECTED, LVIS_SELECTED);
    ExpectNotifications({{LVN_ITEMCHANGING, kItem, 1}}, "refused");
    EXPECT_EQ(SendMessageW(hList, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
    CNotifyLog::Get().m_answer = nullptr;
    // An insert with the focus notifies the state change before the insert, the focus leaving item 2.
    CNotifyLog::Get().Clear();
    LVITEMW focused{};
    focused.mask = LVIF_STATE | LVIF_TEXT;
    focused.iItem = 1;
    focused.state = LVIS_FOCUSED;
    focused.pszText = const_cast<LPWSTR>(u"New");
    EXPECT_EQ(SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&focused)), 1);
    ExpectNotifications({{LVN_ITEMCHANGING, kItem | kChanged, 1, LVIF_STATE},
                         {LVN_ITEMCHANGING, kItem, 3},
                         {LVN_ITEMCHANGED, kItem, 3},
                         {LVN_ITEMCHANGED, kItem | kChanged, 1, LVIF_STATE},
                         {LVN_INSERTITEM, kItem, 1}},
                        "insert focused");
    // A main item's new text notifies; a sub-item's does not.
    CNotifyLog::Get().Clear();
    LVITEMW text{};
    text.pszText = const_cast<LPWSTR>(u"Renamed");
    SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&text));
    text.iSubItem = 2;
    SendMessageW(hList, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&text));
    ExpectNotifications({{LVN_ITEMCHANGING, kItem | kChanged, 0, LVIF_TEXT},
                         {LVN_ITEMCHANGED, kItem | kChanged, 0, LVIF_TEXT}},
                        "texts");
}

TEST_F(ComctlListView, AUsersClickDoubleClickAndKeysNotifyAsWindows)
{
    HWND hList = MakeList();
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < 4; ++i)
    {
        AddRow(hList, i, u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    }
    SetFocus(m_hParent);
    CNotifyLog::Get().Clear();
    const POINT pt = RowPoint(hList, 1);
    ASSERT_TRUE(OrvelleTestClick(hList, pt.x, pt.y));
    ExpectNotifications({{NM_SETFOCUS},
                         {LVN_ITEMCHANGING, kItem | kStates, 1, 0, LVIS_SELECTED | LVIS_FOCUSED, 0},
                         {LVN_ITEMCHANGED, kItem | kStates, 1, 0, LVIS_SELECTED | LVIS_FOCUSED, 0},
                         {NM_CLICK, kItem, 1}},
                        "click on row 1");
    EXPECT_EQ(GetFocus(), hList);
    CNotifyLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestDoubleClick(hList, pt.x, pt.y));
    ExpectNotifications({{NM_CLICK, kItem, 1}, {NM_DBLCLK, kItem, 1}, {LVN_ITEMACTIVATE, kItem, 1}},
                        "double click on row 1");
    static const struct
    {
        UINT nKey;
        int nFrom;
        int nTo;
    } kKeys[] = {{VK_DOWN, 1, 2}, {VK_END, 2, 3}, {VK_HOME, 3, 0}, {VK_UP, 0, 0}};
    for (const auto& k : kKeys)
    {
        CNotifyLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestKey(k.nKey));
        std::vector<ExpectedNotification> expected{{LVN_KEYDOWN, kItem, static_cast<int>(k.nKey)}};
        // The selection of the old item goes before the new one takes the focus.
        if (k.nFrom != k.nTo)
        {
            expected = {{LVN_KEYDOWN, kItem, static_cast<int>(k.nKey)},
                        {LVN_ITEMCHANGING, kItem | kStates, k.nFrom, 0, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED},
                        {LVN_ITEMCHANGED, kItem, k.nFrom},
                        {LVN_ITEMCHANGING, kItem | kStates, k.nTo, 0, LVIS_SELECTED | LVIS_FOCUSED, 0},
                        {LVN_ITEMCHANGING, kItem | kStates, k.nFrom, 0, 0, LVIS_FOCUSED},
                        {LVN_ITEMCHANGED, kItem, k.nFrom},
                        {LVN_ITEMCHANGED, kItem, k.nTo}};
        }
        ExpectNotifications(expected, "key " + std::to_string(k.nKey));
        EXPECT_EQ(SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), k.nTo);
    }
}

TEST_F(ComctlListView, AnItemDeletedInItsOwnNotificationIsGoneWithoutHarm)
{
    HWND hList = MakeList();
    AddRow(hList, 0, u"One");
    AddRow(hList, 1, u"Two");
    CNotifyLog::Get().m_answer = [hList](NMHDR* p) -> std::optional<LRESULT> {
        if (p->code == LVN_ITEMCHANGING || p->code == LVN_DELETEITEM)
        {
            SendMessageW(hList, LVM_DELETEITEM, static_cast<WPARAM>(reinterpret_cast<NMLISTVIEW*>(p)->iItem), 0);
        }
        return std::nullopt;
    };
    SetState(hList, 1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(Text(hList, 0, 0), u"One");
    EXPECT_TRUE(SendMessageW(hList, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0), 0);
    // The window destroyed inside a notification of its own.
    AddRow(hList, 0, u"Three");
    CNotifyLog::Get().m_answer = [hList](NMHDR* p) -> std::optional<LRESULT> {
        if (p->code == LVN_ITEMCHANGING)
        {
            DestroyWindow(hList);
        }
        return std::nullopt;
    };
    SetState(hList, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_FALSE(IsWindow(hList));
}

TEST_F(ComctlListView, DeletingMovesTheFocusAndTellsTheParent)
{
    HWND hList = MakeList();
    for (int i = 0; i < 3; ++i)
    {
        AddRow(hList, i, u"Row");
    }
    SetState(hList, 1, LVIS_FOCUSED, LVIS_FOCUSED);
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hList, LVM_DELETEITEM, 1, 0));
    ExpectNotifications({{LVN_DELETEITEM, kItem, 1}}, "delete");
    EXPECT_EQ(SendMessageW(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1)
        << "the next item has the focus";
    CNotifyLog::Get().Clear();
    DestroyWindow(hList);
    ExpectNotifications({{LVN_DELETEALLITEMS, kItem, -1}, {LVN_DELETEITEM, kItem, 0}, {LVN_DELETEITEM, kItem, 1}},
                        "destroy");
}

TEST_F(ComctlListView, SetRedrawKeepsTheWindowVisible)
{
    HWND hList = MakeList();
    EXPECT_EQ(SendMessageW(hList, WM_SETREDRAW, FALSE, 0), 0);
    EXPECT_TRUE(GetWindowLongPtrW(hList, GWL_STYLE) & WS_VISIBLE);
    AddRow(hList, 0, u"Quiet");
    EXPECT_EQ(SendMessageW(hList, WM_SETREDRAW, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), 0);
    EXPECT_EQ(SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, 0),
              LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(SendMessageW(hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}
} // namespace
