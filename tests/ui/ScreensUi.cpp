// Pictures of the property editor as a user sees it: `screens-ui OUT` opens the real property sheet through
// Properties of a calendar object, over a host window, drives it through the test driver and writes into OUT
//   general-csv-local.png, general-csv-online.png, general-mysql.png, general-access.png, general-json.png,
//   general-none.png         the General page with each data source, filled in as a user would have it
//   general-access-tables.png the Table list of the Access source open, filled from a fixture database
//   style.png                 the Style page with the default settings
//   style-palette.png         the Style page with the palette of a colour button open
//   event-url.png             the Event dialog of an event that links to a web address
//   event-page.png            the Event dialog of an event that links to a page of the project
//   event-select-page.png     the Select Page dialog opened from the Event dialog with Select...
//   integer-refusal.png       the message that refuses a text in a number box, over the Style page
// Each window is drawn with a title bar of the running style, as the desktop frames it, on the desktop's
// colour. The settings (the URL history) go to a registry of the program's own, in a temporary folder; the
// Access driver is registered in an odbcinst.ini of the program's own there too.
#include "core/QuorvaneExtension.h"
#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/AfxWin.h"
#include "tests/support/ModuleWindows.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowImage.h"
#include "ui/Resource.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{

const char16_t kSite[] = u"<site name=\"Demo\">"
                         u"<page name=\"Home\" url=\"./index.html\"/>"
                         u"<folder name=\"Events\">"
                         u"<page name=\"Calendar\" url=\"./events/calendar.html\"/>"
                         u"<page name=\"June\" url=\"./events/june.html\"/>"
                         u"<page name=\"July\" url=\"./events/july.html\"/>"
                         u"</folder>"
                         u"<folder name=\"Club\">"
                         u"<page name=\"Members\" url=\"./club/members.html\"/>"
                         u"<page name=\"Contact\" url=\"./club/contact.html\"/>"
                         u"</folder>"
                         u"<page name=\"About\" url=\"./about.html\"/>"
                         u"</site>";

// The inline events of the (none) pictures; row 0 links to a page, row 1 to a web address.
const char16_t* const kEvents[] = {
    u"Summer fair|2026-06-13|10:00|||#E67E22|./events/june.html",
    u"Club meeting|2026-06-18|19:30|||#3788D8|https://www.example.org/club/meeting.html",
    u"Concert in the park|2026-06-27|20:00|||#2E8B57|https://tickets.example.com/concert?id=2024",
    u"Members' dinner|2026-07-04|19:00|||#C0C0C0|./club/members.html",
};
const int kPageEvent = 0;
const int kUrlEvent = 1;

const QColor kDesktop(0x3A, 0x6E, 0xA5);
const int kMargin = 12;

std::string s_strOut;
std::string s_strDatabase;
std::string s_strFailure;

void Fail(const std::string& strWhat)
{
    if (s_strFailure.empty())
    {
        s_strFailure = strWhat;
    }
}

// A window on the picture: its client area where it stands on the screen, and for a window with a caption
// the desktop's frame around it (a title bar of the running style with the window's text and a border).
struct SPiece
{
    QImage image;
    QPoint at;
};

