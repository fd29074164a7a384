// The "Select Page" dialog on small site structures, driven as a person would: the tree it shows, what it
// preselects, OK and double clicks on pages, folders and the root, the folder it remembers, and resizing by
// the size grip, maximising and restoring. The DPI test also runs at 120 and 192 DPI (see CMakeLists.txt).
#include "site/SelectPageDialog.h"
#include "platform/user/Input.h"
#include "site/Resource.h"
#include "tests/support/ModuleWindowTest.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The shape matters to the tests below. Archive sits inside Events and May inside Archive, so
// showing May means opening two folders. Home and About lie at the top level, one before and one
// after the folder. No name occurs twice, so a lookup by text is unambiguous. The tree built from
// this reads "Web Site:0{Home:1 Events:2{June:1 Archive:2{May:1}} About:1}".
const char16_t kSite[] =
    u"<site name=\"Demo\">"
    u"<page name=\"Home\" url=\"./index.html\"/>"
    u"<folder name=\"Events\">"
    u"<page name=\"June\" url=\"./events/june.html\"/>"
    u"<folder name=\"Archive\"><page name=\"May\" url=\"./events/archive/may.html\"/></folder>"
    u"</folder>"
    u"<page name=\"About\" url=\"./about.html\"/>"
    u"</site>";

// UTF-8 lets tree texts and attributes be compared with the plain literals in the tables and be
// joined into std::string messages.
std::string U8(const CString& str)
{
    return str.ToUtf8();
}

// The tree as "text:image{children}" in pre-order.
std::string Dump(CTreeCtrl& tree, HTREEITEM hItem)
{
    std::string strText;
    for (; hItem; hItem = tree.GetNextSiblingItem(hItem))
    {
        int nImage = -1, nSelected = -1;
        tree.GetItemImage(hItem, nImage, nSelected);
        // strText is local to one level of the tree, so the space goes between siblings and not
        // before the first child. The level below comes back from the recursive call already
        // joined, and the braces are put round it there.
        strText += (strText.empty() ? "" : " ") + U8(tree.GetItemText(hItem)) + ":" + std::to_string(nImage);
        // A second number appears when the image for the selected state differs from the normal
        // one. The expected strings contain no slash, so they also require that selecting an item
        // does not change its picture.
        if (nSelected != nImage)
        {
            strText += "/" + std::to_string(nSelected);
        }
        if (HTREEITEM hChild = tree.GetChildItem(hItem))
        {
            strText += "{" + Dump(tree, hChild) + "}";
        }
    }
    return strText;
}

// Searches depth first: an item, then everything below it, then its next sibling. With duplicate
// names the first in the tree's order wins. A null hItem skips the loop and gives nullptr, which
// is how the recursion ends at an item without children.
HTREEITEM FindText(CTreeCtrl& tree, HTREEITEM hItem, const char* pszText)
{
    for (; hItem; hItem = tree.GetNextSiblingItem(hItem))
    {
        if (U8(tree.GetItemText(hItem)) == pszText)
        {
            return hItem;
        }
        if (HTREEITEM hFound = FindText(tree, tree.GetChildItem(hItem), pszText))
        {
            return hFound;
        }
    }
    return nullptr;
}

// The search starts at the root item itself, so "Web Site" can be looked up like a page or a
// folder. The result is nullptr when no item has the text; the comparison is exact, letter case
// included.
HTREEITEM Item(CSelectPageDialog& dialog, const char* pszText)
{
    return FindText(dialog.m_tree, dialog.m_tree.GetRootItem(), pszText);
}

bool IsExpanded(CSelectPageDialog& dialog, const char* pszText)
{
    return dialog.m_tree.GetItemState(Item(dialog, pszText), TVIS_EXPANDED) != 0;
}

// A point on the item's label, or on its button, in the tree's client coordinates.
POINT LabelPoint(CSelectPageDialog& dialog, const char* pszText)
{
    CRect rect;
    // The call fails for an item hidden in a closed folder, so this doubles as a check that the
    // item is shown. Folders above it must be opened before this is called. TRUE asks for the
    // rectangle of the text alone, which makes the centre a point on the label and not on the
    // button or icon.
    EXPECT_TRUE(dialog.m_tree.GetItemRect(Item(dialog, pszText), &rect, TRUE)) << pszText << " is visible";
    return rect.CenterPoint();
}

