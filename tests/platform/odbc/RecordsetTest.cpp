/*
 * Runs recordsets against Access fixture files: reading rows as text, fetching long values in
 * pieces, looking up fields, reporting errors and listing tables. A test opens a connection, opens
 * a recordset on it with a query or a catalogue request, and then walks forward to the end. Tests
 * on one file use the fixture's connection, while those that loop over files open one inside the
 * loop. The piece size is set through a free function, so the fixture resets it after each test.
 * Failures are caught as exceptions and told apart by their return codes.
 */
#include "tests/platform/odbc/OdbcTestSupport.h"

#include <functional>
#include <vector>

namespace
{
typedef std::vector<std::vector<std::string>> Rows;

// Every row's values, through GetFieldValue by index.
Rows ReadAll(CRecordset& set)
{
    Rows rows;
    // Reading starts at the current record and never goes back, so this works for forward-only
    // sets too. It uses the set up: afterwards IsEOF is true, and a second call would return no
    // rows.
    for (; !set.IsEOF(); set.MoveNext())
    {
        std::vector<std::string> row;
        for (short i = 0; i < set.GetODBCFieldCount(); ++i)
        {
            CString strValue;
            set.GetFieldValue(i, strValue);
            row.push_back(U8(strValue.GetView()));
        }
        rows.push_back(row);
    }
    return rows;
}

// Needs no current record, so it also works on an empty table. The names come in the order of the
// result's columns, which is the query's order and not necessarily the table's.
std::vector<std::string> FieldNames(const CRecordset& set)
{
    std::vector<std::string> names;
    for (short i = 0; i < set.GetODBCFieldCount(); ++i)
    {
        CODBCFieldInfo info;
        set.GetODBCFieldInfo(i, info);
        names.push_back(U8(info.m_strName.GetView()));
    }
    return names;
}

// TearDown runs after a failed test as well, so a small piece size set by one test doesn't carry
// over to the next.
class OdbcRecordset : public ::testing::Test
{
protected:
    // A failed ASSERT_TRUE here returns from Open alone; the calling test goes on with a closed
    // database and fails at its next step.
    void Open(const std::string& strPath) { ASSERT_TRUE(m_database.OpenEx(AccessConnectString(strPath), 0)); }
    void TearDown() override { OrvelleSetOdbcPieceSizeForTesting(0); }

    CDatabase m_database;
};

// A recordset that binds the catalogue's columns to members, as a table list does.
class CTableCatalog : public CRecordset
{
public:
    // The count must equal the number of RFX calls in DoFieldExchange; change both together.
    explicit CTableCatalog(CDatabase* pDatabase) : CRecordset(pDatabase) { m_nFields = 5; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        // The calls follow the order of the catalogue's columns. The first two names differ from
        // those the driver reports, TABLE_CAT and TABLE_SCHEM, so the order matters here and not
        // just the spelling.
        RFX_Text(pFX, u"table_qualifier", m_strTableQualifier);
        RFX_Text(pFX, u"table_owner", m_strTableOwner);
        RFX_Text(pFX, u"table_name", m_strTableName);
        RFX_Text(pFX, u"table_type", m_strTableType);
        RFX_Text(pFX, u"remarks", m_strRemarks);
    }
    CString m_strTableQualifier, m_strTableOwner, m_strTableName, m_strTableType, m_strRemarks;
};
} // namespace

