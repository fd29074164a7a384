// The General page in the real sheet: the controls each data source shows, the inline events list (its rows,
// Add, Edit, Delete, double click, Move Up and Move Down, and the records OK writes back), Browse with its
// filters, and what the faults of the record format would otherwise cost.
#include "ui/GeneralPage.h"
#include "codegen/Format.h"
#include "core/QuorvaneNamedColors.h"
#include "platform/comdlg/Dlgs.h"
#include "tests/ui/UiTestSupport.h"

#include <fstream>

namespace
{
// The fixture adds nothing to CUiTest; it gives the tests below their group name. Most of them
// take the same route: fill a CQuorvaneExtension, pass it to RunSheet with a lambda that works the
// controls and ends with a click on OK or Cancel, and check the object's members once RunSheet has
// returned. Where a click opens a further dialog, WhenModal gets the steps for that dialog before
// the click is made. Two tests need no sheet and call static functions of CGeneralPage directly.
class UiGeneralPage : public CUiTest
{
};

// Every control of the Data source group but the data source box and its label.
const int kSourceControls[] = {IDC_FILENAME,
                               IDC_BROWSE,
                               IDC_FILENAME_LABEL,
                               IDC_URL,
                               IDC_SEPARATOR_LABEL,
                               IDC_SEPARATOR,
                               IDC_MYSQL_SERVER_LABEL,
                               IDC_MYSQL_SERVER,
                               IDC_MYSQL_DATABASE_LABEL,
                               IDC_MYSQL_DATABASE,
                               IDC_MYSQL_USERNAME_LABEL,
                               IDC_MYSQL_USERNAME,
                               IDC_MYSQL_PASSWORD_LABEL,
                               IDC_MYSQL_PASSWORD,
                               IDC_MYSQL_TABLE_LABEL,
                               IDC_MYSQL_TABLE,
                               IDC_MYSQL_FILTER_LABEL,
                               IDC_MYSQL_FILTER,
                               IDC_TABLE_LABEL,
                               IDC_TABLE,
                               IDC_EVENTS,
                               IDC_ADD_EVENT,
                               IDC_EDIT_EVENT,
                               IDC_DELETE_EVENT,
                               IDC_MOVE_UP,
                               IDC_MOVE_DOWN};

// The ids come back in the order of kSourceControls, and the tests compare whole vectors, so an
// expected list has to keep that order as well. IsWindowVisible also looks at the parents: a
// control on a page that is itself hidden counts as not visible.
std::vector<int> VisibleSourceControls(HWND hSheet)
{
    std::vector<int> visible;
    for (int nID : kSourceControls)
        if (::IsWindowVisible(Control(hSheet, nID)))
            visible.push_back(nID);
    return visible;
}

// The UTF-8 form of the path that the typing test enters as a UTF-16 literal; the two have to be
// changed together.
const char kFileName[] = "/data/events.csv";
} // namespace

