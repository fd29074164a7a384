// The ODBC handle and result types that the database classes show, declared as unixODBC declares them
// (so that a file may include both), without the rest of its headers, whose Windows type names differ
// from the framework's.
#pragma once

#include "platform/base/Types.h"

typedef void* HENV;
typedef void* HDBC;
typedef void* HSTMT;
typedef signed short RETCODE;

// The ODBC return codes that callers compare m_nRetCode with.
#define ORVELLE_SQL_SUCCESS 0
#define ORVELLE_SQL_SUCCESS_WITH_INFO 1
#define ORVELLE_SQL_NO_DATA 100
#define ORVELLE_SQL_ERROR (-1)
#define ORVELLE_SQL_INVALID_HANDLE (-2)

// Errors that the database classes find themselves, as m_nRetCode of a CDBException.
#define AFX_SQL_ERROR 1000                   // a recordset without an open database, an empty query
#define AFX_SQL_ERROR_API_CONFORMANCE 1001   // an option that ODBC cannot give
#define AFX_SQL_ERROR_NO_CURRENT_RECORD 1011 // a field read before the first row or past the last
#define AFX_SQL_ERROR_NO_DATA_FOUND 1012     // a move past the end
#define AFX_SQL_ERROR_FIELD_NOT_FOUND 1022   // a column index or name that the result does not have