TEST_F(OdbcRecordset, ReadsEveryTypeAsTextInTheDriversOrder)
{
    static const struct
    {
        const char* pszName;
        const char* pszFile;
        const char* pszQuery;
        std::vector<std::string> names;
        Rows rows;
    } kCases[] = {
        {"Jet 4 id and data",
         "jet4-id-data.mdb",
         "SELECT * FROM [Table1]",
         {"ID", "Data"},
         {{"1", "One"}, {"2", "Two"}, {"3", "Three"}}},
        {"Jet 3 typed columns",
         "jet3-typed-columns.mdb",
         "SELECT * FROM [Table1]",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I"},
         {{"a", "b", "0", "0", "0", "0", "1981-12-12 00:00:00", "0.0000", "0"},
          {"abcdefg", "hijklmnop", "2", "222", "333333333", "444.555", "1974-09-21 00:00:00", "3.5000",
           "1"}}},
        {"chosen columns",
         "jet4-id-data.mdb",
         "SELECT Data, ID FROM Table1",
         {"Data", "ID"},
         {{"One", "1"}, {"Two", "2"}, {"Three", "3"}}},
    };
    for (const auto& c : kCases)
    {
        // Three queries times two recordset types give six runs, each on a fresh connection. A
        // forward-only set has to return the same names and rows as a snapshot.
        for (UINT nType :
             {static_cast<UINT>(CRecordset::snapshot), static_cast<UINT>(CRecordset::forwardOnly)})
        {
            SCOPED_TRACE(std::string(c.pszName) +
                         (nType == CRecordset::snapshot ? ", snapshot" : ", forward-only"));
            CDatabase database;
            ASSERT_TRUE(database.OpenEx(AccessConnectString(FixtureDatabase(c.pszFile)), 0));
            CRecordset set(&database);
            ASSERT_TRUE(set.Open(nType, CString::FromUtf8(c.pszQuery), CRecordset::none));
            EXPECT_TRUE(set.IsOpen());
            EXPECT_FALSE(set.IsBOF());
            EXPECT_EQ(FieldNames(set), c.names);
            EXPECT_EQ(ReadAll(set), c.rows);
            EXPECT_TRUE(set.IsEOF());
            set.Close();
            EXPECT_FALSE(set.IsOpen());
        }
    }
}

TEST_F(OdbcRecordset, LongValuesArriveWholeInAnyPieceSize)
{
    // Pieces smaller than the values, down to one byte of text per piece, split the UTF-8 of "Ø" and "ö"
    // too; the values come out the same.
    CTempFolder folder;
    WriteNonAsciiDatabase(folder.Path("letters.mdb"));
    Open(folder.Path("letters.mdb"));
    const Rows expected = {{"1", "Øne"}, {"2", "Twö"}, {"3", "Three"}};
    // A piece includes the closing zero, so size n carries n - 1 bytes of text. "Øne" is C3 98 6E
    // 65 in UTF-8: size 2 fetches it in four pieces and cuts "Ø" in half. "Twö" is 54 77 C3 B6:
    // size 3 happens to cut before "ö", but size 4 takes 54 77 C3 and leaves B6 for the next
    // piece. Size 4096 holds each value whole.
    for (std::size_t nPiece : {2, 3, 4, 5, 4096})
    {
        OrvelleSetOdbcPieceSizeForTesting(nPiece);
        CRecordset set(&m_database);
        set.Open(CRecordset::forwardOnly, u"SELECT * FROM [Table1]");
        EXPECT_EQ(ReadAll(set), expected) << "pieces of " << nPiece;
    }
    // Every type, converted to text by the driver, in pieces of two bytes of text.
    OrvelleSetOdbcPieceSizeForTesting(3);
    CDatabase typed;
    ASSERT_TRUE(typed.OpenEx(AccessConnectString(FixtureDatabase("jet3-typed-columns.mdb")), 0));
    CRecordset set(&typed);
    set.Open(CRecordset::forwardOnly, u"SELECT G, H, F FROM [Table1]");
    EXPECT_EQ(ReadAll(set),
              (Rows{{"1981-12-12 00:00:00", "0.0000", "0"}, {"1974-09-21 00:00:00", "3.5000", "444.555"}}));
}

TEST_F(OdbcRecordset, AnEmptyTableIsAtBeginningAndEnd)
{
    // Table3 has columns but no rows, so the names are still available while both position flags
    // are true.
    Open(FixtureDatabase("jet3-typed-columns.mdb"));
    CRecordset set(&m_database);
    ASSERT_TRUE(set.Open(CRecordset::snapshot, u"SELECT * FROM [Table3]"));
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(FieldNames(set), (std::vector<std::string>{"a", "b"}));
    CString strValue;
    // A literal 0 is also a null pointer constant, so the cast makes the choice of the index
    // overload plain.
    DBErrorPtr pNoRow = CatchDBError([&] { set.GetFieldValue(static_cast<short>(0), strValue); });
    ASSERT_TRUE(pNoRow);
    EXPECT_EQ(pNoRow->m_nRetCode, AFX_SQL_ERROR_NO_CURRENT_RECORD);
    // Moving on from the end throws instead of doing nothing, which is why ReadAll tests IsEOF
    // before each MoveNext.
    DBErrorPtr pPastEnd = CatchDBError([&] { set.MoveNext(); });
    ASSERT_TRUE(pPastEnd);
    EXPECT_EQ(pPastEnd->m_nRetCode, AFX_SQL_ERROR_NO_DATA_FOUND);
}

