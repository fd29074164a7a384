// Shared by the tests that use the real ODBC driver manager and Access driver. Every such test program
// registers the driver in an odbcinst.ini of its own, in a temporary folder named by ODBCSYSINI (with
// HOME moved there too, so that no ~/.odbcinst.ini or ~/.odbc.ini of the user counts), before its first
// test; linking OdbcTestSupport.cpp is enough.
#pragma once

#include "platform/odbc/AfxDb.h"
#include "tests/platform/base/TestSupport.h" // CString in failure messages
#include "tests/platform/win/WinTestSupport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>
#include <string>

// The fixture database of that name, in the shared read-only fixtures.
std::string FixtureDatabase(const std::string& strName);

// A copy of jet4-id-data.mdb at strPath whose rows read "Øne", "Twö", "Three": the Jet 4 file keeps
// these texts in its compressed form, one byte per character, so changing the bytes 'O' and 'o' to D8
// and F6 gives letters beyond ASCII.
void WriteNonAsciiDatabase(const std::string& strPath);

// The ODBC error that the call throws, or null when it throws none.
struct CDBExceptionDeleter
{
    void operator()(CDBException* e) const { e->Delete(); }
};
typedef std::unique_ptr<CDBException, CDBExceptionDeleter> DBErrorPtr;

template <class Call> DBErrorPtr CatchDBError(Call call)
{
    try
    {
        call();
    }
    catch (CDBException* e)
    {
        return DBErrorPtr(e);
    }
    return DBErrorPtr();
}

// The connection string of the module's Access readers for a path.
CString AccessConnectString(const std::string& strPath);

// The folder that holds the test's own odbcinst.ini.
std::string OdbcConfigFolder();
