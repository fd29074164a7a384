// An ODBC driver for the tests of the table list: SQLite's driver, registered in a test's odbcinst.ini under
// the Access driver's name, for catalogues that no .mdb file here holds (a view, tables whose names begin
// alike, in an order of the test's choosing). The page connects with "DBQ=<path>", and SQLite's driver
// takes its file as "Database=<path>", so SQLDriverConnect renames that one attribute and hands the call
// on. Every other function is SQLite's own: this library links SQLite's driver, and the driver manager's
// look-up of a function in this library finds it there.
#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>

#include <cctype>
#include <string>

namespace
{
typedef SQLRETURN(SQL_API* DriverConnectFn)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                            SQLSMALLINT*, SQLUSMALLINT);

DriverConnectFn SqliteDriverConnect()
{
    // Already loaded as this library's dependency: dlopen finds it and counts one more user.
    static void* s_hDriver = dlopen(ORVELLE_SQLITE_ODBC_DRIVER, RTLD_NOW);
    return s_hDriver ? reinterpret_cast<DriverConnectFn>(dlsym(s_hDriver, "SQLDriverConnect")) : nullptr;
}

bool StartsAttribute(const std::string& strConnect, std::size_t nAt, const char* pszName)
{
    if (nAt != 0 && strConnect[nAt - 1] != ';')
        return false;
    for (std::size_t i = 0; pszName[i]; ++i)
        if (nAt + i >= strConnect.size() ||
            std::toupper(static_cast<unsigned char>(strConnect[nAt + i])) != pszName[i])
            return false;
    return true;
}

// The attribute DBQ (in any case) renamed Database; the rest as it was.
std::string Renamed(const std::string& strConnect)
{
    std::string strResult;
    for (std::size_t nAt = 0; nAt < strConnect.size(); ++nAt)
    {
        if (StartsAttribute(strConnect, nAt, "DBQ="))
        {
            strResult += "Database=";
            nAt += 3;
            continue;
        }
        strResult += strConnect[nAt];
    }
    return strResult;
}
} // namespace

extern "C" SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* pszIn, SQLSMALLINT nIn,
                                              SQLCHAR* pszOut, SQLSMALLINT nOutMax, SQLSMALLINT* pnOut,
                                              SQLUSMALLINT nCompletion)
{
    DriverConnectFn pConnect = SqliteDriverConnect();
    if (pConnect == nullptr)
        return SQL_ERROR;
    std::string strIn = nIn == SQL_NTS ? std::string(reinterpret_cast<const char*>(pszIn))
                                       : std::string(reinterpret_cast<const char*>(pszIn), nIn);
    std::string strRenamed = Renamed(strIn);
    return pConnect(hdbc, hwnd, reinterpret_cast<SQLCHAR*>(strRenamed.data()), SQL_NTS, pszOut, nOutMax,
                    pnOut, nCompletion);
}