// Finds the button without knowing the indent or the button's size: from the middle of the label
// it steps left one pixel at a time and asks the tree what lies there. The first point that
// belongs to the same item and is flagged as its button is returned.
POINT ButtonPoint(CSelectPageDialog& dialog, const char* pszText)
{
    const POINT label = LabelPoint(dialog, pszText);
    for (int x = label.x; x >= 0; --x)
    {
        UINT nFlags = 0;
        if (dialog.m_tree.HitTest(CPoint(x, label.y), &nFlags) == Item(dialog, pszText) &&
            (nFlags & TVHT_ONITEMBUTTON))
        {
            return {x, label.y};
        }
    }
    // An item with no children ends up here. The failure is recorded but the function still has to
    // return a point, so the caller's click then lands on the label.
    ADD_FAILURE() << pszText << " has no button";
    return label;
}

void ClickItem(CSelectPageDialog& dialog, const char* pszText)
{
    const POINT pt = LabelPoint(dialog, pszText);
    OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
}

void DoubleClickItem(CSelectPageDialog& dialog, const char* pszText)
{
    const POINT pt = LabelPoint(dialog, pszText);
    OrvelleTestDoubleClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
}

BOOL OkEnabled(HWND hDlg)
{
    return IsWindowEnabled(GetDlgItem(hDlg, IDOK));
}

// The default "(none)" tells a value that was never written from one written as something else.
// Tests that expect "(none)" need settings that no earlier step has recorded a folder in.
CString LastExpanded()
{
    return AfxGetApp()->GetProfileString(u"Settings", u"LastExpanded", u"(none)");
}

// Each test calls Run one or more times and then looks at the members. The document and the dialog
// object outlive DoModal so that m_pSelected can still be read after the window has closed. The
// next Run parses anew and replaces the dialog, so node pointers taken from an earlier run must
// not be kept.
class SiteSelectPageDialog : public CModuleWindowTest
{
protected:
    // Runs the dialog on the text, with the steps when it waits for input.
    INT_PTR Run(const char16_t* pszText, const char16_t* pszPreselect,
                std::function<void(CSelectPageDialog&)> steps)
    {
        m_site.Parse(pszText);
        m_dialog = std::make_unique<CSelectPageDialog>();
        m_dialog->m_pSiteStructure = &m_site;
        m_dialog->m_strPreselect = pszPreselect;
        // Registered before DoModal, because DoModal does not return until the dialog has ended;
        // the steps have to run from inside its loop. An ASSERT that fails in the steps leaves
        // just that lambda, and the code after the call still ends the dialog.
        WhenModal(
            [this, steps](HWND hDlg)
            {
                EXPECT_EQ(hDlg, m_dialog->m_hWnd);
                steps(*m_dialog);
                // Steps that pressed OK or Cancel, or double-clicked a page, have already closed
                // the dialog. Ending it again here would replace the result the test wants to see.
                if (IsWindow(hDlg) && IsWindowVisible(hDlg))
                {
                    // Left open by the steps: ended here, so the loop does not wait for ever.
                    m_bLeftOpen = true;
                    // IDABORT is neither IDOK nor IDCANCEL, so a run ended here cannot be mistaken
                    // for one that the steps finished themselves.
                    m_dialog->EndDialog(IDABORT);
                }
            });
        // Clears what an earlier Run in the same test left behind. The callback can set it again
        // only once DoModal is running.
        m_bLeftOpen = false;
        return m_dialog->DoModal();
    }

    // Declared before m_dialog and therefore destroyed after it: the dialog holds a plain pointer
    // to this object, and the tree's items point at its nodes.
    CSiteStructure m_site;
    std::unique_ptr<CSelectPageDialog> m_dialog;
    bool m_bLeftOpen = false;
};

