// CRecordset: the rows of a query, or of the table catalogue, on an open CDatabase; read forwards.
// Every value comes back as text (the driver's conversion to characters), whatever the column's type
// and however long it is: values are fetched in pieces, never cut to a buffer's size. NULL reads as an
// empty text (IsFieldNull tells it apart).
//
// Bound fields: a class derived for a fixed result overrides DoFieldExchange, sets m_nFields and calls
// RFX_Text once per column in the result's column order; after every move the members hold the row.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/OdbcTypes.h"

#include <cstddef>
#include <functional>
#include <vector>

#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)

// A result column, as SQLDescribeCol gives it.
struct ORVELLE_EXPORT CODBCFieldInfo
{
    CString m_strName;
    short m_nSQLType = 0;
    DWORD m_nPrecision = 0;
    short m_nScale = 0;
    short m_nNullability = 0;
};

class CFieldExchange;

class ORVELLE_EXPORT CRecordset : public CObject
{
    // Recordsets of the program's own tables declare themselves with IMPLEMENT_DYNAMIC(CTheirs, CRecordset).
    DECLARE_DYNAMIC(CRecordset)

public:
    enum OpenType : UINT
    {
        dynaset = 0,     // keyset-driven cursor
        snapshot = 1,    // static cursor: the rows as they were when the query ran
        forwardOnly = 2, // forward-only cursor
        dynamic = 3
    };
    enum OpenOptions : DWORD
    {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        skipDeletedRecords = 0x0010,
        noDirtyFieldCheck = 0x0020,
        useBookmarks = 0x0100,
        executeDirect = 0x2000
    };

    explicit CRecordset(CDatabase* pDatabase = nullptr);
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;
    ~CRecordset() override;

    // Runs the query (lpszSQL, or GetDefaultSQL() when null) on m_pDatabase, which must be open, and moves
    // to the first row. A driver that cannot give the cursor type asked for keeps its own; the rows are
    // read forwards either way. TRUE when open; throws CDBException on an error.
    virtual BOOL Open(UINT nOpenType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = nullptr,
                      DWORD dwOptions = none);
    // Runs the catalogue function SQLTables instead of a query: each filter may be null (no filter);
    // lpszTableTypes is a list such as "'TABLE','VIEW'". The result's columns are TABLE_CAT, TABLE_SCHEM,
    // TABLE_NAME, TABLE_TYPE and REMARKS. Drivers differ in what they filter: the Access driver here
    // returns its system tables (type "SYSTEM TABLE") whatever the type filter, so callers check the type.
    BOOL OpenTables(UINT nOpenType, LPCTSTR lpszQualifier, LPCTSTR lpszOwner, LPCTSTR lpszTableName,
                    LPCTSTR lpszTableTypes);
    // Frees the statement. Never throws; a recordset may be closed twice.
    virtual void Close();

    BOOL IsOpen() const { return m_hstmt != nullptr; }
    // Both are TRUE on an open recordset without rows.
    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsEOF() const { return m_bEOF; }
    // Moves to the next row; past the last one IsEOF() becomes TRUE. Moving at the end throws
    // CDBException (AFX_SQL_ERROR_NO_DATA_FOUND).
    void MoveNext();

    short GetODBCFieldCount() const { return static_cast<short>(m_arrFieldInfo.size()); }
    // nIndex counts from 0. An index or name that is not a column throws CDBException
    // (AFX_SQL_ERROR_FIELD_NOT_FOUND); names are compared ignoring case.
    void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const;
    void GetODBCFieldInfo(LPCTSTR lpszName, CODBCFieldInfo& fieldinfo) const;
    // The current row's value as text. Throws CDBException outside a row (before the first, at the end).
    void GetFieldValue(short nIndex, CString& strValue) const;
    void GetFieldValue(LPCTSTR lpszName, CString& strValue) const;
    BOOL IsFieldNull(short nIndex) const;

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    CDatabase* m_pDatabase;
    HSTMT m_hstmt;
    // The number of RFX_Text calls that DoFieldExchange makes.
    UINT m_nFields;

protected:
    UINT m_nOpenType;
    CString m_strSQL;

private:
    friend void RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value, int nMaxLength, int nColumnType,
                         short nScale);
    int FieldIndex(LPCTSTR lpszName) const;
    void CheckColumn(short nIndex) const;
    void CheckRow(short nIndex) const;
    void PrepareStatement(UINT nOpenType, DWORD dwOptions);
    // Allocates the statement, runs the query or catalogue function, and moves to the first row; closes
    // the recordset again when anything fails.
    void RunStatement(UINT nOpenType, DWORD dwOptions, const std::function<RETCODE()>& run);
    void FinishOpen();
    void Fetch();
    void Fail(RETCODE nRetCode, const CString& strDriverOutput);

    BOOL m_bBOF;
    BOOL m_bEOF;
    std::vector<CODBCFieldInfo> m_arrFieldInfo;
    std::vector<CString> m_arrValues;
    std::vector<bool> m_arrNull;
};

// Hands the current row to the members of a derived recordset, one RFX_Text call per column.
class ORVELLE_EXPORT CFieldExchange
{
public:
    explicit CFieldExchange(CRecordset* pSet) : m_prs(pSet) {}
    CRecordset* m_prs;
    UINT m_nFieldIndex = 0; // the column that the next RFX_Text call takes, from 0
};

// The column's text into value, in the order of the calls; szName documents the column (the binding is by
// position, as the framework's is). nMaxLength, nColumnType and nScale are accepted for the framework's
// signature: the text is never cut.
ORVELLE_EXPORT void RFX_Text(CFieldExchange* pFX, LPCTSTR szName, CString& value, int nMaxLength = 255,
                             int nColumnType = 12, short nScale = 0);

// The size of the pieces in which values are fetched (4096 bytes), smaller for tests of long values;
// 0 restores it.
ORVELLE_EXPORT void OrvelleSetOdbcPieceSizeForTesting(std::size_t nBytes);
