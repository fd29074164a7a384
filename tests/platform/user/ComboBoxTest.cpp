// The "ComboBox" control against what Windows does: the searches with their wrap-around, the sorted order,
// the notifications of the user's choices against CB_SETCURSEL, the drop-down list's keyboard and mouse, the
// edit's notifications, heights, owner drawing and what assistive technology reads.
#include "tests/platform/user/ControlTestSupport.h"

namespace
{
// Tests that create several combo boxes add small offsets to this id, such as kId + 1, so that
// each keeps its own notifications. The owner-drawn test also expects this value back as CtlID.
constexpr int kId = 30;

// The fixture's helpers talk to the control through window messages and window functions alone, so
// the tests check what a program would see.
class UserComboBox : public CControlTest
{
protected:
    // For the dropping styles cy is the height with the list open, and the window itself ends up
    // shorter. For CBS_SIMPLE it is the window's own height. The fixed width of 160 is relied on
    // by the height test and by the test of text that must stop at the edge.
    HWND Combo(DWORD dwStyle, int cy = 150, int nId = kId, int y = 10)
    {
        return Control("combo", u"ComboBox", u"", dwStyle | WS_VSCROLL, 10, y, 160, cy, nId);
    }

    // Returns void because gtest's ASSERT macros need that. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    static void Fill(HWND hCombo, std::initializer_list<const char16_t*> items)
    {
        for (const char16_t* pszItem : items)
        {
            // Both CB_ERR and CB_ERRSPACE are negative, so one comparison catches either. The
            // index isn't compared with the position in the argument list, because a CBS_SORT box
            // may put the item elsewhere.
            ASSERT_GE(SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszItem)), 0);
        }
    }

    static std::vector<std::u16string> Items(HWND hCombo)
    {
        std::vector<std::u16string> items;
        LRESULT nCount = SendMessageW(hCombo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < nCount; ++i)
        {
            // CB_GETLBTEXTLEN doesn't count the terminating null but CB_GETLBTEXT writes it, hence
            // the extra character. For "Zeta" the buffer holds 5 and the resize to the returned 4
            // drops the null again.
            std::u16string text(static_cast<size_t>(SendMessageW(hCombo, CB_GETLBTEXTLEN, i, 0)) + 1, u'\0');
            text.resize(static_cast<size_t>(
                SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            items.push_back(text);
        }
        return items;
    }

    // Measures the window rectangle, which leaves out a dropped list. For a simple combo box the
    // result includes the list, since that is part of the window.
    static int ClosedHeight(HWND hCombo)
    {
        RECT rect;
        GetWindowRect(hCombo, &rect);
        return rect.bottom - rect.top;
    }

    // A point of the dropped list's item, in the combo box's client coordinates.
    static POINT ItemPoint(HWND hCombo, int nIndex)
    {
        // Index 0 asks for the height of a list item; -1 would ask for the height of the field.
        int nItem = static_cast<int>(SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0));
        // Goes one pixel past the closed box, over the items before nIndex, then to the middle of
        // the item. With a closed height of 26 and items of 14, index 2 gives 26 + 1 + 28 + 7 =
        // 62. This holds only while the list opens below the box and isn't scrolled.
        return {40, ClosedHeight(hCombo) + 1 + nIndex * nItem + nItem / 2};
    }
};

