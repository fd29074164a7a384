// unixODBC's headers, for the database classes' own sources only. They declare Windows type names of
// their own (TCHAR as char, WCHAR as unsigned short, ULONG as 64 bits, BOOL as a macro) that clash with the
// framework's, so those names are set aside while the headers are read.
#pragma once

#include "platform/base/String.h"
#include "platform/odbc/OdbcTypes.h"

#define TCHAR orvelle_sql_TCHAR
#define WCHAR orvelle_sql_WCHAR
#define LPWSTR orvelle_sql_LPWSTR
#define LPCWSTR orvelle_sql_LPCWSTR
#define LPTSTR orvelle_sql_LPTSTR
#define HWND orvelle_sql_HWND
#define HINSTANCE orvelle_sql_HINSTANCE
#define LPDWORD orvelle_sql_LPDWORD
#define ULONG orvelle_sql_ULONG
#include <sql.h>
#include <sqlext.h>
#undef TCHAR
#undef WCHAR
#undef LPWSTR
#undef LPCWSTR
#undef LPTSTR
#undef HWND
#undef HINSTANCE
#undef LPDWORD
#undef ULONG
#undef BOOL

static_assert(ORVELLE_SQL_SUCCESS == SQL_SUCCESS && ORVELLE_SQL_SUCCESS_WITH_INFO == SQL_SUCCESS_WITH_INFO &&
                  ORVELLE_SQL_NO_DATA == SQL_NO_DATA && ORVELLE_SQL_ERROR == SQL_ERROR &&
                  ORVELLE_SQL_INVALID_HANDLE == SQL_INVALID_HANDLE,
              "return codes as unixODBC defines them");

namespace orvelle::odbc
{
// Text to the driver: UTF-8, zero-terminated.
inline std::string ToDriverText(LPCTSTR psz)
{
    return CString(psz).ToUtf8();
}
inline SQLCHAR* DriverText(std::string& text)
{
    return reinterpret_cast<SQLCHAR*>(text.data());
}
// Text from the driver, of nLength bytes (or up to its zero with SQL_NTS).
CString FromDriverText(const SQLCHAR* psz, SQLLEN nLength = SQL_NTS);

// Throws a CDBException for an error that the database classes found themselves, with our text.
[[noreturn]] void ThrowOwnError(RETCODE nRetCode, const CString& strText);

// The process's ODBC environment (ODBC 3), shared by all connections: allocated by the first
// connection, freed after the last one closes, so that nothing of a driver stays loaded between uses.
// Acquire throws CDBException when the driver manager cannot allocate it.
SQLHENV AcquireEnvironment();
void ReleaseEnvironment();
// The environment while a connection holds it, else null.
SQLHENV CurrentEnvironment();
} // namespace orvelle::odbc