TEST_F(SiteSelectPageDialog, TheTreeShowsTheFoldersAndPagesOfTheDocumentInItsOrder)
{
    static const struct
    {
        const char* pszName;
        const char16_t* pszText;
        // Written in the form Dump produces, where image 0 is the root, 1 a page and 2 a folder.
        // The root's text comes from the dialog and not from the document: kSite is named "Demo"
        // and still shows "Web Site".
        const char* pszTree;
    } kCases[] = {
        {"folders and pages", kSite, "Web Site:0{Home:1 Events:2{June:1 Archive:2{May:1}} About:1}"},
        {"names in any letter case",
         u"<site><PAGE name=\"A\"/><Folder name=\"B\"><pAgE name=\"C\"/></Folder></site>",
         "Web Site:0{A:1 B:2{C:1}}"},
        {"unknown elements are skipped with everything in them",
         u"<site><group><page name=\"Hidden\"/><folder name=\"Gone\"/></group><page name=\"Shown\"/>"
         u"<page name=\"Outer\"><note/><page name=\"Inner\"/></page></site>",
         "Web Site:0{Shown:1 Outer:1{Inner:1}}"},
        {"duplicate names",
         u"<site><page name=\"Same\"/><folder name=\"F\"><page name=\"Same\"/></folder></site>",
         "Web Site:0{Same:1 F:2{Same:1}}"},
        {"a page without a name", u"<site><page url=\"./x.html\"/></site>", "Web Site:0{:1}"},
        {"an empty document", u"", "Web Site:0"},
        {"the root element alone", u"<site/>", "Web Site:0"},
    };
    for (const auto& c : kCases)
    {
        std::string strTree;
        Run(c.pszText, u"",
            [&](CSelectPageDialog& dialog)
            {
                // Taken while the dialog is open, since the tree control is gone by the time Run
                // returns; the comparison can wait until then.
                strTree = Dump(dialog.m_tree, dialog.m_tree.GetRootItem());
                // The root stands for no element and carries 0, so code that casts item data to a
                // node has to expect a null pointer.
                EXPECT_EQ(dialog.m_tree.GetItemData(dialog.m_tree.GetRootItem()), 0u) << c.pszName;
                // Open, unless it has nothing to show.
                const HTREEITEM hRoot = dialog.m_tree.GetRootItem();
                EXPECT_EQ(dialog.m_tree.GetItemState(hRoot, TVIS_EXPANDED) != 0,
                          dialog.m_tree.ItemHasChildren(hRoot))
                    << c.pszName;
                EXPECT_EQ(dialog.m_tree.GetSelectedItem(), nullptr) << c.pszName;
            });
        EXPECT_EQ(strTree, c.pszTree) << c.pszName;
    }

    // Each item carries its element; the element names are lower case in the document now.
    Run(u"<site><PAGE name=\"A\" url=\"./a.html\"/><Folder name=\"B\"/></site>", u"",
        [&](CSelectPageDialog& dialog)
        {
            auto* pA = reinterpret_cast<CSiteNode*>(dialog.m_tree.GetItemData(Item(dialog, "A")));
            auto* pB = reinterpret_cast<CSiteNode*>(dialog.m_tree.GetItemData(Item(dialog, "B")));
            ASSERT_NE(pA, nullptr);
            ASSERT_NE(pB, nullptr);
            // The same pointer, not just an equal name: the item refers to the node inside m_site,
            // so the document must stay unchanged while the dialog is in use.
            EXPECT_EQ(pA, m_site.FindByName(u"A"));
            EXPECT_EQ(U8(pA->m_strName), "page");
            EXPECT_EQ(U8(pB->m_strName), "folder");
        });
}

TEST_F(SiteSelectPageDialog, APageNamedByTheCallerIsSelectedAndShown)
{
    // The cases cover a page two folders deep, a name in other letter case, a folder, the root's
    // own text and a name that matches nothing.
    static const struct
    {
        const char16_t* pszPreselect;
        const char* pszSelected; // nullptr: nothing
    } kCases[] = {
        {u"May", "May"},           {u"JUNE", "June"},     {u"Events", "Events"},
        {u"Web Site", "Web Site"}, {u"Nowhere", nullptr},
    };
    for (const auto& c : kCases)
    {
        const std::string strCase = U8(CString(c.pszPreselect));
        Run(kSite, c.pszPreselect,
            [&](CSelectPageDialog& dialog)
            {
                const HTREEITEM hSelected = dialog.m_tree.GetSelectedItem();
                EXPECT_EQ(hSelected, c.pszSelected ? Item(dialog, c.pszSelected) : nullptr) << strCase;
                if (c.pszSelected)
                {
                    CRect rect;
                    // May starts inside two closed folders. A rectangle for its label exists only
                    // if the preselection opened both Events and Archive.
                    EXPECT_TRUE(dialog.m_tree.GetItemRect(hSelected, &rect, TRUE)) << strCase << ": shown";
                }
            });
    }
    // Of two pages of one name, the first in the tree's order.
    Run(u"<site><folder name=\"F\"><page name=\"Same\" url=\"./f/same.html\"/></folder>"
        u"<page name=\"Same\" url=\"./same.html\"/></site>",
        u"same",
        [&](CSelectPageDialog& dialog)
        {
            // The document has "Same" inside F and again at the top level. The url tells the two
            // apart, which the item's text could not.
            auto* pNode =
                reinterpret_cast<CSiteNode*>(dialog.m_tree.GetItemData(dialog.m_tree.GetSelectedItem()));
            ASSERT_NE(pNode, nullptr);
            EXPECT_EQ(U8(pNode->GetAttribute(u"url")), "./f/same.html");
        });
}