// The sources are checked in two ways because a page can be right when it opens and wrong after a
// change. The first loop opens a new sheet for each source; the second goes through them all in
// one sheet, where a control left over from the previous source would show up as an extra id.
TEST_F(UiGeneralPage, EachDataSourceShowsItsOwnControls)
{
    struct Case
    {
        const char* pszName;
        // Used both as the stored m_nDataSource and as the entry to choose in the data source box,
        // so the order of the entries has to match the stored values.
        int nSource;
        // Listed in the order of kSourceControls, for instance IDC_FILENAME_LABEL before IDC_URL,
        // since the comparison minds the order.
        std::vector<int> visible;
        // The text of IDC_FILENAME_LABEL, which is compared even where the label is hidden. In the
        // second loop "(none)" follows "JSON (online)", so the hidden label must have gone back
        // from "URL:" to "Filename:".
        const char* pszLabel;
    };
    const Case kCases[] = {
        {"CSV (local)",
         0,
         {IDC_FILENAME, IDC_BROWSE, IDC_FILENAME_LABEL, IDC_SEPARATOR_LABEL, IDC_SEPARATOR},
         "Filename:"},
        {"CSV (online)", 1, {IDC_FILENAME_LABEL, IDC_URL, IDC_SEPARATOR_LABEL, IDC_SEPARATOR}, "URL:"},
        {"MySQL (online)",
         2,
         {IDC_MYSQL_SERVER_LABEL, IDC_MYSQL_SERVER, IDC_MYSQL_DATABASE_LABEL, IDC_MYSQL_DATABASE,
          IDC_MYSQL_USERNAME_LABEL, IDC_MYSQL_USERNAME, IDC_MYSQL_PASSWORD_LABEL, IDC_MYSQL_PASSWORD,
          IDC_MYSQL_TABLE_LABEL, IDC_MYSQL_TABLE, IDC_MYSQL_FILTER_LABEL, IDC_MYSQL_FILTER},
         "Filename:"},
        {"MS Access Database (local)",
         3,
         {IDC_FILENAME, IDC_BROWSE, IDC_FILENAME_LABEL, IDC_TABLE_LABEL, IDC_TABLE},
         "Filename:"},
        {"JSON (online)", 4, {IDC_FILENAME_LABEL, IDC_URL}, "URL:"},
        {"(none)",
         5,
         {IDC_EVENTS, IDC_ADD_EVENT, IDC_EDIT_EVENT, IDC_DELETE_EVENT, IDC_MOVE_UP, IDC_MOVE_DOWN},
         "Filename:"},
    };
    // Each source as the sheet opens with it, and as the user chooses it from another.
    for (const Case& test : kCases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = test.nSource;
        RunSheet(calendar,
                 [&](HWND hSheet)
                 {
                     EXPECT_EQ(VisibleSourceControls(hSheet), test.visible)
                         << test.pszName << " at the start";
                     EXPECT_EQ(TextOf(Control(hSheet, IDC_FILENAME_LABEL)), test.pszLabel) << test.pszName;
                     // These three stand outside the group that the source switches, so they must
                     // stay visible whatever the source is.
                     EXPECT_TRUE(::IsWindowVisible(Control(hSheet, IDC_DATA_SOURCE)));
                     EXPECT_TRUE(::IsWindowVisible(Control(hSheet, IDC_MONTH_NAMES)));
                     EXPECT_TRUE(::IsWindowVisible(Control(hSheet, IDC_DISPLAY_MODE)));
                     Click(hSheet, IDCANCEL);
                 });
    }
    // One sheet for all cases, each source chosen while the one before it is showing. Going from
    // "CSV (local)" to "CSV (online)", the file name box and Browse have to disappear, the URL box
    // has to appear, and the separator stays.
    CQuorvaneExtension calendar;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 for (const Case& test : kCases)
                 {
                     ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), test.nSource);
                     EXPECT_EQ(VisibleSourceControls(hSheet), test.visible) << test.pszName << " chosen";
                     EXPECT_EQ(TextOf(Control(hSheet, IDC_FILENAME_LABEL)), test.pszLabel) << test.pszName;
                 }
                 Click(hSheet, IDCANCEL);
             });
}

