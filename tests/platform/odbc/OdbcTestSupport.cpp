/*
 * Gives a test program its own ODBC configuration, plus the databases and connect strings its
 * tests share. A global environment, registered during static initialisation, writes the
 * configuration to a temporary folder before the first test and directs the driver manager there
 * through environment variables. The folder's path stays in a static string that later callers
 * read.
 */
#include "tests/platform/odbc/OdbcTestSupport.h"

#include <filesystem>

// The driver registered under the Access driver's name: mdbtools', unless the test program names another.
#ifndef ORVELLE_TEST_ACCESS_DRIVER
#define ORVELLE_TEST_ACCESS_DRIVER ORVELLE_MDB_ODBC_DRIVER
#endif

namespace
{
const char kDriverSection[] = "Microsoft Access Driver (*.mdb)";

class COdbcTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_NE(std::string(ORVELLE_TEST_ACCESS_DRIVER), "")
            << "the ODBC driver of the tests was not found: ./run setup installs odbc-mdbtools and "
               "libsqliteodbc";
        m_pFolder = std::make_unique<CTempFolder>();
        WriteWholeFile(m_pFolder->Path("odbcinst.ini"), std::string("[") + kDriverSection + "]\nDriver = " +
                                                            ORVELLE_TEST_ACCESS_DRIVER + "\nFileUsage = 1\n");
        WriteWholeFile(m_pFolder->Path("odbc.ini"), "");
        // These must be set before the first connection, since the driver manager looks up its
        // configuration through them.
        setenv("ODBCSYSINI", m_pFolder->Path().c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", m_pFolder->Path("odbc.ini").c_str(), 1);
        setenv("HOME", m_pFolder->Path().c_str(), 1);
        unsetenv("ORVELLE_ODBC_DRIVER_OUTPUT");
        s_strFolder = m_pFolder->Path();
    }
    void TearDown() override { m_pFolder.reset(); }

    static std::string s_strFolder;

private:
    std::unique_ptr<CTempFolder> m_pFolder;
};

std::string COdbcTestEnvironment::s_strFolder;

// The initialiser registers the environment before main runs the tests. GoogleTest owns the object
// and deletes it.
const ::testing::Environment* const g_pOdbcEnvironment =
    ::testing::AddGlobalTestEnvironment(new COdbcTestEnvironment);
} // namespace

std::string FixtureDatabase(const std::string& strName)
{
    return std::string(ORVELLE_FIXTURES_DIR) + "/access/" + strName;
}

void WriteNonAsciiDatabase(const std::string& strPath)
{
    std::string bytes = ReadWholeFile(FixtureDatabase("jet4-id-data.mdb"));
    // Each text value is FF FE followed by its characters.
    static const struct
    {
        const char* pszFrom;
        const char* pszTo;
    } kChanges[] = {{"\xFF\xFEOne", "\xFF\xFE\xD8ne"}, {"\xFF\xFETwo", "\xFF\xFETw\xF6"}};
    for (const auto& change : kChanges)
    {
        // Both strings of a pair are five bytes long, so the replacement moves nothing else in the
        // file. A pattern that isn't found ends the function before anything is written.
        std::size_t nAt = bytes.find(change.pszFrom);
        ASSERT_NE(nAt, std::string::npos) << change.pszFrom;
        bytes.replace(nAt, std::strlen(change.pszTo), change.pszTo);
    }
    WriteWholeFile(strPath, bytes);
}

CString AccessConnectString(const std::string& strPath)
{
    CString strConnect;
    strConnect.Format(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%s", CString::FromUtf8(strPath));
    return strConnect;
}

std::string OdbcConfigFolder()
{
    return COdbcTestEnvironment::s_strFolder;
}