TEST_F(SiteSelectPageDialog, OkAndDoubleClicksPickPagesAndLeaveFoldersAndTheRoot)
{
    // A page clicked, then OK.
    INT_PTR nResult = Run(kSite, u"",
                          [](CSelectPageDialog& dialog)
                          {
                              ClickItem(dialog, "About");
                              EXPECT_TRUE(OkEnabled(dialog.m_hWnd));
                              OrvelleTestClickCenter(dialog.GetDlgItem(IDOK)->m_hWnd);
                          });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(m_bLeftOpen);
    ASSERT_NE(m_dialog->m_pSelected, nullptr);
    EXPECT_EQ(U8(m_dialog->m_pSelected->GetAttribute(u"url")), "./about.html");

    // A folder disables OK; OK itself leaves the dialog open; a page enables OK again.
    nResult = Run(kSite, u"",
                  [](CSelectPageDialog& dialog)
                  {
                      ClickItem(dialog, "Events");
                      EXPECT_FALSE(OkEnabled(dialog.m_hWnd));
                      // The command is sent directly because a click on the disabled button would
                      // not produce it. This way the dialog's own handling of OK is tested, and
                      // not just the state of the button.
                      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDOK)->m_hWnd));
                      EXPECT_TRUE(dialog.IsWindowVisible()) << "a folder is not a page";
                      ClickItem(dialog, "Home");
                      EXPECT_TRUE(OkEnabled(dialog.m_hWnd));
                      // The root leaves OK as it was.
                      ClickItem(dialog, "Events");
                      // Events is clicked first so that OK is already disabled when the root is
                      // selected. Coming from Home, the button would be enabled and stay so.
                      ClickItem(dialog, "Web Site");
                      EXPECT_FALSE(OkEnabled(dialog.m_hWnd));
                      dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      EXPECT_TRUE(dialog.IsWindowVisible()) << "the root is not a page";
                  });
    // The steps never got the dialog to close, so Run ended it. m_pSelected still names Events: OK
    // on a folder stores the node although the dialog stays open, and the later OK on the root
    // does not replace it.
    EXPECT_TRUE(m_bLeftOpen);
    ASSERT_NE(m_dialog->m_pSelected, nullptr);
    EXPECT_EQ(U8(m_dialog->m_pSelected->GetAttribute(u"name")), "Events") << "the folder OK was pressed on";

    // A double click on a folder opens and closes it and leaves the dialog open; on a page it picks it.
    nResult = Run(kSite, u"",
                  [](CSelectPageDialog& dialog)
                  {
                      EXPECT_FALSE(IsExpanded(dialog, "Events"));
                      DoubleClickItem(dialog, "Events");
                      EXPECT_TRUE(dialog.IsWindowVisible());
                      EXPECT_TRUE(IsExpanded(dialog, "Events"));
                      DoubleClickItem(dialog, "Events");
                      EXPECT_FALSE(IsExpanded(dialog, "Events"));
                      // Two double clicks have opened and closed the folder. It is opened a third
                      // time because June has to be visible before its label can be clicked.
                      DoubleClickItem(dialog, "Events");
                      DoubleClickItem(dialog, "June");
                  });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(m_bLeftOpen);
    ASSERT_NE(m_dialog->m_pSelected, nullptr);
    EXPECT_EQ(U8(m_dialog->m_pSelected->GetAttribute(u"name")), "June");

    // An empty document: OK does nothing, Cancel closes.
    nResult = Run(u"", u"",
                  [](CSelectPageDialog& dialog)
                  {
                      // OK is pressed twice in this run, first with nothing selected and then with
                      // the root selected. Neither gives a node, so the dialog stays open and
                      // m_pSelected is still null at the end.
                      OrvelleTestClickCenter(dialog.GetDlgItem(IDOK)->m_hWnd);
                      EXPECT_TRUE(dialog.IsWindowVisible());
                      ClickItem(dialog, "Web Site");
                      OrvelleTestClickCenter(dialog.GetDlgItem(IDOK)->m_hWnd);
                      EXPECT_TRUE(dialog.IsWindowVisible());
                      OrvelleTestClickCenter(dialog.GetDlgItem(IDCANCEL)->m_hWnd);
                  });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_FALSE(m_bLeftOpen);
    EXPECT_EQ(m_dialog->m_pSelected, nullptr);
}