// What the user typed for one source survives choosing another and coming back; every setting of the page
// goes back to the object after OK, hidden or not.
TEST_F(UiGeneralPage, TypedTextsOfEverySourceSurviveSwitchingAndReachTheObject)
{
    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_LOCAL_CSV;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 TypeInto(Control(hSheet, IDC_FILENAME), u"/data/events.csv");
                 TypeInto(Control(hSheet, IDC_SEPARATOR), u",");
                 ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_JSON);
                 TypeInto(Control(hSheet, IDC_URL), u"https://example.org/events.json");
                 ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_MYSQL);
                 TypeInto(Control(hSheet, IDC_MYSQL_SERVER), u"db.example.org");
                 TypeInto(Control(hSheet, IDC_MYSQL_PASSWORD), u"s3cret");
                 // The file name box has been hidden through two other sources by now; its text
                 // must still be there when it returns.
                 ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_LOCAL_CSV);
                 EXPECT_EQ(TextOf(Control(hSheet, IDC_FILENAME)), "/data/events.csv");
                 ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_JSON);
                 EXPECT_EQ(TextOf(Control(hSheet, IDC_URL)), "https://example.org/events.json");
                 TypeInto(Control(hSheet, IDC_MONTH_NAMES),
                          u"Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec");
                 TypeInto(Control(hSheet, IDC_NEXT_ICON), u"&raquo;");
                 // The entry's index is what gets stored: entry 1 comes back as m_nWeekStart 1,
                 // and entry 0 of the display mode as m_nDisplayMode 0.
                 ChooseEntry(Control(hSheet, IDC_WEEK_START), 1);
                 ChooseEntry(Control(hSheet, IDC_DISPLAY_MODE), 0);
                 Click(hSheet, IDOK);
             });
    // The sources were chosen in the order JSON, MySQL, local CSV, JSON, and the last one counts.
    // The file name, separator and MySQL texts checked next therefore belong to controls that were
    // hidden when OK was clicked.
    EXPECT_EQ(calendar.m_nDataSource, SOURCE_JSON);
    EXPECT_EQ(U8(calendar.m_strFileName), kFileName);
    EXPECT_EQ(U8(calendar.m_strSeparator), ",");
    EXPECT_EQ(U8(calendar.m_strUrl), "https://example.org/events.json");
    EXPECT_EQ(U8(calendar.m_strMySqlServer), "db.example.org");
    EXPECT_EQ(U8(calendar.m_strMySqlPassword), "s3cret");
    EXPECT_EQ(U8(calendar.m_strMonthNames), "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec");
    EXPECT_EQ(U8(calendar.m_strNextIcon), "&raquo;");
    // Nothing was typed here, so this is the value a new object starts with, which must pass
    // through the page unchanged. Like "&raquo;" above, the entity stays as text and is not turned
    // into its character.
    EXPECT_EQ(U8(calendar.m_strPrevIcon), "&lt;");
    EXPECT_EQ(calendar.m_nWeekStart, 1);
    EXPECT_EQ(calendar.m_nDisplayMode, 0);
    EXPECT_EQ(calendar.GetDisplayMode(), 0);
}

// Each stored record shows as a row of its seven fields; OK writes every row back with seven fields, and a
// record's fields after the seventh stay with it.
TEST_F(UiGeneralPage, RecordsShowAsRowsAndComeBackWithSevenFields)
{
    CQuorvaneExtension calendar;
    // Row numbers and array indexes in this test count from the records added below, so the list
    // has to start empty.
    calendar.m_arrEvents.RemoveAll();
    // Two fields, so one bar. A full row has seven fields and six bars, which means five more bars
    // are added when it is written back.
    calendar.m_arrEvents.Add(u"Lunch|2024-05-12");
    calendar.m_arrEvents.Add(u"Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8");
    // Nine fields: the list shows the first seven, and "later" and "fields" have to be kept beside
    // the row until OK.
    calendar.m_arrEvents.Add(u"Party|2024-05-13||||#3788d8|https://example.org/|later|fields");
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 HWND hList = Control(hSheet, IDC_EVENTS);
                 EXPECT_EQ(Rows(hList), (std::vector<std::string>{
                                            "Lunch|2024-05-12|||||",
                                            "Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8|",
                                            "Party|2024-05-13||||#3788d8|https://example.org/"}));
                 CListCtrl* pList = static_cast<CListCtrl*>(CWnd::FromHandle(hList));
                 const char* const kHeadings[] = {"Name",     "Date",  "Start Time", "End Date",
                                                  "End Time", "Color", "URL"};
                 for (int nColumn = 0; nColumn < 7; ++nColumn)
                 {
                     WCHAR szText[64] = {};
                     LVCOLUMN column = {};
                     // GetColumn fills only what the mask asks for, and it copies the heading into
                     // the buffer given by pszText and cchTextMax.
                     column.mask = LVCF_TEXT | LVCF_FMT;
                     column.pszText = szText;
                     column.cchTextMax = 64;
                     ASSERT_TRUE(pList->GetColumn(nColumn, &column));
                     EXPECT_EQ(U8(szText), kHeadings[nColumn]);
                     // The format can carry other flags besides the alignment, so the mask cuts
                     // them off before the comparison.
                     EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
                     const int nWidth = pList->GetColumnWidth(nColumn);
                     // Start Time, End Date and End Time are columns of width 0: the user does not
                     // see them, yet their cells hold the text, as the rows read above show, and
                     // OK writes it back.
                     if (nColumn >= 2 && nColumn <= 4)
                     {
                         EXPECT_EQ(nWidth, 0) << kHeadings[nColumn];
                     }
                     else
                     {
                         EXPECT_GE(nWidth, 10) << kHeadings[nColumn];
                     }
                 }
                 EXPECT_TRUE(pList->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
                 EXPECT_EQ(SelectedRow(hList), -1);
                 Click(hSheet, IDOK);
             });
    ASSERT_EQ(calendar.m_arrEvents.GetSize(), 3);
    // The padding reaches the object too: the short record does not return as it was stored but
    // with all six bars.
    EXPECT_EQ(U8(calendar.m_arrEvents[0]), "Lunch|2024-05-12|||||");
    EXPECT_EQ(U8(calendar.m_arrEvents[1]), "Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8|");
    EXPECT_EQ(U8(calendar.m_arrEvents[2]), "Party|2024-05-13||||#3788d8|https://example.org/|later|fields");
}

