// FillTableList of the General page on the largest Access fixture: the box emptied, the connection opened,
// the catalogue listed through CTables, the user tables added and the stored one selected, the connection
// closed; against the same listing with the ODBC calls alone (SQLAllocHandle, SQLDriverConnect, SQLTables
// with the same type filter, SQLBindCol and SQLFetch, the rows typed TABLE kept), in the same run. Both load
// the driver afresh, as the database classes free the ODBC environment after the last connection. Target:
// within 1.5x.
#include "bench/BenchTiming.h"

#include "core/QuorvaneExtension.h"
#include "core/QuorvaneExtensionSettings.h"
#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "ui/GeneralPage.h"
#include "ui/Resource.h"

#include "platform/odbc/OdbcApi.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kRuns = 200;
const char kDatabase[] = ORVELLE_FIXTURES_DIR "/access/jet4-id-data.mdb";

// The Access driver registered in an odbcinst.ini of this run's own.
std::string RegisterDriver()
{
    char szFolder[] = "/tmp/bench-table-list-XXXXXX";
    if (mkdtemp(szFolder) == nullptr)
        return "";
    const std::string strFolder = szFolder;
    std::ofstream(strFolder + "/odbcinst.ini")
        << "[Microsoft Access Driver (*.mdb)]\nDriver = " << ORVELLE_MDB_ODBC_DRIVER << "\nFileUsage = 1\n";
    std::ofstream(strFolder + "/odbc.ini");
    setenv("ODBCSYSINI", strFolder.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (strFolder + "/odbc.ini").c_str(), 1);
    setenv("HOME", strFolder.c_str(), 1);
    return strFolder;
}

// The user tables of the database with the ODBC calls alone.
std::vector<std::string> ListWithOdbc()
{
    std::vector<std::string> tables;
    SQLHENV henv = SQL_NULL_HENV;
    SQLHDBC hdbc = SQL_NULL_HDBC;
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv);
    SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc);
    std::string strConnect = std::string("DRIVER={Microsoft Access Driver (*.mdb)};DBQ=") + kDatabase;
    SQLCHAR szOut[1024];
    SQLSMALLINT nOut = 0;
    if (SQL_SUCCEEDED(SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(strConnect.data()), SQL_NTS,
                                       szOut, sizeof szOut, &nOut, SQL_DRIVER_NOPROMPT)))
    {
        SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &hstmt);
        SQLCHAR szTypes[] = "'TABLE'";
        if (SQL_SUCCEEDED(SQLTables(hstmt, nullptr, 0, nullptr, 0, nullptr, 0, szTypes, SQL_NTS)))
        {
            SQLCHAR szName[256], szType[64];
            SQLLEN nName = 0, nType = 0;
            SQLBindCol(hstmt, 3, SQL_C_CHAR, szName, sizeof szName, &nName);
            SQLBindCol(hstmt, 4, SQL_C_CHAR, szType, sizeof szType, &nType);
            while (SQL_SUCCEEDED(SQLFetch(hstmt)))
                if (std::string(reinterpret_cast<char*>(szType)) == "TABLE")
                    tables.emplace_back(reinterpret_cast<char*>(szName));
        }
        SQLFreeHandle(SQL_HANDLE_STMT, hstmt);
        SQLDisconnect(hdbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
    SQLFreeHandle(SQL_HANDLE_ENV, henv);
    return tables;
}

struct CRun
{
    double dPage = 0;
    int nEntries = 0;
    CString strSelected;
};

// On the sheet's General page: FillTableList timed, then Cancel.
void TimeFillTableList(HWND hSheet, void* pContext)
{
    CRun& run = *static_cast<CRun*>(pContext);
    HWND hPage = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    CGeneralPage* pPage = dynamic_cast<CGeneralPage*>(CWnd::FromHandle(hPage));
    if (pPage != nullptr)
    {
        run.dPage = bench::Best(kRuns, [&] { pPage->FillTableList(); });
        run.nEntries = pPage->m_wndTable.GetCount();
        run.strSelected = pPage->m_strAccessTable;
    }
    OrvelleTestClickCenter(::GetDlgItem(hSheet, IDCANCEL));
}
} // namespace

int main()
{
    const std::string strFolder = RegisterDriver();
    if (strFolder.empty() || !OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "odbc-table-list: no folder for the driver's registration, or no windows\n");
        return 1;
    }
    CWinApp app(u"bench-table-list");
    CWnd host;
    host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 700, nullptr, nullptr);

    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_ACCESS;
    calendar.m_strFileName = CString::FromUtf8(kDatabase);
    calendar.m_strAccessTable = u"Table1";
    CRun run;
    OrvelleTestWhenModal(TimeFillTableList, &run);
    calendar.Properties(host.m_hWnd);

    std::size_t nOdbcTables = 0;
    const double dOdbc = bench::Best(kRuns, [&] { nOdbcTables = ListWithOdbc().size(); });

    std::printf("The tables of %s (best of %d)\n", kDatabase, kRuns);
    std::printf("  FillTableList                 %8.3f ms  (%d tables, %s selected)\n", run.dPage * 1e3,
                run.nEntries, run.strSelected.ToUtf8().c_str());
    std::printf("  ODBC calls alone              %8.3f ms  (%zu tables)\n", dOdbc * 1e3, nOdbcTables);
    std::printf("  ratio                         %8.2f  (target: within 1.5)\n", run.dPage / dOdbc);
    host.DestroyWindow();
    OrvelleShutdownWindowing();
    std::filesystem::remove_all(strFolder);
    return 0;
}