TEST_F(SiteSelectPageDialog, TheFolderExpandedLastIsShownWhenNoPageIsNamed)
{
    // Opening a folder by its button records it; closing it, and the root, record nothing.
    Run(kSite, u"",
        [](CSelectPageDialog& dialog)
        {
            EXPECT_EQ(U8(LastExpanded()), "(none)");
            POINT pt = ButtonPoint(dialog, "Events");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_TRUE(IsExpanded(dialog, "Events"));
            EXPECT_EQ(U8(LastExpanded()), "Events");
            pt = ButtonPoint(dialog, "Archive");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_EQ(U8(LastExpanded()), "Archive");
            pt = ButtonPoint(dialog, "Archive");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_FALSE(IsExpanded(dialog, "Archive"));
            EXPECT_EQ(U8(LastExpanded()), "Archive") << "closing records nothing";
            pt = ButtonPoint(dialog, "Web Site");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            // The root starts open, so the first click closes it and this one opens it again. It
            // takes the opening to show that the root is left out of the record. The same point
            // serves twice because the root's row does not move.
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_EQ(U8(LastExpanded()), "Archive") << "the root is not recorded";
        });

    // The next run without a page to select shows that folder open; one that names a page selects it and
    // leaves the folder closed; the placeholder text names no page.
    static const struct
    {
        // "Nowhere" selects nothing and still keeps Archive closed: a text other than the
        // placeholder counts as naming a page, found or not. The cases run in this order on one
        // stored value, so opening Archive for the first case must leave "Archive" recorded for
        // the second.
        const char16_t* pszPreselect;
        bool bArchiveOpen;
        const char* pszSelected;
    } kCases[] = {
        {u"", true, nullptr},
        {u"Click 'Select' to choose a page", true, nullptr},
        {u"Home", false, "Home"},
        {u"Nowhere", false, nullptr},
    };
    for (const auto& c : kCases)
    {
        const std::string strCase = U8(CString(c.pszPreselect));
        Run(kSite, c.pszPreselect,
            [&](CSelectPageDialog& dialog)
            {
                EXPECT_EQ(IsExpanded(dialog, "Archive"), c.bArchiveOpen) << strCase;
                EXPECT_EQ(IsExpanded(dialog, "Events"), c.bArchiveOpen) << strCase << ": its parent too";
                if (c.bArchiveOpen)
                {
                    // Called for the check inside it and not for the point: May's label has a
                    // rectangle only if both folders above it are open.
                    LabelPoint(dialog, "May");
                }
                EXPECT_EQ(dialog.m_tree.GetSelectedItem(),
                          c.pszSelected ? Item(dialog, c.pszSelected) : nullptr)
                    << strCase;
            });
    }

    // A remembered folder that is not in the tree is ignored.
    AfxGetApp()->WriteProfileString(u"Settings", u"LastExpanded", u"Gone");
    Run(kSite, u"", [](CSelectPageDialog& dialog) { EXPECT_FALSE(IsExpanded(dialog, "Events")); });
}

// Only a state of exactly "expanded" counts: a folder opened while it is selected, or opened again, keeps
// the name recorded before.
TEST_F(SiteSelectPageDialog, OnlyAFolderOpenedForTheFirstTimeUnselectedIsRecorded)
{
    Run(kSite, u"",
        [](CSelectPageDialog& dialog)
        {
            ClickItem(dialog, "Events");
            POINT pt = ButtonPoint(dialog, "Events");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_TRUE(IsExpanded(dialog, "Events"));
            EXPECT_EQ(U8(LastExpanded()), "(none)") << "selected while opened";
            pt = ButtonPoint(dialog, "Archive");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_EQ(U8(LastExpanded()), "Archive");
            pt = ButtonPoint(dialog, "Events");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            // Events is closed by the click before. Moving the selection to Home rules out the
            // selection as the reason nothing is recorded; what remains is that the folder has
            // been open before. The stored point is still right, since the rows above Events have
            // not changed.
            ClickItem(dialog, "Home");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            EXPECT_TRUE(IsExpanded(dialog, "Events"));
            EXPECT_EQ(U8(LastExpanded()), "Archive") << "opened a second time";
        });
}

// The DISABLED_ prefix keeps GoogleTest from running this in an ordinary run. The next test starts
// it in a process of its own and hands over the settings folder in ORVELLE_TEST_CONFIG; without
// that variable it fails at once.
TEST_F(SiteSelectPageDialog, DISABLED_SecondProcessOpensTheRememberedFolder)
{
    const char* pszConfig = std::getenv("ORVELLE_TEST_CONFIG");
    ASSERT_NE(pszConfig, nullptr);
    // Has to come before Run, so that the dialog reads the settings the first process wrote.
    setenv("XDG_CONFIG_HOME", pszConfig, 1);
    Run(kSite, u"", [](CSelectPageDialog& dialog) { EXPECT_TRUE(IsExpanded(dialog, "Archive")); });
}

TEST_F(SiteSelectPageDialog, TheRememberedFolderSurvivesARestartOfTheProgram)
{
    Run(kSite, u"",
        [](CSelectPageDialog& dialog)
        {
            POINT pt = ButtonPoint(dialog, "Events");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
            pt = ButtonPoint(dialog, "Archive");
            OrvelleTestClick(dialog.m_tree.m_hWnd, pt.x, pt.y);
        });
    ASSERT_EQ(U8(LastExpanded()), "Archive");
    // The name must match the disabled test above letter for letter. The assertion before it makes
    // sure the value is stored here, so a failure in the second process points to reading it back.
    EXPECT_TRUE(RunTestInOwnProcess("SiteSelectPageDialog.DISABLED_SecondProcessOpensTheRememberedFolder",
                                    "ORVELLE_TEST_CONFIG", ConfigFolder()));
}

