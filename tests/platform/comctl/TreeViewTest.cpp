#include "tests/platform/comctl/ComctlTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
class ComctlTreeView : public CComctlTest
{
protected:
    HWND MakeTree()
    {
        return CreateTreeView(m_hParent, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    }

    static HTREEITEM Add(HWND hTree, HTREEITEM hParent, const char16_t* pszText, LPARAM lParam = 0,
                         HTREEITEM hAfter = TVI_LAST)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = hParent;
        insert.hInsertAfter = hAfter;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(pszText);
        insert.item.lParam = lParam;
        return reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }

    static HTREEITEM Next(HWND hTree, UINT nCode, HTREEITEM hItem)
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }

    static std::u16string Text(HWND hTree, HTREEITEM hItem)
    {
        WCHAR szBuffer[64]{};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = szBuffer;
        item.cchTextMax = 64;
        SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return szBuffer;
    }

    static UINT State(HWND hTree, HTREEITEM hItem)
    {
        return static_cast<UINT>(SendMessageW(hTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), 0xFFFF));
    }

    static POINT LabelPoint(HWND hTree, HTREEITEM hItem)
    {
        RECT rect{};
        std::memcpy(&rect, &hItem, sizeof hItem); // the item goes in where the rectangle comes back
        SendMessageW(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(ComctlTreeView, ThePreOrderWalkVisitsItemsAsInserted)
{
    HWND hTree = MakeTree();
    HTREEITEM hRoot = Add(hTree, TVI_ROOT, u"Web Site");
    HTREEITEM hA = Add(hTree, hRoot, u"a");
    Add(hTree, hA, u"a1");
    Add(hTree, hA, u"a2");
    HTREEITEM hB = Add(hTree, hRoot, u"b");
    Add(hTree, hRoot, u"first", 0, TVI_FIRST);
    Add(hTree, hRoot, u"after a", 0, hA);
    Add(hTree, hB, u"b1");
    // An item, its children, its next sibling, up to the parent's sibling when a level ends.
    std::u16string strWalk;
    HTREEITEM hItem = Next(hTree, TVGN_ROOT, nullptr);
    while (hItem)
    {
        strWalk += Text(hTree, hItem) + u",";
        HTREEITEM hNext = Next(hTree, TVGN_CHILD, hItem);
        while (!hNext && hItem)
        {
            hNext = Next(hTree, TVGN_NEXT, hItem);
            if (!hNext)
            {
                hItem = Next(hTree, TVGN_PARENT, hItem);
            }
        }
        hItem = hNext;
    }
    EXPECT_EQ(strWalk, u"Web Site,first,a,a1,a2,after a,b,b1,");
    EXPECT_EQ(SendMessageW(hTree, TVM_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(Next(hTree, TVGN_PARENT, hRoot), nullptr);
    EXPECT_EQ(Next(hTree, TVGN_PREVIOUS, hB), Next(hTree, TVGN_NEXT, hA));
    EXPECT_EQ(Next(hTree, TVGN_CHILD, TVI_ROOT), hRoot);
}

TEST_F(ComctlTreeView, HandlesOfDeletedItemsAndOtherTreesAreRefused)
{
    HWND hTree = MakeTree();
    HWND hOther = CreateTreeView(m_hParent, 0);
    HTREEITEM hRoot = Add(hTree, TVI_ROOT, u"Root", 7);
    HTREEITEM hChild = Add(hTree, hRoot, u"Child", 8);
    HTREEITEM hForeign = Add(hOther, TVI_ROOT, u"Elsewhere");
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hRoot)));
    ExpectNotifications({{TVN_DELETEITEMW}, {TVN_DELETEITEMW}}, "children first");
    EXPECT_EQ(CNotifyLog::Get().m_notifications[0].hOld, hChild);
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = hChild;
    EXPECT_FALSE(SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    item.hItem = hForeign;
    EXPECT_FALSE(SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_FALSE(SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hChild)));
    EXPECT_FALSE(SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hForeign)));
    EXPECT_EQ(Next(hTree, TVGN_NEXT, hRoot), nullptr);
    EXPECT_FALSE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hRoot)));
    EXPECT_EQ(SendMessageW(hTree, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    // An item deleted inside its own TVN_DELETEITEM goes once.
    HTREEITEM hAgain = Add(hTree, TVI_ROOT, u"Again");
    CNotifyLog::Get().m_answer = [hTree](NMHDR* p) -> std::optional<LRESULT> {
        if (p->code == TVN_DELETEITEMW)
        {
            SendMessageW(hTree, TVM_DELETEITEM, 0,
                         reinterpret_cast<LPARAM>(reinterpret_cast<NMTREEVIEWW*>(p)->itemOld.hItem));
        }
        return std::nullopt;
    };
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hAgain)));
    EXPECT_EQ(CNotifyLog::Get().m_notifications.size(), 1u);
    EXPECT_EQ(SendMessageW(hTree, TVM_GETCOUNT, 0, 0), 0);
}