TEST_F(UserComboBox, FindStringSearchesPrefixesFromAfterTheStartWithWrapAround)
{
    HWND hCombo = Combo(CBS_DROPDOWNLIST);
    Fill(hCombo, {u"alpha", u"Beta", u"beta two", u"Gamma", u"ALPHA2"});
    struct Case
    {
        UINT nMsg;
        int nStart;
        const char16_t* pszText;
        LRESULT nFound;
    };
    // The search begins at the item after nStart and comes round to nStart itself last. From 0,
    // "al" passes "alpha" and finds 4; from 4 it wraps to 0; an exact "BETA" from 1 returns to 1,
    // because "beta two" isn't a whole match. An empty prefix matches the first item, and the
    // out-of-range starts 99 and -7 still find "Gamma".
    static const Case kCases[] = {
        {CB_FINDSTRING, -1, u"al", 0},          {CB_FINDSTRING, 0, u"al", 4},
        {CB_FINDSTRING, 4, u"al", 0},           {CB_FINDSTRING, 3, u"AL", 4},
        {CB_FINDSTRING, -1, u"BETA", 1},        {CB_FINDSTRING, 1, u"beta", 2},
        {CB_FINDSTRING, 2, u"beta", 1},         {CB_FINDSTRING, -1, u"", 0},
        {CB_FINDSTRING, -1, u"zeta", CB_ERR},   {CB_FINDSTRING, 99, u"gam", 3},
        {CB_FINDSTRING, -7, u"gam", 3},         {CB_FINDSTRINGEXACT, -1, u"beta", 1},
        {CB_FINDSTRINGEXACT, 1, u"BETA", 1},    {CB_FINDSTRINGEXACT, -1, u"bet", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, u"alpha2", 4},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(
            SendMessageW(hCombo, c.nMsg, static_cast<WPARAM>(c.nStart), reinterpret_cast<LPARAM>(c.pszText)),
            c.nFound)
            << (c.nMsg == CB_FINDSTRING ? "CB_FINDSTRING " : "CB_FINDSTRINGEXACT ") << c.nStart;
    }
    // CB_SELECTSTRING chooses what CB_FINDSTRING finds, and tells the parent nothing.
    Settle();
    // Starting after item 0, the search skips "alpha" and reaches "ALPHA2" at 4, which tells this
    // result apart from a search that began at the top.
    EXPECT_EQ(SendMessageW(hCombo, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(u"AL")), 4);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(TextOf(hCombo), u"ALPHA2");
    EXPECT_EQ(SendMessageW(hCombo, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(u"delta")), CB_ERR);
    // A search that fails returns CB_ERR but leaves the earlier choice in place, unlike
    // CB_SETCURSEL with a bad index.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_TRUE(NotificationsFrom(hCombo).empty());
}