CRect ChildRect(HWND hDlg, int nID)
{
    CRect rect;
    GetWindowRect(GetDlgItem(hDlg, nID), &rect);
    // Maps both corners from the screen to the dialog's client area. Layouts taken at different
    // times can then be compared even if the dialog itself has moved.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

CRect WindowRect(HWND hWnd)
{
    CRect rect;
    GetWindowRect(hWnd, &rect);
    return rect;
}

// Where the controls are, by ID.
struct Layout
{
    CRect tree, ok, cancel, grip;
};

Layout LayoutOf(HWND hDlg)
{
    return {ChildRect(hDlg, IDC_SITE_TREE), ChildRect(hDlg, IDOK), ChildRect(hDlg, IDCANCEL),
            ChildRect(hDlg, IDC_SIZE_GRIP)};
}

// Checks how the controls share a change in size. With dx 120 and dy 80, the tree keeps its top
// left corner and gains 120 by 80, while OK, Cancel and the grip keep their size and shift by 120
// and 80. With 0 and 0 it demands the very same layout.
void ExpectMovedBy(const Layout& before, const Layout& after, int dx, int dy, const char* pszWhen)
{
    EXPECT_EQ(after.tree,
              CRect(before.tree.left, before.tree.top, before.tree.right + dx, before.tree.bottom + dy))
        << pszWhen << ": the tree grows";
    for (auto [pBefore, pAfter, pszName] :
         {std::tuple{&before.ok, &after.ok, "OK"}, std::tuple{&before.cancel, &after.cancel, "Cancel"},
          std::tuple{&before.grip, &after.grip, "the grip"}})
    {
        CRect moved = *pBefore;
        moved.OffsetRect(dx, dy);
        EXPECT_EQ(*pAfter, moved) << pszWhen << ": " << pszName << " moves";
    }
}

TEST_F(SiteSelectPageDialog, TheGripSizesTheDialogNoSmallerThanItOpenedAndTheControlsFollow)
{
    Run(kSite, u"",
        [](CSelectPageDialog& dialog)
        {
            const HWND hDlg = dialog.m_hWnd;
            EXPECT_TRUE(dialog.GetStyle() & WS_CLIPCHILDREN);
            EXPECT_TRUE(dialog.GetStyle() & WS_THICKFRAME);
            const HWND hGrip = GetDlgItem(hDlg, IDC_SIZE_GRIP);
            ASSERT_NE(hGrip, nullptr);
            // The mask leaves bits 8 to 15 out of the comparison; the rest of the style has to
            // match exactly.
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hGrip, GWL_STYLE)) & 0xFFFF00FFu, 0x5400001Cu);
            EXPECT_TRUE(IsWindowVisible(hGrip));
            CRect rcClient;
            GetClientRect(hDlg, &rcClient);
            const Layout opened = LayoutOf(hDlg);
            EXPECT_EQ(opened.grip, CRect(rcClient.right - GetSystemMetrics(SM_CXVSCROLL),
                                         rcClient.bottom - GetSystemMetrics(SM_CYHSCROLL), rcClient.right,
                                         rcClient.bottom))
                << "in the bottom right corner";
            const CRect rcOpened = WindowRect(hDlg);
            MINMAXINFO info{};
            dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            // The smallest size is that of the whole window, frame included, so it is compared
            // with the window rectangle and not the client area. The structure starts zeroed, so
            // the numbers must have come from the dialog's answer.
            EXPECT_EQ(info.ptMinTrackSize.x, rcOpened.Width());
            EXPECT_EQ(info.ptMinTrackSize.y, rcOpened.Height());

            // Dragged 120 to the right and 80 down.
            const CPoint grip = CRect(0, 0, opened.grip.Width(), opened.grip.Height()).CenterPoint();
            // The middle of the grip in the dialog's coordinates, where the line above has it in
            // the grip's own. The press goes to the grip, but the move and the release go to the
            // dialog, so each needs its own form of the same spot.
            CPoint at = opened.grip.CenterPoint();
            ASSERT_TRUE(OrvelleTestMouseButton(hGrip, grip.x, grip.y, VK_LBUTTON, TRUE));
            ASSERT_TRUE(OrvelleTestMouseMove(hDlg, at.x + 120, at.y + 80));
            ASSERT_TRUE(OrvelleTestMouseButton(hDlg, at.x + 120, at.y + 80, VK_LBUTTON, FALSE));
            const CRect rcLarger = WindowRect(hDlg);
            EXPECT_EQ(rcLarger.Width(), rcOpened.Width() + 120);
            EXPECT_EQ(rcLarger.Height(), rcOpened.Height() + 80);
            EXPECT_EQ(rcLarger.TopLeft(), rcOpened.TopLeft());
            ExpectMovedBy(opened, LayoutOf(hDlg), 120, 80, "larger");

            // Dragged far up and left: no smaller than it opened, the controls back where they were.
            const Layout larger = LayoutOf(hDlg);
            // Read again because the first drag carried the grip along with the corner.
            at = larger.grip.CenterPoint();
            ASSERT_TRUE(OrvelleTestMouseButton(hGrip, grip.x, grip.y, VK_LBUTTON, TRUE));
            // Far enough to pass the limit: after growing by 120 and 80, moving back by 400 and
            // 300 would leave the dialog 280 narrower and 220 shorter than it opened. It has to
            // stop at the opening size instead.
            ASSERT_TRUE(OrvelleTestMouseMove(hDlg, at.x - 400, at.y - 300));
            ASSERT_TRUE(OrvelleTestMouseButton(hDlg, at.x - 400, at.y - 300, VK_LBUTTON, FALSE));
            EXPECT_EQ(WindowRect(hDlg), rcOpened);
            ExpectMovedBy(opened, LayoutOf(hDlg), 0, 0, "back to the smallest");
        });
}