// The two buttons treat the selection differently. Move Up keeps the moved row selected, so two
// clicks take C from row 2 to 1 and then to 0. Move Down leaves no row selected after a move, so a
// second click does nothing until a row is clicked again. At either end nothing moves and the
// selection stays where it was.
TEST_F(UiGeneralPage, MoveUpAndMoveDownStopAtTheEnds)
{
    struct Step
    {
        int nClickRow; // -1: no click on a row first
        int nButton;
    };
    struct Case
    {
        const char* pszName;
        std::vector<Step> steps;
        std::vector<std::string> order;
        // The row selected after the last step, or -1 for none.
        int nSelected;
    };
    const Case kCases[] = {
        {"Move Up on the first row", {{0, IDC_MOVE_UP}}, {"A", "B", "C"}, 0},
        {"Move Down on the last row", {{2, IDC_MOVE_DOWN}}, {"A", "B", "C"}, 2},
        {"Move Up twice", {{2, IDC_MOVE_UP}, {-1, IDC_MOVE_UP}}, {"C", "A", "B"}, 0},
        {"Move Down, then again without a selection",
         {{0, IDC_MOVE_DOWN}, {-1, IDC_MOVE_DOWN}},
         {"B", "A", "C"},
         -1},
        {"Move Down, a row selected again, Move Down",
         {{0, IDC_MOVE_DOWN}, {1, IDC_MOVE_DOWN}},
         {"B", "C", "A"},
         -1},
        {"nothing selected", {{-1, IDC_MOVE_UP}, {-1, IDC_MOVE_DOWN}}, {"A", "B", "C"}, -1},
    };
    for (const Case& test : kCases)
    {
        CQuorvaneExtension calendar;
        calendar.m_arrEvents.RemoveAll();
        calendar.m_arrEvents.Add(u"A|2024-05-01||||#111111|");
        // The one record with all seven fields filled, the zero-width columns among them, so a
        // move that left a cell behind would change its text.
        calendar.m_arrEvents.Add(u"B|2024-05-02|09:00|2024-05-03|10:00|#222222|./b.html");
        calendar.m_arrEvents.Add(u"C|2024-05-03||||#333333|");
        RunSheet(calendar,
                 [&](HWND hSheet)
                 {
                     HWND hList = Control(hSheet, IDC_EVENTS);
                     for (const Step& step : test.steps)
                     {
                         if (step.nClickRow >= 0)
                             ClickRow(hList, step.nClickRow);
                         Click(hSheet, step.nButton);
                     }
                     EXPECT_EQ(SelectedRow(hList), test.nSelected) << test.pszName;
                     Click(hSheet, IDOK);
                 });
        std::vector<std::string> order;
        // Each name is a single letter, so the first character of a record is enough to tell the
        // order of the rows.
        for (const CString& strRecord : calendar.m_arrEvents)
            order.push_back(U8(strRecord.Left(1)));
        EXPECT_EQ(order, test.order) << test.pszName;
        for (const CString& strRecord : calendar.m_arrEvents)
        {
            // B is compared in full wherever it ended up, because the order alone would not show a
            // lost or swapped cell.
            if (strRecord.Left(1) == u"B")
            {
                EXPECT_EQ(U8(strRecord), "B|2024-05-02|09:00|2024-05-03|10:00|#222222|./b.html")
                    << test.pszName;
            }
        }
    }
}

