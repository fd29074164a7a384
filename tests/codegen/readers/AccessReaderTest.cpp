#include "tests/codegen/readers/ReaderTestSupport.h"

#include <filesystem>

namespace
{
class ReadersAccess : public ReaderTest
{
protected:
    CTempFolder m_folder;
};

// The Access driver's complaints on standard error; none of them may reach the user.
const char* const kDriverNoise[] = {
    "Unable to locate database", "File not found", "is not a table", "mdb_read_table", "GLib",
    "Couldn't parse SQL"};
} // namespace

TEST_F(ReadersAccess, EveryRowFromItsSecondColumnOnJoinedWithSemicolons)
{
    std::filesystem::create_directory(m_folder.Path("Événements d’été"));
    std::string strLetters = m_folder.Path("Événements d’été/données.mdb");
    WriteNonAsciiDatabase(strLetters);
    const struct
    {
        const char* pszName;
        std::string strPath;
        const char16_t* pszTable;
        std::vector<std::string> events; // after "kept"
    } kCases[] = {
        {"first column skipped", FixtureDatabase("jet4-id-data.mdb"), u"Table1", {"One", "Two", "Three"}},
        {"typed values as text, rows joined",
         FixtureDatabase("jet3-typed-columns.mdb"),
         u"Table1",
         {"b;0;0;0;0;1981-12-12 00:00:00;0.0000;0",
          "hijklmnop;2;222;333333333;444.555;1974-09-21 00:00:00;3.5000;1"}},
        {"an empty table", FixtureDatabase("jet3-typed-columns.mdb"), u"Table3", {}},
        {"an empty table of 89 columns", FixtureDatabase("jet3-typed-columns.mdb"), u"Table2", {}},
        {"the table name in another case",
         FixtureDatabase("jet4-id-data.mdb"),
         u"TABLE1",
         {"One", "Two", "Three"}},
        {"letters beyond ASCII, in a path beyond ASCII", strLetters, u"Table1", {"Øne", "Twö", "Three"}},
    };
    for (const auto& c : kCases)
    {
        CStringArray arr = PrefilledList();
        ::testing::internal::CaptureStderr();
        BOOL bResult = ReadAccessTable(CString::FromUtf8(c.strPath), c.pszTable, arr);
        std::string strStderr = ::testing::internal::GetCapturedStderr();
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_TRUE(bResult) << c.pszName;
        EXPECT_EQ(Texts(arr), expected) << c.pszName;
        EXPECT_EQ(strStderr, "") << c.pszName;
        ExpectNoMessage(c.pszName);
    }
}

TEST_F(ReadersAccess, FailuresShowAClearMessageAndLoseNothing)
{
    WriteWholeFile(m_folder.Path("text.mdb"), "Name;Date\nParty;2024-05-20\n");
    WriteWholeFile(m_folder.Path("empty.mdb"), "");
    std::filesystem::create_directory(m_folder.Path("folder.mdb"));
    std::filesystem::copy_file(FixtureDatabase("jet4-id-data.mdb"), m_folder.Path("semi;colon.mdb"));
    const std::string strData = FixtureDatabase("jet4-id-data.mdb");
    const struct
    {
        const char* pszName;
        std::string strPath;
        const char16_t* pszTable;
        std::string strMessage;
    } kCases[] = {
        {"a table that does not exist", strData, u"Nope",
         "The Access database \"" + strData + "\" has no table \"Nope\"."},
        {"a name that would change the query", strData, u"Table1 WHERE ID = 2",
         "The Access database \"" + strData + "\" has no table \"Table1 WHERE ID = 2\"."},
        {"a name with a closing bracket", strData, u"Table1] WHERE [ID",
         "The table name \"Table1] WHERE [ID\" contains \"]\", which Access table names cannot contain."},
        {"no table chosen", strData, u"",
         "No table of the Access database \"" + strData + "\" is chosen for the calendar's events."},
        {"a missing file", m_folder.Path("missing.mdb"), u"Table1",
         "The Access database \"" + m_folder.Path("missing.mdb") + "\" does not exist."},
        {"a text file", m_folder.Path("text.mdb"), u"Table1",
         "The file \"" + m_folder.Path("text.mdb") +
             "\" is not an Access database, or the driver cannot read it."},
        {"an empty file, which the driver opens", m_folder.Path("empty.mdb"), u"Table1",
         "The file \"" + m_folder.Path("empty.mdb") +
             "\" is not an Access database, or the driver cannot read it."},
        {"a folder", m_folder.Path("folder.mdb"), u"Table1",
         "\"" + m_folder.Path("folder.mdb") + "\" is a folder, not an Access database."},
        {"no file chosen", "", u"Table1", "No Access database is chosen for the calendar's events."},
        {"a path with a semicolon", m_folder.Path("semi;colon.mdb"), u"Table1",
         "The Access database \"" + m_folder.Path("semi;colon.mdb") +
             "\" cannot be opened: the database driver cannot take a path that contains \";\". Rename the "
             "file "
             "or its folder."},
    };
    for (const auto& c : kCases)
    {
        CStringArray arr = PrefilledList();
        ::testing::internal::CaptureStderr();
        BOOL bResult = ReadAccessTable(CString::FromUtf8(c.strPath), c.pszTable, arr);
        std::string strStderr = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(bResult) << c.pszName;
        EXPECT_EQ(Texts(arr), std::vector<std::string>{"kept"}) << c.pszName;
        std::string strMessage = TakeMessage(c.pszName);
        EXPECT_EQ(strMessage, c.strMessage) << c.pszName;
        // Standard error holds the headless message box's one line, and nothing of the driver.
        for (const char* pszNoise : kDriverNoise)
            EXPECT_THAT(strStderr, ::testing::Not(::testing::HasSubstr(pszNoise))) << c.pszName;
    }
}

TEST_F(ReadersAccess, AnUnregisteredDriverShowsTheDriverManagersText)
{
    // An odbcinst.ini without the Access driver.
    CTempFolder config;
    WriteWholeFile(config.Path("odbcinst.ini"), "[Some Other Driver]\nDriver = /nowhere/driver.so\n");
    CScopedEnv sysIni("ODBCSYSINI", config.Path().c_str());
    CStringArray arr = PrefilledList();
    EXPECT_FALSE(ReadAccessTable(CString::FromUtf8(FixtureDatabase("jet4-id-data.mdb")), u"Table1", arr));
    EXPECT_EQ(Texts(arr), std::vector<std::string>{"kept"});
    EXPECT_EQ(TakeMessage("unregistered driver"),
              "Can't open lib 'Microsoft Access Driver (*.mdb)' : file not found");
}