TEST_F(SiteSelectPageDialog, MaximisingHidesTheGripAndRestoringShowsIt)
{
    Run(kSite, u"",
        [](CSelectPageDialog& dialog)
        {
            const HWND hDlg = dialog.m_hWnd;
            const HWND hGrip = GetDlgItem(hDlg, IDC_SIZE_GRIP);
            const Layout opened = LayoutOf(hDlg);
            CRect rcOpened;
            GetClientRect(hDlg, &rcOpened);
            ASSERT_TRUE(OrvelleTestDesktopCommand(hDlg, SC_MAXIMIZE));
            EXPECT_TRUE(dialog.IsZoomed());
            EXPECT_FALSE(IsWindowVisible(hGrip));
            CRect rcMax;
            GetClientRect(hDlg, &rcMax);
            EXPECT_GT(rcMax.Width(), rcOpened.Width());
            EXPECT_GT(rcMax.Height(), rcOpened.Height());
            const Layout maximised = LayoutOf(hDlg);
            // The maximised size depends on the screen, so the expected shift is taken from the
            // growth of the client area. If that went from 450 to 1000 wide, the tree's right edge
            // would have to move by 550.
            EXPECT_EQ(maximised.tree.right, opened.tree.right + rcMax.Width() - rcOpened.Width());
            EXPECT_EQ(maximised.ok.bottom, opened.ok.bottom + rcMax.Height() - rcOpened.Height());
            ASSERT_TRUE(OrvelleTestDesktopCommand(hDlg, SC_RESTORE));
            EXPECT_FALSE(dialog.IsZoomed());
            EXPECT_TRUE(IsWindowVisible(hGrip));
            ExpectMovedBy(opened, LayoutOf(hDlg), 0, 0, "restored");
        });
}

// The icons and the tree's rows at the screen's DPI (the program runs at 96, 120 and 192).
using SiteSelectPageDpi = SiteSelectPageDialog;

