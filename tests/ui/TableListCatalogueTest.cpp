// The "Table:" box over catalogues that no .mdb file here holds: tables whose names begin alike, in either
// order, and a view. SQLite's ODBC driver stands in for the Access driver under its name (see
// SqliteAsAccessDriver.cpp); the databases are written by the sqlite3 tool, whose catalogue lists the
// tables in the order they were made.
#include "tests/platform/odbc/OdbcTestSupport.h"
#include "tests/ui/TableListTestSupport.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
class UiTableCatalogue : public CTableListTest
{
protected:
    // A database at strName in the test's folder, made by running the SQL statements with sqlite3.
    std::string Database(const std::string& strName, const std::string& strSql)
    {
        const std::string strPath = m_folder.Path(strName);
        const char* argv[] = {ORVELLE_SQLITE3, strPath.c_str(), strSql.c_str(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, ORVELLE_SQLITE3, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        int nStatus = 0;
        EXPECT_EQ(waitpid(pid, &nStatus, 0), pid);
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << strSql;
        return strPath;
    }
};
} // namespace

// The stored table itself is chosen when the box has it, whichever comes first of it and a longer name
// that begins with it; without an exact match, the first entry that begins with the stored name, looking
// from the second entry on and then at the first.
TEST_F(UiTableCatalogue, TheStoredTableIsChosenBeforeANameThatBeginsWithIt)
{
    const std::string strEventFirst =
        Database("event-first.db", "CREATE TABLE Event(a); CREATE TABLE Events(a);");
    const std::string strEventsFirst =
        Database("events-first.db", "CREATE TABLE Events(a); CREATE TABLE Event(a);");
    const struct
    {
        const char* pszName;
        std::string strPath;
        LPCWSTR pszStored;
        std::vector<std::string> entries;
        const char* pszChosen;
    } kCases[] = {
        {"Event listed before Events", strEventFirst, u"Event", {"Event", "Events"}, "Event"},
        {"Event listed after Events", strEventsFirst, u"Event", {"Events", "Event"}, "Event"},
        {"another case, Event first", strEventFirst, u"EVENT", {"Event", "Events"}, "Event"},
        {"another case, Events first", strEventsFirst, u"events", {"Events", "Event"}, "Events"},
        {"only a beginning, from the second entry", strEventFirst, u"Even", {"Event", "Events"}, "Events"},
        {"only a beginning, the second entry first", strEventsFirst, u"even", {"Events", "Event"}, "Event"},
    };
    for (const auto& c : kCases)
    {
        const CTableBox box = OpenOnAccess(c.strPath, c.pszStored);
        EXPECT_EQ(box.entries, c.entries) << c.pszName;
        EXPECT_EQ(box.strSelected, c.pszChosen) << c.pszName;
        EXPECT_EQ(box.strStored, c.pszChosen) << c.pszName;
        EXPECT_TRUE(box.messages.empty()) << c.pszName;
    }
}

// Views are not tables: the driver lists them, the box does not.
TEST_F(UiTableCatalogue, ViewsAreNotListed)
{
    const std::string strPath = Database(
        "view.db",
        "CREATE TABLE Events(a); CREATE VIEW Upcoming AS SELECT a FROM Events; CREATE TABLE Later(a);");
    const CTableBox box = OpenOnAccess(strPath, u"Upcoming");
    EXPECT_EQ(box.entries, (std::vector<std::string>{"Events", "Later"}));
    EXPECT_EQ(box.strStored, "Events");
}

// Browse picking the database the page already lists fills the box again with the stored table chosen.
TEST_F(UiTableCatalogue, BrowsingToTheSameDatabaseChoosesTheStoredTableAgain)
{
    const std::string strPath = Database("shop.db", "CREATE TABLE Customers(a); CREATE TABLE Events(a);");
    const CTableBox box =
        OpenOnAccess(strPath, u"Events",
                     [&](HWND hSheet)
                     {
                         HWND hTable = Control(hSheet, IDC_TABLE);
                         EXPECT_EQ(SelectedEntry(hTable), "Events");
                         WhenModal(
                             [&](HWND hDialog)
                             {
                                 TypeInto(::GetDlgItem(hDialog, cmb13), CString::FromUtf8(strPath));
                                 OrvelleTestKey(VK_RETURN);
                             });
                         Click(hSheet, IDC_BROWSE);
                     });
    EXPECT_EQ(box.entries, (std::vector<std::string>{"Customers", "Events"}));
    EXPECT_EQ(box.strSelected, "Events");
    EXPECT_EQ(box.strStored, "Events");
    EXPECT_EQ(box.strFileName, strPath);
}
