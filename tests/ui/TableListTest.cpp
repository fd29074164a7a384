// The "Table:" box of the Access source on the real Access driver and the fixture databases: the tables a
// database lists (its system tables left out), the stored table chosen again, and files the driver cannot
// list, through the real sheet.
#include "codegen/AccessConnection.h"
#include "tests/platform/odbc/OdbcTestSupport.h"
#include "tests/ui/TableListTestSupport.h"

#include <filesystem>

namespace
{
class UiTableList : public CTableListTest
{
};
} // namespace

// Only the user tables, in the driver's order; the stored table is chosen again whatever its case, and a
// name the database does not have gives way to the first table, which becomes the stored one.
TEST_F(UiTableList, ListsTheUserTablesAndChoosesTheStoredOneAgain)
{
    const std::vector<std::string> kTyped = {"Table1", "Table2", "Table3", "Table4"};
    const struct
    {
        const char* pszName;
        const char* pszFile;
        LPCWSTR pszStored;
        std::vector<std::string> entries;
        const char* pszChosen;
    } kCases[] = {
        {"the stored table", "jet3-typed-columns.mdb", u"Table3", kTyped, "Table3"},
        {"the stored table in another case", "jet3-typed-columns.mdb", u"TABLE4", kTyped, "Table4"},
        {"a table the database lacks", "jet3-typed-columns.mdb", u"Events", kTyped, "Table1"},
        {"no stored table", "jet3-typed-columns.mdb", u"", kTyped, "Table1"},
        {"one table among ten system tables", "jet4-id-data.mdb", u"Table1", {"Table1"}, "Table1"},
    };
    for (const auto& c : kCases)
    {
        const CTableBox box = OpenOnAccess(FixtureDatabase(c.pszFile), c.pszStored);
        EXPECT_EQ(box.entries, c.entries) << c.pszName;
        EXPECT_EQ(box.strSelected, c.pszChosen) << c.pszName;
        EXPECT_EQ(box.strStored, c.pszChosen) << c.pszName;
        EXPECT_TRUE(box.messages.empty()) << c.pszName;
    }
}

// Nothing to list: the box stays empty, nothing is said, and the stored table and file name are kept.
TEST_F(UiTableList, NothingToListLeavesTheBoxEmptyAndTheStoredTableAsItWas)
{
    std::filesystem::create_directory(m_folder.Path("folder.mdb"));
    WriteWholeFile(m_folder.Path("empty.mdb"), "");
    const struct
    {
        const char* pszName;
        std::string strPath;
    } kCases[] = {
        {"no file name", ""},
        {"a file that does not exist", m_folder.Path("missing.mdb")},
        {"a folder", m_folder.Path("folder.mdb")},
        {"a database without tables", FixtureDatabase("jet4-no-tables.mdb")},
        {"an empty file, which the driver opens as a database without tables", m_folder.Path("empty.mdb")},
    };
    for (const auto& c : kCases)
    {
        const CTableBox box = OpenOnAccess(c.strPath, u"Events");
        EXPECT_EQ(box.entries, std::vector<std::string>{}) << c.pszName;
        EXPECT_EQ(box.strSelected, "") << c.pszName;
        EXPECT_EQ(box.strStored, "Events") << c.pszName;
        EXPECT_EQ(box.strFileName, c.strPath) << c.pszName;
        EXPECT_TRUE(box.messages.empty()) << c.pszName;
    }
}

// A file the driver cannot list, or a path it cannot be given, is told in one message box with an
// exclamation icon; the stored table and the file name survive OK.
TEST_F(UiTableList, AFileTheDriverCannotListIsToldAndLosesNothing)
{
    WriteWholeFile(m_folder.Path("text.mdb"), "Name;Date\nParty;2024-05-20\n");
    std::filesystem::copy_file(FixtureDatabase("jet4-id-data.mdb"), m_folder.Path("semi;colon.mdb"));
    const struct
    {
        const char* pszName;
        std::string strPath;
        std::string strMessage;
    } kCases[] = {
        {"a text file", m_folder.Path("text.mdb"),
         "The file \"" + m_folder.Path("text.mdb") +
             "\" is not an Access database, or the driver cannot read it."},
        {"a path with a semicolon", m_folder.Path("semi;colon.mdb"),
         U8(AccessPathRefusedText(CString::FromUtf8(m_folder.Path("semi;colon.mdb"))))},
    };
    for (const auto& c : kCases)
    {
        const CTableBox box = OpenOnAccess(c.strPath, u"Events", {}, 1);
        EXPECT_EQ(box.messages, std::vector<std::string>{c.strMessage}) << c.pszName;
        EXPECT_EQ(box.messageTypes, std::vector<UINT>{MB_OK | MB_ICONEXCLAMATION}) << c.pszName;
        EXPECT_EQ(box.entries, std::vector<std::string>{}) << c.pszName;
        EXPECT_EQ(box.strStored, "Events") << c.pszName;
        EXPECT_EQ(box.strFileName, c.strPath) << c.pszName;
    }
}

// The list is filled when the user chooses the Access source and when Browse picks a file; a path typed
// into the file name box is not listed until then.
TEST_F(UiTableList, ChoosingTheSourceOrBrowsingFillsTheListTypingDoesNot)
{
    // As the file dialog gives it: the full path without "..".
    const std::string strTyped = std::filesystem::canonical(FixtureDatabase("jet3-typed-columns.mdb"));
    const std::string strData = std::filesystem::canonical(FixtureDatabase("jet4-id-data.mdb"));
    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_LOCAL_CSV;
    calendar.m_strFileName = CString::FromUtf8(strTyped);
    calendar.m_strAccessTable = u"Table2";
    RunSheet(
        calendar,
        [&](HWND hSheet)
        {
            HWND hTable = Control(hSheet, IDC_TABLE);
            EXPECT_EQ(Entries(hTable), std::vector<std::string>{}) << "not listed for the CSV source";
            ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_ACCESS);
            EXPECT_EQ(Entries(hTable), (std::vector<std::string>{"Table1", "Table2", "Table3", "Table4"}));
            EXPECT_EQ(SelectedEntry(hTable), "Table2");

            TypeInto(Control(hSheet, IDC_FILENAME), CString::FromUtf8(strData));
            EXPECT_EQ(Entries(hTable).size(), 4u) << "typing does not list";

            WhenModal(
                [&](HWND hDialog)
                {
                    TypeInto(::GetDlgItem(hDialog, cmb13), CString::FromUtf8(strData));
                    OrvelleTestKey(VK_RETURN);
                });
            Click(hSheet, IDC_BROWSE);
            EXPECT_EQ(Entries(hTable), std::vector<std::string>{"Table1"});
            EXPECT_EQ(SelectedEntry(hTable), "Table1");
            Click(hSheet, IDOK);
        });
    EXPECT_EQ(U8(calendar.m_strFileName), strData);
    EXPECT_EQ(U8(calendar.m_strAccessTable), "Table1");
    EXPECT_TRUE(TakeMessageBoxes().empty());
}