SPiece Piece(HWND hWnd)
{
    POINT pt{0, 0};
    ClientToScreen(hWnd, &pt);
    SPiece piece{GrabWindowImage(hWnd), QPoint(pt.x, pt.y)};
    if (piece.image.isNull() || (GetWindowLongW(hWnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
    {
        return piece;
    }
    WCHAR szTitle[256] = {};
    GetWindowTextW(hWnd, szTitle, 256);
    QStyle* pStyle = QApplication::style();
    QStyleOptionTitleBar option;
    option.text = QString::fromUtf16(szTitle);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    option.titleBarState = Qt::WindowActive;
    option.titleBarFlags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    const int nBorder = 1;
    const int nTitle = pStyle->pixelMetric(QStyle::PM_TitleBarHeight, &option);
    QImage framed(piece.image.width() + 2 * nBorder, piece.image.height() + nTitle + 2 * nBorder,
                  QImage::Format_RGB32);
    framed.fill(option.palette.color(QPalette::Active, QPalette::Shadow));
    {
        QPainter painter(&framed);
        option.rect = QRect(nBorder, nBorder, piece.image.width(), nTitle);
        pStyle->drawComplexControl(QStyle::CC_TitleBar, &option, &painter);
        painter.drawImage(nBorder, nBorder + nTitle, piece.image);
    }
    piece.image = framed;
    piece.at -= QPoint(nBorder, nBorder + nTitle);
    return piece;
}

// The windows, the later over the earlier, on the desktop's colour with a margin around them all.
bool SavePieces(const std::vector<SPiece>& pieces, const char* pszName)
{
    QRect rcAll;
    for (const SPiece& piece : pieces)
    {
        if (piece.image.isNull())
        {
            Fail(std::string("a window of ") + pszName + " could not be grabbed");
            return false;
        }
        rcAll = rcAll.united(QRect(piece.at, piece.image.size()));
    }
    rcAll.adjust(-kMargin, -kMargin, kMargin, kMargin);
    QImage picture(rcAll.size(), QImage::Format_RGB32);
    picture.fill(kDesktop);
    {
        QPainter painter(&picture);
        for (const SPiece& piece : pieces)
        {
            painter.drawImage(piece.at - rcAll.topLeft(), piece.image);
        }
    }
    const std::string strPath = s_strOut + "/" + pszName;
    if (!picture.save(QString::fromStdString(strPath), "PNG"))
    {
        Fail("cannot write " + strPath);
        return false;
    }
    return true;
}

bool Save(std::initializer_list<HWND> windows, const char* pszName)
{
    std::vector<SPiece> pieces;
    for (HWND hWnd : windows)
    {
        pieces.push_back(Piece(hWnd));
    }
    return SavePieces(pieces, pszName);
}

HWND CurrentPage(HWND hSheet)
{
    return reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND Control(HWND hSheet, int nID)
{
    return GetDlgItem(CurrentPage(hSheet), nID);
}

void ClickTab(HWND hSheet, int nIndex)
{
    HWND hTab = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    RECT rect{};
    SendMessageW(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect));
    OrvelleTestClick(hTab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void ClickRow(HWND hList, int nRow)
{
    RECT rect{};
    rect.left = LVIR_LABEL;
    SendMessageW(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&rect));
    OrvelleTestClick(hList, rect.left + 4, (rect.top + rect.bottom) / 2);
}

// The sheet of a calendar over the host window, the steps run when it waits for the user; the steps end
// it with Cancel, so that nothing is kept.
void RunSheet(HWND hHost, CQuorvaneExtension& calendar, std::function<void(HWND)> steps)
{
    WhenModal(
        [steps = std::move(steps)](HWND hSheet)
        {
            OrvelleTestProcessEvents();
            steps(hSheet);
            OrvelleTestClickCenter(GetDlgItem(hSheet, IDCANCEL));
        });
    calendar.Properties(hHost);
    if (OrvelleTestPendingModalSteps() != 0)
    {
        Fail("a window that the pictures wait for did not open");
    }
}

// A calendar as a user would have filled in each source; the one chosen decides what the page shows.
void FillSources(CQuorvaneExtension& calendar, int nSource)
{
    calendar.m_nDataSource = nSource;
    calendar.m_siteStructure.Parse(kSite);
    calendar.m_strFileName = nSource == SOURCE_ACCESS ? CString::FromUtf8(s_strDatabase)
                                                      : CString(u"/home/anna/Documents/club-events.csv");
    calendar.m_strSeparator = u";";
    calendar.m_strUrl = nSource == SOURCE_JSON ? u"https://www.example.org/data/events.json"
                                               : u"https://www.example.org/data/events.csv";
    calendar.m_strMySqlServer = u"localhost";
    calendar.m_strMySqlDatabase = u"club";
    calendar.m_strMySqlUsername = u"calendar_reader";
    calendar.m_strMySqlPassword = u"summer2026";
    calendar.m_strMySqlTable = u"events";
    calendar.m_strMySqlFilter = u"year(startdate) = 2026";
    // One of the four tables of the database, selected again when the list is filled.
    calendar.m_strAccessTable = u"Table3";
    calendar.m_arrEvents.RemoveAll();
    for (const char16_t* pszEvent : kEvents)
    {
        calendar.m_arrEvents.Add(pszEvent);
    }
}

bool GeneralPictures(HWND hHost)
{
    const struct
    {
        int nSource;
        const char* pszName;
    } kPictures[] = {
        {SOURCE_LOCAL_CSV, "general-csv-local.png"}, {SOURCE_ONLINE_CSV, "general-csv-online.png"},
        {SOURCE_MYSQL, "general-mysql.png"},         {SOURCE_ACCESS, "general-access.png"},
        {SOURCE_JSON, "general-json.png"},           {SOURCE_INLINE, "general-none.png"},
    };
    bool bAll = true;
    for (const auto& picture : kPictures)
    {
        CQuorvaneExtension calendar;
        FillSources(calendar, picture.nSource);
        RunSheet(hHost, calendar,
                 [&](HWND hSheet)
                 {
                     if (picture.nSource == SOURCE_ACCESS &&
                         SendMessageW(Control(hSheet, IDC_TABLE), CB_GETCOUNT, 0, 0) <= 0)
                     {
                         Fail("the Table list of the fixture database stayed empty");
                     }
                     bAll = Save({hSheet}, picture.pszName) && bAll;
                 });
    }
    return bAll && s_strFailure.empty();
}

// The Table list dropped with a click, as a user opens it; the list is a popup of its own over the sheet.
bool TableListPicture(HWND hHost)
{
    CQuorvaneExtension calendar;
    FillSources(calendar, SOURCE_ACCESS);
    bool bSaved = false;
    RunSheet(hHost, calendar,
             [&](HWND hSheet)
             {
                 HWND hTable = Control(hSheet, IDC_TABLE);
                 OrvelleTestClickCenter(hTable);
                 QWidget* pPopup = QApplication::activePopupWidget();
                 if (!SendMessageW(hTable, CB_GETDROPPEDSTATE, 0, 0) || !pPopup)
                 {
                     Fail("the Table list did not drop");
                     return;
                 }
                 std::vector<SPiece> pieces{Piece(hSheet)};
                 pieces.push_back({pPopup->grab().toImage(), pPopup->mapToGlobal(QPoint(0, 0))});
                 bSaved = SavePieces(pieces, "general-access-tables.png");
                 OrvelleTestKey(VK_ESCAPE);
             });
    return bSaved && s_strFailure.empty();
}

bool StylePictures(HWND hHost)
{
    CQuorvaneExtension calendar;
    bool bSaved = false;
    RunSheet(hHost, calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 OrvelleTestProcessEvents();
                 bSaved = Save({hSheet}, "style.png");
                 // The palette of the header's text colour, below its button.
                 OrvelleTestClickCenter(Control(hSheet, IDC_HEADER_TEXT));
                 HWND hPalette = GetCapture();
                 if (!hPalette || hPalette == Control(hSheet, IDC_HEADER_TEXT) || !IsWindowVisible(hPalette))
                 {
                     Fail("the palette of the Text button did not open");
                     return;
                 }
                 bSaved = Save({hSheet, hPalette}, "style-palette.png") && bSaved;
                 OrvelleTestKey(VK_ESCAPE);
             });
    return bSaved && s_strFailure.empty();
}

// Radius holding a text that is not a number when OK is pressed: the message over the sheet.
bool RefusalPicture(HWND hHost)
{
    CQuorvaneExtension calendar;
    bool bSaved = false;
    RunSheet(hHost, calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 HWND hRadius = Control(hSheet, IDC_RADIUS);
                 OrvelleTestClickCenter(hRadius);
                 OrvelleTestKey(VK_HOME);
                 OrvelleTestKey(VK_END, ORVELLE_TEST_SHIFT);
                 OrvelleTestType(u"4px");
                 WhenModal(
                     [&](HWND hBox)
                     {
                         OrvelleTestProcessEvents();
                         bSaved = Save({hSheet, hBox}, "integer-refusal.png");
                         OrvelleTestClickCenter(GetDlgItem(hBox, IDOK));
                     });
                 OrvelleTestClickCenter(GetDlgItem(hSheet, IDOK));
                 // The sheet stays open on the Style page with the text as typed; Cancel drops it.
             });
    return bSaved && s_strFailure.empty();
}

// The Event dialog of row nRow, opened with Edit...; steps run while it waits and end it.
void EditEvent(HWND hSheet, int nRow, std::function<void(HWND)> steps)
{
    HWND hList = Control(hSheet, IDC_EVENTS);
    ClickRow(hList, nRow);
    WhenModal(
        [steps = std::move(steps)](HWND hDialog)
        {
            OrvelleTestProcessEvents();
            steps(hDialog);
            OrvelleTestClickCenter(GetDlgItem(hDialog, IDCANCEL));
        });
    OrvelleTestClickCenter(Control(hSheet, IDC_EDIT_EVENT));
}

bool EventPictures(HWND hHost)
{
    CQuorvaneExtension calendar;
    FillSources(calendar, SOURCE_INLINE);
    bool bSaved = true;
    RunSheet(hHost, calendar,
             [&](HWND hSheet)
             {
                 EditEvent(hSheet, kUrlEvent,
                           [&](HWND hDialog)
                           {
                               if (!IsWindowVisible(GetDlgItem(hDialog, IDC_URL)))
                                   Fail("the Event dialog of a web address is not in its URL state");
                               bSaved = Save({hSheet, hDialog}, "event-url.png") && bSaved;
                           });
                 EditEvent(
                     hSheet, kPageEvent,
                     [&](HWND hDialog)
                     {
                         if (!IsWindowVisible(GetDlgItem(hDialog, IDC_PAGE_NAME)))
                             Fail("the Event dialog of a page is not in its page state");
                         bSaved = Save({hSheet, hDialog}, "event-page.png") && bSaved;
                         WhenModal(
                             [&](HWND hSelect)
                             {
                                 OrvelleTestProcessEvents();
                                 bSaved = Save({hSheet, hDialog, hSelect}, "event-select-page.png") && bSaved;
                                 OrvelleTestClickCenter(GetDlgItem(hSelect, IDCANCEL));
                             });
                         OrvelleTestClickCenter(GetDlgItem(hDialog, IDC_SELECT_PAGE));
                     });
             });
    return bSaved && s_strFailure.empty();
}

// The Access driver under the name the module's connection text uses, for this program alone.
void RegisterAccessDriver(const CTempFolder& folder)
{
    WriteWholeFile(folder.Path("odbcinst.ini"), std::string("[Microsoft Access Driver (*.mdb)]\nDriver = ") +
                                                    ORVELLE_MDB_ODBC_DRIVER + "\nFileUsage = 1\n");
    WriteWholeFile(folder.Path("odbc.ini"), "");
    setenv("ODBCSYSINI", folder.Path().c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", folder.Path("odbc.ini").c_str(), 1);
    setenv("HOME", folder.Path().c_str(), 1);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-ui OUT\n");
        return 2;
    }
    if (std::strlen(ORVELLE_MDB_ODBC_DRIVER) == 0)
    {
        std::fprintf(stderr, "screens-ui: the mdbtools ODBC driver (libmdbodbc.so) was not found: "
                             "./run setup installs odbc-mdbtools\n");
        return 1;
    }
    s_strOut = std::filesystem::absolute(argv[1]).string();
    CTempFolder work;
    std::filesystem::create_directories(work.Path("config"));
    setenv("XDG_CONFIG_HOME", work.Path("config").c_str(), 1);
    RegisterAccessDriver(work);
    // The database under a name a user would give it, named relative to the working folder (as from a
    // project's folder), so that no temporary folder's name shows and every run draws the same picture.
    s_strDatabase = "club-events.mdb";
    WriteWholeFile(work.Path(s_strDatabase),
                   ReadWholeFile(std::string(ORVELLE_FIXTURES_DIR) + "/access/jet3-typed-columns.mdb"));
    std::filesystem::current_path(work.Path());

    TestHostApp();
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    CWnd host;
    if (!host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 700, nullptr,
                       nullptr))
    {
        std::fprintf(stderr, "screens-ui: the host window cannot be created\n");
        return 1;
    }
    // One after the other; a window that did not open would leave steps for the next, so the first failure
    // ends the run.
    const bool bAll = GeneralPictures(host.m_hWnd) && TableListPicture(host.m_hWnd) &&
                      StylePictures(host.m_hWnd) && RefusalPicture(host.m_hWnd) && EventPictures(host.m_hWnd);
    if (!bAll)
    {
        std::fprintf(stderr, "screens-ui: %s\n",
                     s_strFailure.empty() ? "a picture failed" : s_strFailure.c_str());
    }
    host.DestroyWindow();
    OrvelleShutdownWindowing();
    return bAll ? 0 : 1;
}