// The alias uses the same fixture under a second suite name, so a filter can pick this test alone
// for the runs at other resolutions.
TEST_F(SiteSelectPageDpi, TheIconsAndRowsFollowTheScreensDpi)
{
    const int nDpi = GetDeviceCaps(CWindowDC(nullptr).GetSafeHdc(), LOGPIXELSX);
    // The icons, and the dialog's client size from the base units of "MS Shell Dlg" 8 (6 x 12, 8 x 15 and
    // 12 x 23 pixels).
    static const struct
    {
        int nDpi;
        int nIcon;
        // From 300 x 254 dialog units: the width is 300 times the base width over 4, the height
        // 254 times the base height over 8. At 96 DPI that is 300 * 6 / 4 = 450 and 254 * 12 / 8 =
        // 381; at 120 DPI 254 * 15 / 8 = 476.25 becomes 476.
        CSize sizeClient;
    } kCases[] = {{96, 16, {450, 381}}, {120, 24, {600, 476}}, {192, 32, {900, 730}}};
    const auto* pCase =
        std::find_if(std::begin(kCases), std::end(kCases), [&](const auto& c) { return c.nDpi == nDpi; });
    ASSERT_NE(pCase, std::end(kCases)) << "run at " << nDpi << " DPI";
    // Without this, a run meant for 192 DPI that came up at 96 would match the first case and
    // pass. The variable is optional, so a plain run takes the screen as it is.
    if (const char* pszWanted = std::getenv("ORVELLE_TEST_DPI"))
    {
        ASSERT_EQ(nDpi, std::atoi(pszWanted)) << "the DPI the run asks for";
    }
    // The size does not grow evenly with the DPI: 72 gives 24, 96 gives 16, and 288 gives no more
    // than 192 does. These values are checked directly because the table has no screen for them.
    EXPECT_EQ(CSelectPageDialog::IconSizeAt(72), 24);
    EXPECT_EQ(CSelectPageDialog::IconSizeAt(144), 24);
    EXPECT_EQ(CSelectPageDialog::IconSizeAt(288), 32);

    // June is named so that an item is selected and visible; the row height is measured on the
    // selected item further down.
    Run(kSite, u"June",
        [&](CSelectPageDialog& dialog)
        {
            int cx = 0, cy = 0;
            ASSERT_TRUE(ImageList_GetIconSize(dialog.m_imageList.GetSafeHandle(), &cx, &cy));
            EXPECT_EQ(cx, pCase->nIcon) << nDpi << " DPI";
            EXPECT_EQ(cy, pCase->nIcon) << nDpi << " DPI";
            EXPECT_EQ(dialog.m_imageList.GetImageCount(), 3);
            EXPECT_EQ(dialog.m_tree.GetImageList(TVSIL_NORMAL), &dialog.m_imageList);
            // Each image is the icon's own picture of that size.
            for (int i = 0; i < 3; ++i)
            {
                // The order is that of the image list, the same 0, 1 and 2 that Dump prints for
                // root, page and folder.
                static const int kIcons[] = {IDI_WEB_SITE, IDI_PAGE, IDI_FOLDER};
                auto hIcon =
                    static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIcons[i]),
                                                  IMAGE_ICON, pCase->nIcon, pCase->nIcon, 0));
                ASSERT_NE(hIcon, nullptr);
                CDC expected, drawn;
                expected.CreateCompatibleDC(nullptr);
                drawn.CreateCompatibleDC(nullptr);
                CBitmap bmExpected, bmDrawn;
                bmExpected.CreateBitmap(pCase->nIcon, pCase->nIcon, 1, 32, nullptr);
                bmDrawn.CreateBitmap(pCase->nIcon, pCase->nIcon, 1, 32, nullptr);
                CBitmap* pOldExpected = expected.SelectObject(&bmExpected);
                CBitmap* pOldDrawn = drawn.SelectObject(&bmDrawn);
                // Both bitmaps get the same white ground, since it shows through the transparent
                // parts of an icon. Different grounds would make equal pictures compare as
                // different.
                expected.FillSolidRect(0, 0, pCase->nIcon, pCase->nIcon, RGB(255, 255, 255));
                drawn.FillSolidRect(0, 0, pCase->nIcon, pCase->nIcon, RGB(255, 255, 255));
                DrawIconEx(expected.GetSafeHdc(), 0, 0, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
                dialog.m_imageList.Draw(&drawn, i, CPoint(0, 0), ILD_TRANSPARENT);
                // The bitmaps are taken out of their device contexts before their bits are read
                // and before either object is destroyed.
                expected.SelectObject(pOldExpected);
                drawn.SelectObject(pOldDrawn);
                // One DWORD per pixel of a 32-bit bitmap, so 16 x 16 gives 256 entries and 1024
                // bytes. b takes its size from a and has to follow it in the declaration.
                std::vector<DWORD> a(static_cast<size_t>(pCase->nIcon * pCase->nIcon)), b(a.size());
                bmExpected.GetBitmapBits(static_cast<DWORD>(a.size() * 4), a.data());
                bmDrawn.GetBitmapBits(static_cast<DWORD>(b.size() * 4), b.data());
                EXPECT_EQ(a, b) << "image " << i << " at " << nDpi << " DPI";
                // The icon was loaded without LR_SHARED, so it belongs to this loop and is freed
                // on each pass.
                DestroyIcon(hIcon);
            }
            // A row holds its icon.
            EXPECT_GE(dialog.m_tree.GetItemHeight(), pCase->nIcon);
            CRect rcRow;
            // FALSE asks for the whole row, where LabelPoint asks for the text alone; the height
            // of the row is what has to equal the item height.
            ASSERT_TRUE(dialog.m_tree.GetItemRect(dialog.m_tree.GetSelectedItem(), &rcRow, FALSE));
            EXPECT_EQ(rcRow.Height(), dialog.m_tree.GetItemHeight());
            // 300 x 254 dialog units.
            CRect rcClient;
            dialog.GetClientRect(&rcClient);
            EXPECT_EQ(rcClient.Width(), pCase->sizeClient.cx) << nDpi << " DPI";
            EXPECT_EQ(rcClient.Height(), pCase->sizeClient.cy) << nDpi << " DPI";
        });
}
} // namespace