// Deleting every item tells of each, those the parent adds meanwhile too, and the view shows what comes after.
TEST_F(ComctlTreeView, DeletingEveryItemTellsEachAndShowsWhatWasAddedMeanwhile)
{
    HWND hTree = MakeTree();
    HTREEITEM hRoot = Add(hTree, TVI_ROOT, u"Root");
    for (int i = 0; i < 50; ++i)
    {
        Add(hTree, Add(hTree, hRoot, u"Folder"), u"Page");
    }
    SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot));
    HTREEITEM hKept = nullptr;
    HTREEITEM hInside = nullptr;
    CNotifyLog::Get().m_answer = [&](NMHDR* p) -> std::optional<LRESULT> {
        if (p->code == TVN_DELETEITEMW && !hKept)
        {
            hKept = Add(hTree, TVI_ROOT, u"Kept");
            hInside = Add(hTree, hKept, u"Inside");
            SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hKept));
        }
        return std::nullopt;
    };
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    const auto nDeleted = std::count_if(CNotifyLog::Get().m_notifications.begin(),
                                        CNotifyLog::Get().m_notifications.end(),
                                        [](const Notification& n) { return n.nCode == TVN_DELETEITEMW; });
    EXPECT_EQ(nDeleted, 101 + 2) << "the first items and those added meanwhile, each once";
    CNotifyLog::Get().m_answer = nullptr;
    // The items added meanwhile went too, as they were at the top when the deleting went on.
    EXPECT_EQ(SendMessageW(hTree, TVM_GETCOUNT, 0, 0), 0);

    HTREEITEM hAfter = Add(hTree, TVI_ROOT, u"After");
    HTREEITEM hChild = Add(hTree, hAfter, u"Child");
    SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hAfter));
    OrvelleTestProcessEvents();
    const POINT pt = LabelPoint(hTree, hChild);
    TVHITTESTINFO hit{};
    hit.pt = pt;
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), hChild)
        << "the view shows the new items";
}

TEST_F(ComctlTreeView, ProgrammaticSelectionAndExpansionNotifyAsWindows)
{
    HWND hTree = MakeTree();
    HTREEITEM hRoot = Add(hTree, TVI_ROOT, u"Root", 1);
    HTREEITEM hChild = Add(hTree, hRoot, u"Child", 2);
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hRoot)));
    EXPECT_TRUE(SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hRoot)));
    ExpectNotifications({{TVN_SELCHANGINGW, kItem, TVC_UNKNOWN}, {TVN_SELCHANGEDW, kItem, TVC_UNKNOWN}},
                        "select the root, twice");
    const Notification& changed = CNotifyLog::Get().m_notifications[1];
    EXPECT_EQ(changed.hNew, hRoot);
    EXPECT_EQ(changed.hOld, nullptr);
    EXPECT_EQ(changed.nNewState & TVIS_SELECTED, static_cast<UINT>(TVIS_SELECTED));
    EXPECT_EQ(changed.lParamNew, 1);
    // TVM_EXPAND tells of the first expansion only; a collapse that changes nothing fails.
    CNotifyLog::Get().Clear();
    EXPECT_FALSE(SendMessageW(hTree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(hRoot)));
    EXPECT_TRUE(SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot)));
    ExpectNotifications({{TVN_ITEMEXPANDINGW, kItem | kStates, TVE_EXPAND, 0, TVIS_SELECTED, 0},
                         {TVN_ITEMEXPANDEDW, kItem | kStates, TVE_EXPAND, 0, TVIS_SELECTED | TVIS_EXPANDED, 0}},
                        "first expansion");
    EXPECT_EQ(State(hTree, hRoot), static_cast<UINT>(TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE));
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(hRoot)));
    EXPECT_TRUE(SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot)));
    EXPECT_FALSE(SendMessageW(hTree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(hChild)));
    ExpectNotifications({}, "later expansions");
    // Selecting a hidden item opens its parents; the parent may refuse a selection.
    SendMessageW(hTree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(hRoot));
    CNotifyLog::Get().Clear();
    EXPECT_TRUE(SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hChild)));
    ExpectNotifications({{TVN_SELCHANGINGW}, {TVN_SELCHANGEDW}}, "select a hidden child");
    EXPECT_TRUE(State(hTree, hRoot) & TVIS_EXPANDED);
    CNotifyLog::Get().m_answer = [](NMHDR* p) -> std::optional<LRESULT> {
        return p->code == TVN_SELCHANGINGW ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hRoot));
    EXPECT_EQ(Next(hTree, TVGN_CARET, nullptr), hChild);
}

