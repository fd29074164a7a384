/*
 * Keeps one ODBC environment for the process behind a user count, and holds the text and error
 * helpers that the database classes share. The handle and its count change only under one mutex.
 * Each successful acquire needs one release, made after the connection handle is freed.
 */
#include "platform/odbc/OdbcApi.h"

#include "platform/odbc/DBException.h"

#include <cstring>
#include <mutex>

namespace orvelle::odbc
{
namespace
{
std::mutex g_envMutex;
SQLHENV g_henv = SQL_NULL_HENV;
int g_nEnvUsers = 0;
} // namespace

CString FromDriverText(const SQLCHAR* psz, SQLLEN nLength)
{
    if (psz == nullptr)
        return CString();
    const char* p = reinterpret_cast<const char*>(psz);
    // A negative length other than SQL_NTS gives an empty text.
    std::size_t n = nLength == SQL_NTS ? std::strlen(p) : static_cast<std::size_t>(nLength < 0 ? 0 : nLength);
    return CString::FromUtf8(std::string_view(p, n));
}

void ThrowOwnError(RETCODE nRetCode, const CString& strText)
{
    CDBException* pError = new CDBException(nRetCode);
    pError->m_strError = strText;
    throw pError;
}

SQLHENV AcquireEnvironment()
{
    std::lock_guard lock(g_envMutex);
    if (g_henv == SQL_NULL_HENV)
    {
        SQLHENV henv = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &henv)))
            ThrowOwnError(SQL_ERROR, u"The ODBC driver manager could not allocate an environment.");
        RETCODE nRetCode =
            SQLSetEnvAttr(henv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(nRetCode))
        {
            SQLFreeHandle(SQL_HANDLE_ENV, henv);
            ThrowOwnError(nRetCode, u"The ODBC driver manager refused ODBC version 3.");
        }
        // Published only once version 3 is set; a throw above leaves the count unchanged, so the
        // caller owes no release.
        g_henv = henv;
    }
    ++g_nEnvUsers;
    return g_henv;
}

void ReleaseEnvironment()
{
    std::lock_guard lock(g_envMutex);
    // With two users the first release leaves 1 and keeps the handle; the second frees it.
    if (g_nEnvUsers > 0 && --g_nEnvUsers == 0)
    {
        SQLFreeHandle(SQL_HANDLE_ENV, g_henv);
        g_henv = SQL_NULL_HENV;
    }
}

SQLHENV CurrentEnvironment()
{
    std::lock_guard lock(g_envMutex);
    return g_henv;
}
} // namespace orvelle::odbc
