#include "tests/platform/odbc/OdbcTestSupport.h"

#include <filesystem>

TEST(OdbcDatabase, OpensAnAccessFileAndCloses)
{
    CDatabase database;
    EXPECT_FALSE(database.IsOpen());
    std::string strPath = FixtureDatabase("jet4-id-data.mdb");
    ASSERT_TRUE(database.OpenEx(AccessConnectString(strPath), 0));
    EXPECT_TRUE(database.IsOpen());
    // The driver completes nothing, so the string given comes back with the framework's prefix.
    EXPECT_EQ(U8(database.GetConnect().GetView()),
              "ODBC;DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + strPath);
    database.Close();
    EXPECT_FALSE(database.IsOpen());
    database.Close();
    // The prefix is accepted on the way in as well, and a closed connection opens again.
    EXPECT_TRUE(database.OpenEx(u"ODBC;" + AccessConnectString(strPath), CDatabase::noOdbcDialog));
    EXPECT_TRUE(database.IsOpen());
    // An open connection opens again with its own connect string, which Close empties on the way.
    EXPECT_TRUE(database.OpenEx(database.GetConnect(), CDatabase::noOdbcDialog));
    EXPECT_TRUE(database.IsOpen());
}

// Each refusal throws a CDBException, leaves the connection closed, and keeps the driver's complaints off
// standard error: the Access driver gives no diagnostic record for a file it cannot open, only noise there.
TEST(OdbcDatabase, RefusedConnectionsThrowWithTheDriversTextAndNoNoise)
{
    CTempFolder folder;
    WriteWholeFile(folder.Path("not-a-database.mdb"), std::string(4096, 'x') + "\x01\x02 no Jet header");
    const struct
    {
        const char* pszName;
        std::string strConnect;
        DWORD dwOptions;
        const char* pszError;  // m_strError contains it; "" means the driver gave no text
        const char* pszOutput; // what the driver wrote to standard error contains it
    } kCases[] = {
        {"missing file", "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + folder.Path("missing.mdb"), 0, "",
         "Unable to locate database"},
        {"not a database",
         "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + folder.Path("not-a-database.mdb"), 0, "",
         "Unable to locate database"},
        {"folder", "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + folder.Path(), 0, "", "Is a directory"},
        {"unregistered driver", "DRIVER={No Such Driver};DBQ=x.mdb", 0, "Can't open lib 'No Such Driver'",
         ""},
        {"no driver named", "DBQ=x.mdb", 0, "Data source name not found", ""},
        {"exclusive", "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + FixtureDatabase("jet4-id-data.mdb"),
         CDatabase::openExclusive, "cannot be opened exclusively", ""},
    };
    for (const auto& c : kCases)
    {
        CDatabase database;
        ::testing::internal::CaptureStderr();
        DBErrorPtr pError =
            CatchDBError([&] { database.OpenEx(CString::FromUtf8(c.strConnect), c.dwOptions); });
        std::string strStderr = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(pError) << c.pszName;
        EXPECT_FALSE(database.IsOpen()) << c.pszName;
        EXPECT_EQ(strStderr, "") << c.pszName;
        if (*c.pszError == 0)
        {
            EXPECT_EQ(pError->m_strError, u"") << c.pszName;
            EXPECT_EQ(pError->m_nRetCode, ORVELLE_SQL_ERROR) << c.pszName;
            EXPECT_NE(U8(pError->GetErrorText().GetView()), "") << c.pszName;
        }
        else
        {
            EXPECT_THAT(U8(pError->m_strError.GetView()), ::testing::HasSubstr(c.pszError)) << c.pszName;
            EXPECT_EQ(pError->GetErrorText(), pError->m_strError) << c.pszName;
        }
        EXPECT_THAT(U8(pError->m_strDriverOutput.GetView()), ::testing::HasSubstr(c.pszOutput)) << c.pszName;
    }
}

TEST(OdbcDatabase, DiagnosticRecordsGiveStateNativeAndOrigin)
{
    CDatabase database;
    DBErrorPtr pError = CatchDBError([&] { database.OpenEx(u"DBQ=x.mdb", 0); });
    ASSERT_TRUE(pError);
    // The origin in brackets moves out of the text into m_strStateNativeOrigin.
    EXPECT_EQ(pError->m_strError, u"Data source name not found and no default driver specified");
    EXPECT_EQ(pError->m_strStateNativeOrigin, u"State:IM002,Native:0,Origin:[unixODBC][Driver Manager]");
}

TEST(OdbcDatabase, DriverOutputReachesStandardErrorWhenAskedFor)
{
    CScopedEnv passThrough("ORVELLE_ODBC_DRIVER_OUTPUT", "stderr");
    CTempFolder folder;
    CDatabase database;
    ::testing::internal::CaptureStderr();
    DBErrorPtr pError =
        CatchDBError([&] { database.OpenEx(AccessConnectString(folder.Path("missing.mdb")), 0); });
    std::string strStderr = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(pError);
    EXPECT_THAT(strStderr, ::testing::HasSubstr("Unable to locate database"));
    EXPECT_EQ(pError->m_strDriverOutput, u"");
}

TEST(OdbcDatabase, ANonAsciiPathOpens)
{
    CTempFolder folder;
    std::filesystem::create_directory(folder.Path("Événements d’été"));
    std::string strPath = folder.Path("Événements d’été/données.mdb");
    std::filesystem::copy_file(FixtureDatabase("jet4-id-data.mdb"), strPath);
    CDatabase database;
    EXPECT_TRUE(database.OpenEx(AccessConnectString(strPath), 0));
}

// Each connection's error holds what the driver wrote during that connection only, however many came before.
TEST(OdbcDatabase, DriverOutputOfEachConnectionIsItsOwn)
{
    CTempFolder folder;
    std::vector<std::string> outputs;
    for (int i = 0; i < 3; ++i)
    {
        CDatabase database;
        DBErrorPtr pError =
            CatchDBError([&] { database.OpenEx(AccessConnectString(folder.Path("missing.mdb")), 0); });
        ASSERT_TRUE(pError);
        outputs.push_back(U8(pError->m_strDriverOutput.GetView()));
    }
    EXPECT_THAT(outputs[0], ::testing::HasSubstr("Unable to locate database"));
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[2], outputs[0]);
}