// Delete is clicked three times but only the second click has a row selected, so of A, B and C
// just B goes. If the selection passed to the next row after a deletion, the third click would
// remove C as well.
TEST_F(UiGeneralPage, DeleteTakesTheSelectedRowAtOnceAndNothingWithoutOne)
{
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    calendar.m_arrEvents.Add(u"A|2024-05-01||||#111111|");
    calendar.m_arrEvents.Add(u"B|2024-05-02||||#222222|");
    calendar.m_arrEvents.Add(u"C|2024-05-03||||#333333|");
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 HWND hList = Control(hSheet, IDC_EVENTS);
                 Click(hSheet, IDC_DELETE_EVENT);
                 EXPECT_EQ(Rows(hList).size(), 3u) << "no selection, nothing deleted";
                 ClickRow(hList, 1);
                 Click(hSheet, IDC_DELETE_EVENT);
                 EXPECT_EQ(SelectedRow(hList), -1);
                 Click(hSheet, IDC_DELETE_EVENT);
                 // Covers all three clicks on Delete, the one with a row selected and the two
                 // without.
                 EXPECT_TRUE(TakeMessageBoxes().empty()) << "no question asked";
                 Click(hSheet, IDOK);
             });
    ASSERT_EQ(calendar.m_arrEvents.GetSize(), 2);
    EXPECT_EQ(U8(calendar.m_arrEvents[0]), "A|2024-05-01||||#111111|");
    EXPECT_EQ(U8(calendar.m_arrEvents[1]), "C|2024-05-03||||#333333|");
}

// Add... opens the Event dialog for a new event; after OK the new row is the last, its colour written as
// #RRGGBB. Edit... and a double click open it on the selected row, whose hidden fields come back unchanged.
TEST_F(UiGeneralPage, AddEditAndDoubleClickGoThroughTheEventDialog)
{
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    calendar.m_arrEvents.Add(u"Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8|https://example.org/");
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 HWND hList = Control(hSheet, IDC_EVENTS);
                 Click(hSheet, IDC_EDIT_EVENT); // nothing selected: no dialog
                 // The steps have to be in place before Add is clicked, because the dialog runs
                 // modally inside that click, which returns only after the dialog has closed.
                 WhenModal(
                     [](HWND hDialog)
                     {
                         EXPECT_EQ(TextOf(hDialog), "Event");
                         EXPECT_EQ(TextOf(::GetDlgItem(hDialog, IDC_EVENT_NAME)), "");
                         // FromHandlePermanent gives null unless a C++ object is attached to the
                         // window, so a result other than null shows that the dialog has tied its
                         // colour picker to the control. FromHandle would make up a temporary
                         // object instead and hide the difference.
                         auto* pPicker = static_cast<CColorPicker*>(
                             CWnd::FromHandlePermanent(::GetDlgItem(hDialog, IDC_EVENT_COLOR)));
                         ASSERT_NE(pPicker, nullptr);
                         EXPECT_EQ(pPicker->GetColor(), 0xC0C0C0u);
                         TypeInto(::GetDlgItem(hDialog, IDC_EVENT_DATE), u"2024-05-20");
                         TypeInto(::GetDlgItem(hDialog, IDC_EVENT_NAME), u"Launch");
                         ClickWindow(::GetDlgItem(hDialog, IDOK));
                     });
                 Click(hSheet, IDC_ADD_EVENT);
                 EXPECT_EQ(Rows(hList).back(), "Launch|2024-05-20||||#C0C0C0|");
                 EXPECT_EQ(SelectedRow(hList), -1) << "the new row is not selected";

                 WhenModal(
                     [](HWND hDialog)
                     {
                         EXPECT_EQ(TextOf(::GetDlgItem(hDialog, IDC_EVENT_NAME)), "Meeting");
                         EXPECT_EQ(TextOf(::GetDlgItem(hDialog, IDC_EVENT_DATE)), "2024-05-12");
                         // The start time sits in a hidden control of the dialog, which is how it
                         // can travel from the row through the dialog and back.
                         EXPECT_EQ(TextOf(::GetDlgItem(hDialog, IDC_START_TIME)), "10:30:00");
                         EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDialog, IDC_START_TIME)));
                         auto* pPicker = static_cast<CColorPicker*>(
                             CWnd::FromHandlePermanent(::GetDlgItem(hDialog, IDC_EVENT_COLOR)));
                         EXPECT_EQ(pPicker->GetColor(), RGB(0x37, 0x88, 0xD8));
                         TypeInto(::GetDlgItem(hDialog, IDC_EVENT_NAME), u"Board meeting");
                         ClickWindow(::GetDlgItem(hDialog, IDOK));
                     });
                 DoubleClickRow(hList, 0);
                 // Only the name was typed, yet the colour changes from #3788d8 to #3788D8: on OK
                 // it is written anew from the picker's value, with capital digits. The times, the
                 // end date and the link come back as they were.
                 EXPECT_EQ(
                     Rows(hList).front(),
                     "Board meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788D8|https://example.org/");

                 WhenModal([](HWND hDialog) { ClickWindow(::GetDlgItem(hDialog, IDCANCEL)); });
                 // Edit works on the selected row, so the row has to be clicked first; a double
                 // click, as used above, needs no such step.
                 ClickRow(hList, 1);
                 Click(hSheet, IDC_EDIT_EVENT);
                 EXPECT_EQ(Rows(hList).back(), "Launch|2024-05-20||||#C0C0C0|") << "Cancel changes nothing";
                 Click(hSheet, IDOK);
             });
    ASSERT_EQ(calendar.m_arrEvents.GetSize(), 2);
    EXPECT_EQ(U8(calendar.m_arrEvents[0]),
              "Board meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788D8|https://example.org/");
    EXPECT_EQ(U8(calendar.m_arrEvents[1]), "Launch|2024-05-20||||#C0C0C0|");
}