TEST_F(OdbcRecordset, FieldsByNameIgnoreCaseAndUnknownOnesThrow)
{
    Open(FixtureDatabase("jet4-id-data.mdb"));
    CRecordset set(&m_database);
    set.Open(CRecordset::forwardOnly, u"SELECT * FROM [Table1]");
    CString strValue;
    set.GetFieldValue(u"data", strValue);
    EXPECT_EQ(strValue, u"One");
    CODBCFieldInfo info;
    set.GetODBCFieldInfo(u"id", info);
    EXPECT_EQ(info.m_strName, u"ID");
    EXPECT_FALSE(set.IsFieldNull(0));
    // The table has two columns, so 0 and 1 are valid indexes, 2 is the first one past the end and
    // -1 lies below the range. Unknown names and bad indexes give the same return code, for values
    // and for field information alike.
    static const struct
    {
        const char* pszName;
        std::function<void()> call;
    } kCases[] = {
        {"value by unknown name", [&] { set.GetFieldValue(u"Nope", strValue); }},
        {"value by index past the end", [&] { set.GetFieldValue(static_cast<short>(2), strValue); }},
        {"value by negative index", [&] { set.GetFieldValue(static_cast<short>(-1), strValue); }},
        {"info by unknown name", [&] { set.GetODBCFieldInfo(u"Nope", info); }},
        {"info by index past the end", [&] { set.GetODBCFieldInfo(static_cast<short>(2), info); }},
    };
    for (const auto& c : kCases)
    {
        DBErrorPtr pError = CatchDBError(c.call);
        ASSERT_TRUE(pError) << c.pszName;
        EXPECT_EQ(pError->m_nRetCode, AFX_SQL_ERROR_FIELD_NOT_FOUND) << c.pszName;
        EXPECT_NE(pError->m_strError, u"") << c.pszName;
    }
}

TEST_F(OdbcRecordset, QueryErrorsThrowTheDriversTextAndKeepItsNoiseOffStandardError)
{
    Open(FixtureDatabase("jet4-id-data.mdb"));
    // The driver's error text is the same for all three queries. What tells them apart is its own
    // output, which the exception carries in m_strDriverOutput.
    static const struct
    {
        const char* pszName;
        const char16_t* pszQuery;
        const char* pszOutput;
    } kCases[] = {
        {"missing table", u"SELECT * FROM [Nope]", "Nope is not a table in this database"},
        {"syntax error", u"SELECT * FROM Table1 WHERE", "syntax error"},
        {"quote inside brackets", u"SELECT * FROM [Ta]]ble1]", "not a table"},
    };
    for (const auto& c : kCases)
    {
        CRecordset set(&m_database);
        ::testing::internal::CaptureStderr();
        DBErrorPtr pError = CatchDBError([&] { set.Open(CRecordset::snapshot, c.pszQuery); });
        // The capture ends before the first ASSERT, so an early return can't leave standard error
        // redirected for later tests.
        std::string strStderr = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(pError) << c.pszName;
        EXPECT_EQ(pError->m_strError, u"Couldn't parse SQL") << c.pszName;
        EXPECT_EQ(pError->m_nRetCode, ORVELLE_SQL_ERROR) << c.pszName;
        EXPECT_THAT(U8(pError->m_strDriverOutput.GetView()), ::testing::HasSubstr(c.pszOutput)) << c.pszName;
        EXPECT_EQ(strStderr, "") << c.pszName;
        EXPECT_FALSE(set.IsOpen()) << c.pszName;
    }
    // The connection is still good after the errors.
    CRecordset set(&m_database);
    set.Open(CRecordset::snapshot, u"SELECT * FROM [Table1]");
    EXPECT_EQ(ReadAll(set).size(), 3u);
}