TEST_F(ComctlTreeView, AUsersClicksAndKeysNotifyAsWindows)
{
    HWND hTree = MakeTree();
    HTREEITEM hRoot = Add(hTree, TVI_ROOT, u"Web Site");
    HTREEITEM hFolder = Add(hTree, hRoot, u"Folder");
    HTREEITEM hPage = Add(hTree, hFolder, u"Page");
    SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot));
    SetFocus(m_hParent);
    CNotifyLog::Get().Clear();
    POINT pt = LabelPoint(hTree, hFolder);
    ASSERT_TRUE(OrvelleTestClick(hTree, pt.x, pt.y));
    // NM_CLICK comes before the selection moves.
    ExpectNotifications({{NM_SETFOCUS}, {NM_CLICK}, {TVN_SELCHANGINGW, kItem, TVC_BYMOUSE},
                         {TVN_SELCHANGEDW, kItem, TVC_BYMOUSE}},
                        "click on the folder");
    CNotifyLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestDoubleClick(hTree, pt.x, pt.y));
    ExpectNotifications({{NM_CLICK}, {NM_DBLCLK}, {TVN_ITEMEXPANDINGW, kItem, TVE_EXPAND},
                         {TVN_ITEMEXPANDEDW, kItem | kStates, TVE_EXPAND, 0, TVIS_SELECTED | TVIS_EXPANDED, 0}},
                        "double click opens the folder");
    // A parent that handles the double click keeps the folder as it is.
    CNotifyLog::Get().m_answer = [](NMHDR* p) -> std::optional<LRESULT> {
        return p->code == NM_DBLCLK ? std::optional<LRESULT>(TRUE) : std::nullopt;
    };
    ASSERT_TRUE(OrvelleTestDoubleClick(hTree, pt.x, pt.y));
    EXPECT_TRUE(State(hTree, hFolder) & TVIS_EXPANDED);
    CNotifyLog::Get().m_answer = nullptr;
    static const struct
    {
        UINT nKey;
        std::vector<UINT> codes;
        const char16_t* pszCaret;
    } kKeys[] = {
        {VK_RIGHT, {TVN_KEYDOWN, TVN_SELCHANGINGW, TVN_SELCHANGEDW}, u"Page"},
        {VK_LEFT, {TVN_KEYDOWN, TVN_SELCHANGINGW, TVN_SELCHANGEDW}, u"Folder"},
        {VK_LEFT, {TVN_KEYDOWN, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}, u"Folder"},
        {VK_SUBTRACT, {TVN_KEYDOWN, TVN_ITEMEXPANDINGW}, u"Folder"},
        {VK_ADD, {TVN_KEYDOWN, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}, u"Folder"},
        {VK_UP, {TVN_KEYDOWN, TVN_SELCHANGINGW, TVN_SELCHANGEDW}, u"Web Site"},
        {VK_END, {TVN_KEYDOWN, TVN_SELCHANGINGW, TVN_SELCHANGEDW}, u"Page"},
        {VK_DOWN, {TVN_KEYDOWN}, u"Page"},
        {VK_RETURN, {TVN_KEYDOWN, NM_RETURN}, u"Page"},
    };
    for (const auto& k : kKeys)
    {
        CNotifyLog::Get().Clear();
        ASSERT_TRUE(OrvelleTestKey(k.nKey));
        std::vector<ExpectedNotification> expected;
        for (UINT nCode : k.codes)
        {
            expected.push_back({nCode});
        }
        ExpectNotifications(expected, "key " + std::to_string(k.nKey));
        EXPECT_EQ(Text(hTree, Next(hTree, TVGN_CARET, nullptr)), k.pszCaret) << "key " << k.nKey;
        if (k.codes.size() > 1 && k.codes[1] == TVN_SELCHANGINGW)
        {
            EXPECT_EQ(CNotifyLog::Get().m_notifications[1].nItem, TVC_BYKEYBOARD) << "key " << k.nKey;
        }
    }
    EXPECT_EQ(Next(hTree, TVGN_CARET, nullptr), hPage);
}
} // namespace