// Edit of a row whose colour has no "#": six hexadecimal digits open as that colour, as the user meant it;
// another text opens as the colour value -1 and, unless the user picks a colour, stays as stored instead of
// becoming #FFFFFF. A picked colour replaces either.
TEST_F(UiGeneralPage, AColourWithoutHashIsReadOrKeptByAnEdit)
{
    // Each case is one event whose colour field holds pszCell. All of them are edited in a single
    // sheet, so a text kept for one row must not turn up in another.
    const struct
    {
        const char16_t* pszCell;
        // What the picker reports when the dialog opens. The value -1 is 0xFFFFFFFF as a COLORREF,
        // which is different from white, 0x00FFFFFF.
        COLORREF crShown;
        int nPickedCell; // -1: OK without picking
        // The colour field expected after OK, or null where it is worked out from the picked
        // colour instead. "#abc" is read as the number 0xABC and so comes back as "#000ABC".
        const char* pszWritten;
    } kCases[] = {
        {u"3788d8", RGB(0x37, 0x88, 0xD8), -1, "#3788D8"},
        {u"red", static_cast<COLORREF>(-1), -1, "red"},
        {u"3788d8ff", static_cast<COLORREF>(-1), -1, "3788d8ff"},
        {u"3788g8", static_cast<COLORREF>(-1), -1, "3788g8"},
        {u"", static_cast<COLORREF>(-1), -1, ""},
        {u"#abc", RGB(0x00, 0x0A, 0xBC), -1, "#000ABC"},
        {u"red", static_cast<COLORREF>(-1), 0, nullptr},
    };
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    // Case, row and stored record share one index, which the loops below rely on.
    for (const auto& test : kCases)
        calendar.m_arrEvents.Add(CString(u"Event|2024-05-12||||") + test.pszCell + u"|");
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 HWND hList = Control(hSheet, IDC_EVENTS);
                 for (int nRow = 0; nRow < static_cast<int>(std::size(kCases)); ++nRow)
                 {
                     // nRow is copied, so the steps keep to the row they were prepared for, while
                     // the other names are taken by reference.
                     WhenModal(
                         [&, nRow](HWND hDialog)
                         {
                             auto* pPicker = static_cast<CColorPicker*>(
                                 CWnd::FromHandlePermanent(::GetDlgItem(hDialog, IDC_EVENT_COLOR)));
                             EXPECT_EQ(pPicker->GetColor(), kCases[nRow].crShown) << U8(kCases[nRow].pszCell);
                             // Only the last case picks a colour. It starts from the same "red" as
                             // the second case, which shows that the pick is what replaces the
                             // text.
                             if (kCases[nRow].nPickedCell >= 0)
                                 PickColor(::GetDlgItem(hDialog, IDC_EVENT_COLOR), kCases[nRow].nPickedCell);
                             ClickWindow(::GetDlgItem(hDialog, IDOK));
                         });
                     DoubleClickRow(hList, nRow);
                 }
                 Click(hSheet, IDOK);
             });
    for (int nRow = 0; nRow < static_cast<int>(std::size(kCases)); ++nRow)
    {
        const auto& test = kCases[nRow];
        // The picker's cell number serves as the index into s_namedColors, so the cells and the
        // table have to keep the same order.
        const std::string strColor =
            test.pszWritten ? test.pszWritten : U8(ColorToHex(s_namedColors[test.nPickedCell].crColor));
        EXPECT_EQ(U8(calendar.m_arrEvents[nRow]), "Event|2024-05-12||||" + strColor + "|")
            << U8(test.pszCell);
    }
}

