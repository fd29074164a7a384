// CDBException: an error of the ODBC driver manager, of a driver, or of the database classes. Thrown by
// pointer like every framework exception: catch (CDBException* e) { ...; e->Delete(); }
#pragma once

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/odbc/OdbcTypes.h"

class CDatabase;

class ORVELLE_EXPORT CDBException : public CException
{
public:
    explicit CDBException(RETCODE nRetCode = ORVELLE_SQL_SUCCESS);
    ~CDBException() override;

    // Fills m_strError and m_strStateNativeOrigin from the diagnostic records of the statement, or of the
    // connection when hstmt is null, or of the environment when there is no connection either.
    void BuildErrorString(CDatabase* pdb, HSTMT hstmt, BOOL bTrace = TRUE);

    // m_strError when the driver gave a text, otherwise a sentence of ours for the return code.
    CString GetErrorText() const override;

    // The return code of the failed call, or an AFX_SQL_ERROR_* code for an error the classes found.
    RETCODE m_nRetCode;
    // The driver's error text: each diagnostic record's message without its "[vendor][component]"
    // origin, one per line. Empty when the driver gave no diagnostic record.
    CString m_strError;
    // "State:HY000,Native:1,Origin:[unixODBC][Driver Manager]" per diagnostic record, one per line.
    CString m_strStateNativeOrigin;
    // What the driver wrote to standard error while the failing call ran. It is kept for diagnosis and
    // never belongs in a message to the user: drivers write there for developers, often misleadingly.
    CString m_strDriverOutput;
};

// Throws a CDBException built from the diagnostics of hstmt (or of the connection of pdb).
[[noreturn]] ORVELLE_EXPORT void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);