TEST_F(UserComboBox, SortedListsOrderAsTheUsersLocaleIgnoringCase)
{
    HWND hCombo = Combo(CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS);
    // The items go in unordered, so the result can't come from insertion order. They mix case,
    // accents, digits, an underscore and a hyphen, where a comparison of plain character codes
    // would give another order.
    Fill(hCombo, {u"Zeta", u"b", u"co-op", u"10", u"\u00C1", u"eclair", u"_x", u"B2", u"9", u"coop", u"a",
                  u"\u00E9clair"});
    const std::vector<std::u16string> kExpected = {u"_x",     u"10",     u"9",           u"a",
                                                   u"\u00C1", u"b",      u"B2",          u"coop",
                                                   u"co-op",  u"eclair", u"\u00E9clair", u"Zeta"};
    EXPECT_EQ(Items(hCombo), kExpected);
    // An item equal to one there (ignoring case) goes before it; CB_ADDSTRING returns where it went.
    EXPECT_EQ(SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"ZETA")), 11);
    // The twelve items filled indexes 0 to 11 with "Zeta" last, so the new equal item takes 11 and
    // pushes "Zeta" to 12.
    EXPECT_EQ(Items(hCombo)[11], u"ZETA");
    EXPECT_EQ(Items(hCombo)[12], u"Zeta");
    // CB_INSERTSTRING never sorts.
    EXPECT_EQ(SendMessageW(hCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zzz")), 0);
    EXPECT_EQ(Items(hCombo)[0], u"zzz");
}

TEST_F(UserComboBox, ItemsTheirDataAndTheirRemoval)
{
    std::vector<ULONG_PTR> deleted;
    // Records the data of each deleted item in the order the parent is told. Other messages get an
    // empty result, so the handler doesn't answer them.
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_DELETEITEM)
            {
                const auto* pDis = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
                EXPECT_EQ(pDis->CtlType, static_cast<UINT>(ODT_COMBOBOX));
                deleted.push_back(pDis->itemData);
                return TRUE;
            }
            return std::nullopt;
        });
    HWND hCombo = Combo(CBS_DROPDOWNLIST);
    Fill(hCombo, {u"one", u"two", u"three"});
    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMDATA, 1, 0x1234), CB_OKAY);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMDATA, 1, 0), 0x1234);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMDATA, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMDATA, 3, 1), CB_ERR);
    // With three items, 5 lies beyond the end and is refused, while -1 in the next call means
    // append and returns the new index 3.
    EXPECT_EQ(SendMessageW(hCombo, CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_INSERTSTRING, -1, reinterpret_cast<LPARAM>(u"four")), 3);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    // The choice stays on its item as others come and go.
    SendMessageW(hCombo, CB_SETCURSEL, 2, 0);
    SendMessageW(hCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zero"));
    // The list was one, two, three, four with "three" chosen at 2. Inserting "zero" in front moves
    // it to 3.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 3);
    // Index 2 is now "two", the item that carries 0x1234. The return value is the number of items
    // left, not the index.
    EXPECT_EQ(SendMessageW(hCombo, CB_DELETESTRING, 2, 0), 4);
    EXPECT_EQ(deleted, std::vector<ULONG_PTR>{0x1234});
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 2);
    // This deletes "three", the chosen item itself, so no choice remains. Its data is 0 and it
    // adds nothing to the deleted list.
    EXPECT_EQ(SendMessageW(hCombo, CB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_DELETESTRING, 7, 0), CB_ERR);
    SendMessageW(hCombo, CB_SETITEMDATA, 0, 7);
    SendMessageW(hCombo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCOUNT, 0, 0), 0);
    // The reset removes "zero", "one" and "four", but only "zero" had data set, the 7. Items whose
    // data is 0 cause no WM_DELETEITEM here.
    EXPECT_EQ(deleted, (std::vector<ULONG_PTR>{0x1234, 7}));
}

TEST_F(UserComboBox, CbSetCurSelTellsNothingAndTheKeysOfAClosedListTellTheChoice)
{
    HWND hCombo = Combo(CBS_DROPDOWNLIST);
    Fill(hCombo, {u"alpha", u"beta", u"gamma", u"delta"});
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS);
    // The focus is needed for the keys sent further down. It is set before Settle so that its own
    // CBN_SETFOCUS stays out of the check for silence below.
    SetFocus(hCombo);
    Settle();
    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, 1, 0), 1);
    // An index past the end returns CB_ERR and also clears the choice, so item 1 has to be chosen
    // again before -1 is tried. With -1 the CB_ERR is the normal answer to clearing.
    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(hCombo, CB_SETCURSEL, -1, 0), CB_ERR);
    EXPECT_TRUE(NotificationsFrom(hCombo).empty());

    // In its CBN_SELCHANGE the parent reads the new choice already.
    std::vector<std::u16string> seen;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
            {
                // The text is read while the notification is being handled; reading it after the
                // key returned wouldn't show that the choice was in place in time.
                seen.push_back(TextOf(reinterpret_cast<HWND>(lParam)));
            }
            return std::nullopt;
        });
    struct Step
    {
        UINT nKey;
        const char16_t* pszTyped;
        LRESULT nSelected;
    };
    // Each step starts from the result of the one before, so their order matters. The first Down
    // moves from no choice to item 0. Typing "a" right after "g" goes to "alpha", so letters are
    // looked up one by one; a joined "ga" would have stayed on "gamma".
    static const Step kSteps[] = {
        {VK_DOWN, nullptr, 0}, {VK_DOWN, nullptr, 1}, {VK_UP, nullptr, 0},
        {VK_END, nullptr, 3},  {VK_HOME, nullptr, 0}, {VK_RIGHT, nullptr, 1},
        {0, u"g", 2},          {0, u"a", 0},          {VK_UP, nullptr, 0}, // at the top already: nothing
    };
    for (const Step& step : kSteps)
    {
        // Clearing the log for each step keeps one key's notifications from being counted for the
        // next.
        CMessageLog::Get().Clear();
        LRESULT nBefore = SendMessageW(hCombo, CB_GETCURSEL, 0, 0);
        ASSERT_TRUE(step.pszTyped ? OrvelleTestType(step.pszTyped) : OrvelleTestKey(step.nKey));
        EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), step.nSelected);
        std::vector<WORD> expected;
        // A key that leaves the choice where it was must tell nothing at all. The last Up, pressed
        // at item 0, takes this path.
        if (step.nSelected != nBefore)
        {
            expected = {CBN_SELENDOK, CBN_SELCHANGE};
        }
        EXPECT_EQ(NotificationsFrom(hCombo), expected) << "key " << step.nKey;
    }
    // Nine steps give eight entries, since the last one changes nothing.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"alpha", u"beta", u"alpha", u"delta", u"alpha", u"beta",
                                                 u"gamma", u"alpha"}));
}

