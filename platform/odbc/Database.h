// CDatabase: one ODBC connection, over unixODBC. Text goes to and comes from the driver as UTF-8 through
// the ANSI entry points: the Access driver here (mdbtools) handles UTF-8 there, while its wide build
// lacks catalogue functions that the driver manager then refuses.
//
// On this platform there is no window for a driver's connection dialog: a connection string that lacks
// something the driver needs fails with the driver's error instead of asking the user.
//
// Whatever a driver writes to standard error during a call of these classes is captured rather than
// left on the terminal (see DriverOutput.h); an error keeps it in CDBException::m_strDriverOutput.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/odbc/DBException.h"
#include "platform/odbc/OdbcTypes.h"

#include <vector>

class CRecordset;

class ORVELLE_EXPORT CDatabase : public CObject
{
public:
    enum DbOpenOptions : DWORD
    {
        openExclusive = 0x0001,  // not supported by ODBC: refused
        openReadOnly = 0x0002,   // asks the driver for a read-only connection
        useCursorLib = 0x0004,   // the driver manager's cursor library
        noOdbcDialog = 0x0008,   // never ask for missing details (there is no dialog here anyway)
        forceOdbcDialog = 0x0010 // would always show the dialog: taken as driver completion
    };

    CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;
    // Closes the connection (and its recordsets) if still open.
    ~CDatabase() override;

    // Connects with an ODBC connection string ("DRIVER={...};DBQ=...", an optional leading "ODBC;"
    // ignored), the driver completing what it can. TRUE when connected; FALSE when the connection was
    // cancelled; throws CDBException (by pointer) when the driver manager or the driver refuses.
    virtual BOOL OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions = 0);
    // Closes the recordsets still open on the connection, then the connection. Never throws.
    virtual void Close();
    BOOL IsOpen() const { return m_hdbc != nullptr; }
    // "ODBC;" followed by the connection string the driver completed (or the one given).
    const CString& GetConnect() const { return m_strConnect; }

    HDBC m_hdbc;

protected:
    CString m_strConnect;

private:
    friend class CRecordset;
    void AddRecordset(CRecordset* pSet);
    void RemoveRecordset(CRecordset* pSet);

    std::vector<CRecordset*> m_arrOpenSets;
};