// A record's fields after the seventh travel with its row when it is moved and edited, and come back after
// the seventh field on OK.
TEST_F(UiGeneralPage, FieldsAfterTheSeventhStayWithTheirRow)
{
    // The long record goes from row 1 to row 0, is edited there and goes back to row 1, passing
    // First both times. The extra fields must follow it on every step and must not stay with a row
    // position or end up in First or Last.
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    calendar.m_arrEvents.Add(u"First|2024-05-01||||#111111|");
    calendar.m_arrEvents.Add(u"Long|2024-05-02||||#222222|https://example.org/|eighth|ninth");
    calendar.m_arrEvents.Add(u"Last|2024-05-03||||#333333|");
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 HWND hList = Control(hSheet, IDC_EVENTS);
                 ClickRow(hList, 1);
                 Click(hSheet, IDC_MOVE_UP);
                 WhenModal(
                     [](HWND hDialog)
                     {
                         TypeInto(::GetDlgItem(hDialog, IDC_EVENT_NAME), u"Longer");
                         ClickWindow(::GetDlgItem(hDialog, IDOK));
                     });
                 DoubleClickRow(hList, 0);
                 // Move Down needs a selected row, and the long record is in row 0 at this point.
                 ClickRow(hList, 0);
                 Click(hSheet, IDC_MOVE_DOWN);
                 Click(hSheet, IDOK);
             });
    ASSERT_EQ(calendar.m_arrEvents.GetSize(), 3);
    EXPECT_EQ(U8(calendar.m_arrEvents[0]), "First|2024-05-01||||#111111|");
    EXPECT_EQ(U8(calendar.m_arrEvents[1]), "Longer|2024-05-02||||#222222|https://example.org/|eighth|ninth");
    EXPECT_EQ(U8(calendar.m_arrEvents[2]), "Last|2024-05-03||||#333333|");
}

// The reading starts after the first "#" and ends at the first character that is not a hexadecimal
// digit; the number's low 24 bits are then taken as RRGGBB. So "x#0000ffzz" gives pure blue,
// "#11223344" loses its leading 11, and "#" or "#g12", with no digit to read, gives 0. Without a
// "#" the result is -1.
TEST_F(UiGeneralPage, HexToColorReadsTheDigitsAfterTheFirstHash)
{
    const struct
    {
        const char16_t* pszText;
        COLORREF crExpected;
    } kCases[] = {
        {u"#3788d8", RGB(0x37, 0x88, 0xD8)},
        {u"#FFFFFF", RGB(0xFF, 0xFF, 0xFF)},
        {u"#C0C0C0", 0xC0C0C0},
        {u"x#0000ffzz", RGB(0, 0, 0xFF)},
        {u"#", 0},
        {u"#g12", 0},
        {u"#abc", RGB(0x00, 0x0A, 0xBC)},
        {u"#11223344", RGB(0x22, 0x33, 0x44)},
        {u"red", static_cast<COLORREF>(-1)},
        {u"", static_cast<COLORREF>(-1)},
    };
    for (const auto& test : kCases)
    {
        EXPECT_EQ(CGeneralPage::HexToColor(test.pszText), test.crExpected) << U8(test.pszText);
        // Only a "#" with six digits can make the round trip. "#abc" would come back as "#000ABC",
        // and -1 stands for no colour at all.
        if (test.crExpected != static_cast<COLORREF>(-1) && CString(test.pszText).GetLength() == 7)
        {
            // ColorToHex writes capital digits, so "#3788d8" returns as "#3788D8" and the case has
            // to be ignored.
            EXPECT_EQ(ColorToHex(CGeneralPage::HexToColor(test.pszText)).CompareNoCase(test.pszText), 0);
        }
    }
}

