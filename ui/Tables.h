// The table catalogue of an ODBC database as a recordset: Open runs the catalogue function SQLTables with
// the four filters below in place of a query, and each row names one table, view or system table with its
// qualifier, owner, type and remarks. A filter left empty filters nothing; m_strTableTypeParam is a list
// such as "'TABLE'". Drivers differ in how far they honour the type filter (the Access driver here returns
// its system tables whatever it says), so a caller checks m_strTableType itself.
#pragma once

#include "platform/odbc/AfxDb.h"

class CTables : public CRecordset
{
    DECLARE_DYNAMIC(CTables)

public:
    explicit CTables(CDatabase* pDatabase);
    ~CTables() override;

    // Bound to the first five columns of the catalogue's result, in its order.
    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strTableType;
    CString m_strRemarks;

    // The catalogue's filters.
    CString m_strTableQualifierParam;
    CString m_strTableOwnerParam;
    CString m_strTableNameParam;
    CString m_strTableTypeParam;

    // Only nOpenType counts: the catalogue function replaces the query, and no rows are ever changed.
    // TRUE when open; throws CDBException on an ODBC error.
    BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = nullptr,
              DWORD dwOptions = none) override;

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
};