TEST_F(UserComboBox, TheDroppedListOpensClosesAndChoosesAsOnWindows)
{
    HWND hCombo = Combo(CBS_DROPDOWNLIST, 150);
    Fill(hCombo, {u"alpha", u"beta", u"gamma", u"delta"});
    Settle();
    // The mouse on the box drops the list.
    ASSERT_TRUE(OrvelleTestClickCenter(hCombo));
    EXPECT_TRUE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), hCombo);
    EXPECT_EQ(NotificationsFrom(hCombo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    // Choosing an item: the list closes with SELENDOK and CLOSEUP, then the choice is told.
    CMessageLog::Get().Clear();
    // The point lies below the box's own window, inside the open list, though it is given in the
    // combo box's coordinates. Index 2 is "gamma".
    POINT pt = ItemPoint(hCombo, 2);
    ASSERT_TRUE(OrvelleTestClick(hCombo, pt.x, pt.y));
    EXPECT_FALSE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(NotificationsFrom(hCombo), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

    // F4 drops it; Escape closes it without a choice.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestKey(VK_F4));
    EXPECT_TRUE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    ASSERT_TRUE(OrvelleTestKey(VK_ESCAPE));
    EXPECT_FALSE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(NotificationsFrom(hCombo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // The cancel leaves the item chosen earlier with the mouse.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 2);

    // Alt+Down drops it; the arrow keys in the dropped list tell each choice; Enter takes the last one.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestKey(VK_DOWN, ORVELLE_TEST_ALT));
    EXPECT_TRUE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    ASSERT_TRUE(OrvelleTestKey(VK_DOWN));
    // The choice moves from 2 to 3 before Enter is pressed. In the open list the arrow sends
    // CBN_SELCHANGE alone, and CBN_SELENDOK waits for Enter, whereas in a closed list the two come
    // together.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 3);
    ASSERT_TRUE(OrvelleTestKey(VK_RETURN));
    EXPECT_FALSE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(NotificationsFrom(hCombo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

    // CB_SHOWDROPDOWN opens and closes it as the user would.
    CMessageLog::Get().Clear();
    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(SendMessageW(hCombo, CB_GETDROPPEDSTATE, 0, 0));
    // Closing by message counts as a cancel, so CBN_SELENDCANCEL is sent, not CBN_SELENDOK.
    EXPECT_EQ(NotificationsFrom(hCombo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(UserComboBox, TheWindowIsOneFieldHighAndItsGivenHeightIsTheDroppedOnes)
{
    HWND hCombo = Combo(CBS_DROPDOWNLIST, 150);
    // The index -1 selects the field instead of a list item.
    int nField = static_cast<int>(SendMessageW(hCombo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    EXPECT_GT(nField, 8);
    // The closed window is 6 pixels taller than its field, so the field height of 20 set below
    // gives 26.
    EXPECT_EQ(ClosedHeight(hCombo), nField + 6);
    RECT dropped;
    EXPECT_TRUE(SendMessageW(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
    RECT window;
    GetWindowRect(hCombo, &window);
    // The dropped rectangle covers the box and the list together: it starts at the window's top
    // and has the full 150 given at creation.
    EXPECT_EQ(dropped.top, window.top);
    EXPECT_EQ(dropped.bottom - dropped.top, 150);
    EXPECT_EQ(dropped.right - dropped.left, 160);

    EXPECT_EQ(SendMessageW(hCombo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 20), CB_OKAY);
    EXPECT_EQ(ClosedHeight(hCombo), 26);
    // Moving it taller gives a new dropped height; smaller keeps the old one.
    MoveWindow(hCombo, 10, 10, 160, 200, TRUE);
    EXPECT_EQ(ClosedHeight(hCombo), 26);
    SendMessageW(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // A height of 10 is less than the closed 26, so it can't hold a list and the earlier 200 stays
    // in force.
    MoveWindow(hCombo, 10, 10, 160, 10, TRUE);
    SendMessageW(hCombo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // A simple combo box keeps its height.
    HWND hSimple = Combo(CBS_SIMPLE, 120, kId + 1, 60);
    EXPECT_EQ(ClosedHeight(hSimple), 120);
}

TEST_F(UserComboBox, TheEditOfADropDownTellsItsChanges)
{
    HWND hCombo = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Fill(hCombo, {u"_blank", u"_self", u"_parent"});
    // DLGC_HASSETSEL comes on top of the drop-down list's flags, because this style has an edit
    // whose text can be selected.
    EXPECT_EQ(SendMessageW(hCombo, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
    SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
    Settle();
    // Item 1 is "_self", five characters long, so the whole selection runs from 0 to 5. The typing
    // below relies on it: "ab" replaces the text instead of joining it.
    SetFocus(hCombo);
    // The focus selects the whole text, as the combo box does on Windows.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 5));
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestType(u"ab"));
    EXPECT_EQ(TextOf(hCombo), u"ab");
    EXPECT_EQ(NotificationsFrom(hCombo),
              (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // Typing in the edit of a closed list leaves no item chosen.
    EXPECT_EQ(SendMessageW(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);

    // CB_SETCURSEL puts the item's text in the edit, selected, and tells nothing.
    CMessageLog::Get().Clear();
    SendMessageW(hCombo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(TextOf(hCombo), u"_parent");
    // The ends start at 9, a value the 7 characters of "_parent" can't produce, so an untouched
    // variable would show. The message gives the selection both through the pointers and packed in
    // its result.
    DWORD dwStart = 9;
    DWORD dwEnd = 9;
    EXPECT_EQ(SendMessageW(hCombo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&dwStart),
                           reinterpret_cast<LPARAM>(&dwEnd)),
              MAKELRESULT(0, 7));
    EXPECT_EQ(dwEnd, 7u);
    EXPECT_TRUE(NotificationsFrom(hCombo).empty());

    // Items added to an empty list leave the edit's text alone, and tell nothing.
    HWND hEmpty = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL, 150, kId + 3, 300);
    SetWindowTextW(hEmpty, u"typed");
    CMessageLog::Get().Clear();
    Fill(hEmpty, {u"first", u"second"});
    SendMessageW(hEmpty, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zeroth"));
    EXPECT_EQ(TextOf(hEmpty), u"typed");
    EXPECT_EQ(SendMessageW(hEmpty, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(NotificationsFrom(hEmpty).empty());
    DestroyWindow(hEmpty);

    // WM_SETTEXT goes through the edit, which tells of the change.
    SetWindowTextW(hCombo, u"http://");
    EXPECT_EQ(TextOf(hCombo), u"http://");
    EXPECT_EQ(NotificationsFrom(hCombo), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));

    // The limit, and a text that has to stop at the box's width without CBS_AUTOHSCROLL.
    SendMessageW(hCombo, CB_LIMITTEXT, 9, 0);
    // CB_SETEDITSEL takes the start in the low word and the end in the high word. A start of -1
    // removes the selection, so the letters typed next extend the text rather than replace it.
    SendMessageW(hCombo, CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    ASSERT_TRUE(OrvelleTestType(u"abcdef"));
    EXPECT_EQ(TextOf(hCombo), u"http://ab");
    HWND hNarrow = Combo(CBS_DROPDOWN, 150, kId + 1, 200);
    SetFocus(hNarrow);
    ASSERT_TRUE(OrvelleTestType(u"wwwwwwwwwwwwwwwwwwwwwwwwwwwwww"));
    // The exact count depends on the font, so the test asks only that some of the 30 letters were
    // refused.
    EXPECT_LT(TextOf(hNarrow).size(), 30u);

    // Leaving: CBN_SELENDCANCEL, then CBN_KILLFOCUS.
    CMessageLog::Get().Clear();
    SetFocus(m_hParent);
    EXPECT_EQ(NotificationsFrom(hNarrow), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_KILLFOCUS}));
    // The drop-down list has no edit.
    HWND hList = Combo(CBS_DROPDOWNLIST, 150, kId + 2, 250);
    EXPECT_EQ(SendMessageW(hList, CB_GETEDITSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(hList, CB_LIMITTEXT, 5, 0), CB_ERR);
}

TEST_F(UserComboBox, ASimpleComboBoxChoosesFromItsListAtOnce)
{
    HWND hSimple = Combo(CBS_SIMPLE, 120);
    Fill(hSimple, {u"one", u"two", u"three"});
    Settle();
    int nField = static_cast<int>(SendMessageW(hSimple, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    int nItem = static_cast<int>(SendMessageW(hSimple, CB_GETITEMHEIGHT, 0, 0));
    // Below the edit part, nField + 6 high, come 2 more pixels, one whole item and half of the
    // next, which is the middle of item 1. With a field of 20 and items of 14 that is 26 + 2 + 14
    // + 7 = 49.
    int y = nField + 6 + 2 + nItem + nItem / 2;
    ASSERT_TRUE(OrvelleTestClick(hSimple, 40, y));
    EXPECT_EQ(SendMessageW(hSimple, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(hSimple), u"two");
    EXPECT_EQ(GetFocus(), hSimple);
    // The list is permanently visible, so there is neither CBN_DROPDOWN nor CBN_CLOSEUP around the
    // choice.
    EXPECT_EQ(NotificationsFrom(hSimple), (std::vector<WORD>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE}));
    CMessageLog::Get().Clear();
    // "two" is already chosen, so the clicks change nothing and only CBN_DBLCLK is told.
    ASSERT_TRUE(OrvelleTestDoubleClick(hSimple, 40, y));
    EXPECT_EQ(NotificationsFrom(hSimple), std::vector<WORD>{CBN_DBLCLK});
    // The arrow keys move through the list; typing picks the item the text begins with.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestKey(VK_DOWN));
    EXPECT_EQ(TextOf(hSimple), u"three");
    EXPECT_EQ(NotificationsFrom(hSimple), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
    // Selecting all the text first makes the "o" replace "three". The text is then "o", a prefix
    // of "one", which is item 0.
    ASSERT_TRUE(OrvelleTestKey('A', ORVELLE_TEST_CONTROL));
    ASSERT_TRUE(OrvelleTestType(u"o"));
    EXPECT_EQ(SendMessageW(hSimple, CB_GETCURSEL, 0, 0), 0);
    // The visible list of a simple combo box doesn't count as dropped.
    EXPECT_EQ(SendMessageW(hSimple, CB_GETDROPPEDSTATE, 0, 0), FALSE);
}

TEST_F(UserComboBox, OwnerDrawnListsMeasureDrawAndCompareThroughTheParent)
{
    std::vector<UINT> measured;
    // Holds copies, because the structure behind lParam belongs to the sender and may be gone once
    // the message returns.
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<std::pair<ULONG_PTR, ULONG_PTR>> compared;
    // The handler must be in place before the combo box is created, since WM_MEASUREITEM arrives
    // during creation.
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> std::optional<LRESULT>
        {
            switch (nMsg)
            {
                case WM_MEASUREITEM:
                {
                    auto* pMis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                    EXPECT_EQ(pMis->CtlType, static_cast<UINT>(ODT_COMBOBOX));
                    measured.push_back(pMis->itemID);
                    pMis->itemHeight = 14;
                    return TRUE;
                }
                case WM_DRAWITEM:
                    drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
                    return TRUE;
                case WM_COMPAREITEM:
                {
                    const auto* pCis = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
                    compared.emplace_back(pCis->itemData1, pCis->itemData2);
                    // The control expects -1, 0 or 1 for an item that sorts before, equal to or
                    // after the other; comparing avoids the wrap-around of subtracting unsigned
                    // values.
                    return pCis->itemData1 < pCis->itemData2 ? -1 : pCis->itemData1 > pCis->itemData2 ? 1 : 0;
                }
                default: return std::nullopt;
            }
        });
    HWND hCombo = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT);
    // With a fixed height the parent is asked just twice: for the field, as item -1, then once for
    // all the list's items.
    EXPECT_EQ(measured, (std::vector<UINT>{static_cast<UINT>(-1), 0u}));
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMHEIGHT, 0, 0), 14);
    // Without strings the items are their data, and the parent sorts them.
    for (LPARAM nData : {30, 10, 20})
    {
        SendMessageW(hCombo, CB_ADDSTRING, 0, nData);
    }
    EXPECT_FALSE(compared.empty());
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessageW(hCombo, CB_GETITEMDATA, 2, 0), 30);
    // Here too the last argument is item data, not text: 20 is found at its sorted index 1.
    EXPECT_EQ(SendMessageW(hCombo, CB_FINDSTRINGEXACT, -1, 20), 1);
    SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
    // Drops earlier drawing so that only what is painted for the new choice gets examined.
    drawn.clear();
    OrvelleTestProcessEvents();
    // Has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(drawn.empty());
    const DRAWITEMSTRUCT& field = drawn.back();
    EXPECT_EQ(field.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(field.CtlID, static_cast<UINT>(kId));
    EXPECT_EQ(field.itemID, 1u);
    EXPECT_EQ(field.itemData, 20u);
    EXPECT_EQ(field.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
    // This flag marks drawing of the closed field, as opposed to an item in the list.
    EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.hwndItem, hCombo);
}

TEST_F(UserComboBox, AssistiveTechnologyReadsTheChoiceAndTheLabel)
{
    static const DWORD kKinds[] = {CBS_DROPDOWNLIST, CBS_DROPDOWN, CBS_SIMPLE};
    for (size_t i = 0; i < std::size(kKinds); ++i)
    {
        // The rows are 130 apart, at 10, 140 and 270, because the simple combo box fills its whole
        // 120 and would otherwise reach into the next row.
        int y = 10 + static_cast<int>(i) * 130;
        HWND hLabel = Control("label", u"Static", u"&Week start:", SS_LEFT, 10, y, 60, 20, -1);
        HWND hCombo = Combo(kKinds[i], 120, kId + static_cast<int>(i), y);
        OrvelleTestSetLabelFor(hLabel, hCombo);
        Fill(hCombo, {u"Sunday", u"Monday"});
        SendMessageW(hCombo, CB_SETCURSEL, 1, 0);
        Settle();
        AccessibleInfo info = AccessibleOf(hCombo);
        EXPECT_EQ(info.strRole, "ComboBox") << kKinds[i];
        // The ampersand in "&Week start:" only marks the access key and must not be read out as
        // part of the label.
        EXPECT_EQ(info.strLabel, u"Week start:") << kKinds[i];
        EXPECT_EQ(info.strValue, u"Monday") << kKinds[i];
    }
}
} // namespace