// The folder and the base name stay and only the suffix changes, whatever its length. A path
// without a suffix comes back unchanged, with no ".pdf" added.
TEST_F(UiGeneralPage, TheManualIsTheModuleFileWithPdfInPlaceOfItsSuffix)
{
    const struct
    {
        const char16_t* pszModule;
        const char* pszManual;
    } kCases[] = {
        {u"/opt/orvelle/OrvelleCalendar.uqvx", "/opt/orvelle/OrvelleCalendar.pdf"},
        {u"/opt/orvelle/OrvelleCalendar.qvx", "/opt/orvelle/OrvelleCalendar.pdf"},
        {u"/opt/orvelle/OrvelleCalendar.qvx64", "/opt/orvelle/OrvelleCalendar.pdf"},
        {u"/opt/orvelle/tool", "/opt/orvelle/tool"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(U8(CGeneralPage::HelpFileOf(test.pszModule)), test.pszManual) << U8(test.pszModule);
}

// Browse offers CSV files, or Access databases for the Access source; a chosen file becomes the file name,
// and a cancelled dialog changes nothing.
TEST_F(UiGeneralPage, BrowseOffersTheSourcesFilesAndTakesTheChosenPath)
{
    CTempFolder folder;
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before a dialog looks for it. Its content does not matter, since Browse takes only the path.
    std::ofstream(folder.Path("events.csv")) << "x";
    struct Case
    {
        const char* pszName;
        int nSource;
        // The entries of the dialog's file type box, in their order there.
        std::vector<std::string> filters;
        // A name inside the temporary folder, used only when bConfirm is true.
        const char* pszTyped;
        bool bConfirm;
        std::string strExpected;
    };
    const Case kCases[] = {
        {"CSV, confirmed",
         SOURCE_LOCAL_CSV,
         {"CSV (*.csv)", "All files (*.*)"},
         "events.csv",
         true,
         folder.Path("events.csv")},
        {"CSV, cancelled",
         SOURCE_LOCAL_CSV,
         {"CSV (*.csv)", "All files (*.*)"},
         "events.csv",
         false,
         "before.csv"},
        {"Access, a name not checked",
         SOURCE_ACCESS,
         {"MS Access Database (*.mdb)", "All files (*.*)"},
         "missing.mdb",
         true,
         folder.Path("missing.mdb")},
    };
    for (const Case& test : kCases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = test.nSource;
        // Differs from both paths that can be chosen, so a file name that was kept cannot be
        // mistaken for one that was taken over.
        calendar.m_strFileName = u"before.csv";
        RunSheet(calendar,
                 [&](HWND hSheet)
                 {
                     WhenModal(
                         [&](HWND hDialog)
                         {
                             // In the common file dialog cmb1 is the file type box and cmb13 the
                             // file name box.
                             EXPECT_EQ(Entries(::GetDlgItem(hDialog, cmb1)), test.filters) << test.pszName;
                             EXPECT_EQ(::GetWindow(hDialog, GW_OWNER), hSheet) << test.pszName;
                             HWND hName = ::GetDlgItem(hDialog, cmb13);
                             ASSERT_NE(hName, nullptr);
                             if (test.bConfirm)
                             {
                                 // The full path is typed, so the result does not depend on the
                                 // folder in which the dialog happens to open.
                                 TypeInto(hName, CString::FromUtf8(folder.Path(test.pszTyped)));
                                 OrvelleTestKey(VK_RETURN);
                             }
                             else
                             {
                                 ClickWindow(::GetDlgItem(hDialog, IDCANCEL));
                             }
                         });
                     Click(hSheet, IDC_BROWSE);
                     // The sheet is confirmed in the cancelled case too. "before.csv" then comes
                     // back through the page's own box, which shows that Browse left the box alone
                     // and not merely that the sheet dropped a change.
                     Click(hSheet, IDOK);
                 });
        EXPECT_EQ(U8(calendar.m_strFileName), test.strExpected) << test.pszName;
        // In the Access case missing.mdb was never created, so an empty list here means that the
        // name was accepted without a question.
        EXPECT_TRUE(TakeMessageBoxes().empty()) << test.pszName;
    }
}