TEST_F(OdbcRecordset, RecordsetsNeedAnOpenDatabaseAndAQuery)
{
    // These failures carry AFX_SQL_ERROR, unlike a query the driver can't parse, which gives
    // ORVELLE_SQL_ERROR. In the first case the recordset does get a database object, but one that
    // was never opened.
    static const struct
    {
        const char* pszName;
        bool bOpenDatabase;
        const char16_t* pszQuery;
    } kCases[] = {
        {"no database", false, u"SELECT * FROM [Table1]"},
        {"no query", true, nullptr},
        {"empty query", true, u""},
    };
    for (const auto& c : kCases)
    {
        CDatabase database;
        if (c.bOpenDatabase)
            database.OpenEx(AccessConnectString(FixtureDatabase("jet4-id-data.mdb")), 0);
        CRecordset set(&database);
        DBErrorPtr pError = CatchDBError([&] { set.Open(CRecordset::snapshot, c.pszQuery); });
        ASSERT_TRUE(pError) << c.pszName;
        EXPECT_EQ(pError->m_nRetCode, AFX_SQL_ERROR) << c.pszName;
        EXPECT_FALSE(set.IsOpen()) << c.pszName;
    }
}

TEST_F(OdbcRecordset, ClosingTheDatabaseClosesItsRecordsets)
{
    Open(FixtureDatabase("jet4-id-data.mdb"));
    // Both sets are locals, so they are destroyed before the fixture's m_database that they point
    // to.
    CRecordset first(&m_database), second(&m_database);
    first.Open(CRecordset::snapshot, u"SELECT * FROM [Table1]");
    second.Open(CRecordset::forwardOnly, u"SELECT ID FROM [Table1]");
    m_database.Close();
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    // A set closed through its database reports the end, so a loop on IsEOF stops at once. Closing
    // it again must not throw.
    EXPECT_TRUE(first.IsEOF());
    first.Close();
}

TEST_F(OdbcRecordset, TheCatalogueListsUserAndSystemTablesWithTheirTypes)
{
    // User tables are compared by name and order, system tables by number alone. The third file
    // has no user tables, yet its system tables still come back.
    static const struct
    {
        const char* pszFile;
        std::vector<std::string> userTables;
        std::size_t nSystemTables;
    } kCases[] = {
        {"jet3-typed-columns.mdb", {"Table1", "Table2", "Table3", "Table4"}, 6},
        {"jet4-id-data.mdb", {"Table1"}, 10},
        {"jet4-no-tables.mdb", {}, 5},
    };
    for (const auto& c : kCases)
    {
        CDatabase database;
        ASSERT_TRUE(database.OpenEx(AccessConnectString(FixtureDatabase(c.pszFile)), 0)) << c.pszFile;
        CTableCatalog tables(&database);
        // The driver ignores the type filter: its system tables come back, typed SYSTEM TABLE.
        ASSERT_TRUE(tables.OpenTables(CRecordset::forwardOnly, nullptr, nullptr, nullptr, u"'TABLE'"));
        EXPECT_EQ(FieldNames(tables), (std::vector<std::string>{"TABLE_CAT", "TABLE_SCHEM", "TABLE_NAME",
                                                                "TABLE_TYPE", "REMARKS"}));
        std::vector<std::string> userTables;
        std::size_t nSystemTables = 0;
        for (; !tables.IsEOF(); tables.MoveNext())
        {
            CString strName;
            tables.GetFieldValue(static_cast<short>(2), strName);
            // The same column is read by index and through the bound member. Their agreement on
            // each row shows that MoveNext refreshes the members and that the binding hits the
            // right column.
            EXPECT_EQ(strName, tables.m_strTableName) << c.pszFile;
            if (tables.m_strTableType == u"TABLE")
            {
                userTables.push_back(U8(tables.m_strTableName.GetView()));
            }
            else
            {
                EXPECT_EQ(tables.m_strTableType, u"SYSTEM TABLE") << c.pszFile;
                EXPECT_EQ(tables.m_strTableName.Left(4), u"MSys") << c.pszFile;
                ++nSystemTables;
            }
            // Column 0 is null for these files, whereas an absent remark is read through its bound
            // member as an empty string.
            EXPECT_TRUE(tables.IsFieldNull(0)) << c.pszFile;
            EXPECT_EQ(tables.m_strRemarks, u"") << c.pszFile;
        }
        EXPECT_EQ(userTables, c.userTables) << c.pszFile;
        EXPECT_EQ(nSystemTables, c.nSystemTables) << c.pszFile;
    }
}
