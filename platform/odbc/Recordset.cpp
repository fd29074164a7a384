/*
 * Runs a query or a catalogue listing on a connection and holds one row at a time as text. Both
 * ways of opening go through RunStatement, which allocates the statement, executes it, reads the
 * column descriptions and fetches the first row. Fetch then replaces the cached row on each move,
 * and the field getters read only that cache, never the driver. The statement handle marks the
 * recordset as open; while it exists the database lists the recordset, so that closing the
 * connection closes it first.
 */
#include "platform/odbc/Recordset.h"

#include "platform/odbc/DriverOutput.h"
#include "platform/odbc/OdbcApi.h"

using namespace orvelle::odbc;

namespace
{
// Values are read in pieces of this size; a longer value takes several.
const std::size_t kDefaultPieceSize = 4096;
std::size_t g_nPieceSize = kDefaultPieceSize;

// Snapshot and unknown values both end as a static cursor.
SQLULEN CursorType(UINT nOpenType)
{
    switch (nOpenType)
    {
        case CRecordset::dynaset: return SQL_CURSOR_KEYSET_DRIVEN;
        case CRecordset::dynamic: return SQL_CURSOR_DYNAMIC;
        case CRecordset::forwardOnly: return SQL_CURSOR_FORWARD_ONLY;
        default: return SQL_CURSOR_STATIC;
    }
}

// A catalogue filter: null when not given, so that the driver does not filter on it.
SQLCHAR* Filter(LPCTSTR lpszFilter, std::string& text, SQLSMALLINT& nLength)
{
    // An empty filter counts as not given. Otherwise the result points into text, which the caller
    // must keep unchanged until the driver call is over.
    if (lpszFilter == nullptr || *lpszFilter == 0)
    {
        nLength = 0;
        return nullptr;
    }
    text = ToDriverText(lpszFilter);
    nLength = SQL_NTS;
    return DriverText(text);
}
} // namespace

IMPLEMENT_DYNAMIC(CRecordset, CObject)

CRecordset::CRecordset(CDatabase* pDatabase)
    : m_pDatabase(pDatabase), m_hstmt(nullptr), m_nFields(0), m_nOpenType(snapshot), m_bBOF(TRUE),
      m_bEOF(TRUE)
{
}

CRecordset::~CRecordset()
{
    Close();
}

CString CRecordset::GetDefaultConnect()
{
    return CString(u"ODBC;");
}

CString CRecordset::GetDefaultSQL()
{
    return CString();
}

void CRecordset::DoFieldExchange(CFieldExchange*) {}

BOOL CRecordset::Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions)
{
    // Closing comes first, so an Open that fails, even for want of a query, leaves the recordset
    // closed.
    Close();
    CString strSQL = lpszSQL != nullptr ? CString(lpszSQL) : GetDefaultSQL();
    if (strSQL.IsEmpty())
        ThrowOwnError(AFX_SQL_ERROR, u"The recordset has no query to run.");
    m_strSQL = strSQL;
    std::string sql = ToDriverText(strSQL);
    // The lambda reads m_hstmt when it runs, after PrepareStatement has set it; sql outlives it
    // because RunStatement calls it before returning.
    RunStatement(nOpenType, dwOptions, [&] { return SQLExecDirect(m_hstmt, DriverText(sql), SQL_NTS); });
    return TRUE;
}

BOOL CRecordset::OpenTables(UINT nOpenType, LPCTSTR lpszQualifier, LPCTSTR lpszOwner, LPCTSTR lpszTableName,
                            LPCTSTR lpszTableTypes)
{
    Close();
    // These strings own the bytes that the filter pointers refer to, so they must live until
    // RunStatement returns.
    std::string qualifier, owner, name, types;
    SQLSMALLINT nQualifier, nOwner, nName, nTypes;
    SQLCHAR* pQualifier = Filter(lpszQualifier, qualifier, nQualifier);
    SQLCHAR* pOwner = Filter(lpszOwner, owner, nOwner);
    SQLCHAR* pName = Filter(lpszTableName, name, nName);
    SQLCHAR* pTypes = Filter(lpszTableTypes, types, nTypes);
    RunStatement(
        nOpenType, none,
        [&]
        { return SQLTables(m_hstmt, pQualifier, nQualifier, pOwner, nOwner, pName, nName, pTypes, nTypes); });
    return TRUE;
}

void CRecordset::RunStatement(UINT nOpenType, DWORD dwOptions, const std::function<RETCODE()>& run)
{
    // Outside the try block: when this throws, no statement has been stored and there is nothing
    // to close.
    PrepareStatement(nOpenType, dwOptions);
    try
    {
        CDriverOutputCapture capture;
        RETCODE nRetCode = run();
        CString strOutput = capture.Stop();
        if (!SQL_SUCCEEDED(nRetCode) && nRetCode != SQL_NO_DATA)
            Fail(nRetCode, strOutput);
        FinishOpen();
    }
    catch (CException*)
    {
        // Fail has already copied the diagnostics into the exception, so the statement can be
        // freed here. The same exception object goes on to the caller, who deletes it.
        Close();
        throw;
    }
}

void CRecordset::PrepareStatement(UINT nOpenType, DWORD dwOptions)
{
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        ThrowOwnError(AFX_SQL_ERROR, u"The recordset's database connection is not open.");
    m_nOpenType = nOpenType == AFX_DB_USE_DEFAULT_TYPE ? snapshot : nOpenType;
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    RETCODE nRetCode = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &hstmt);
    if (!SQL_SUCCEEDED(nRetCode))
        AfxThrowDBException(nRetCode, m_pDatabase, nullptr);
    m_hstmt = hstmt;
    // Listed only once the handle exists; Close takes the recordset off the list under the same
    // condition.
    m_pDatabase->AddRecordset(this);
    // Requests, not conditions: a driver that offers only forward-only cursors (as the Access driver
    // here) keeps its own, and the rows are still read forwards.
    SQLSetStmtAttr(m_hstmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(CursorType(m_nOpenType)), 0);
    if ((dwOptions & readOnly) || m_nOpenType == snapshot || m_nOpenType == forwardOnly)
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
}

// Describes the columns of the executed statement, then fetches the first row. Errors are left to
// RunStatement, which closes the recordset.
void CRecordset::FinishOpen()
{
    SQLSMALLINT nColumns = 0;
    RETCODE nRetCode = SQLNumResultCols(m_hstmt, &nColumns);
    if (!SQL_SUCCEEDED(nRetCode))
        Fail(nRetCode, CString());
    m_arrFieldInfo.resize(nColumns > 0 ? nColumns : 0);
    for (SQLSMALLINT nColumn = 1; nColumn <= nColumns; ++nColumn)
    {
        SQLSMALLINT nNameLength = 0, nType = 0, nScale = 0, nNullable = 0;
        SQLULEN nSize = 0;
        std::string name(256, '\0');
        // The second try is for names that do not fit. A name of 300 bytes reports 300, which is
        // not below 256, so the buffer grows to 301 and the column is described again.
        for (int nTry = 0; nTry < 2; ++nTry)
        {
            nRetCode =
                SQLDescribeCol(m_hstmt, nColumn, DriverText(name), static_cast<SQLSMALLINT>(name.size()),
                               &nNameLength, &nType, &nSize, &nScale, &nNullable);
            if (!SQL_SUCCEEDED(nRetCode))
                Fail(nRetCode, CString());
            if (nNameLength < static_cast<SQLSMALLINT>(name.size()))
                break;
            name.assign(static_cast<std::size_t>(nNameLength) + 1, '\0');
        }
        CODBCFieldInfo& info = m_arrFieldInfo[nColumn - 1];
        info.m_strName = FromDriverText(DriverText(name));
        info.m_nSQLType = nType;
        info.m_nPrecision = static_cast<DWORD>(nSize);
        info.m_nScale = nScale;
        info.m_nNullability = nNullable;
    }
    // Fetch only ever sets m_bEOF, so it must be cleared beforehand. Copying it to m_bBOF
    // afterwards makes both TRUE for an empty result and both FALSE when there is a first row.
    m_bBOF = m_bEOF = FALSE;
    Fetch();
    m_bBOF = m_bEOF;
}

void CRecordset::MoveNext()
{
    if (!IsOpen() || m_bEOF)
        ThrowOwnError(AFX_SQL_ERROR_NO_DATA_FOUND, u"There is no row after the last one.");
    // An error here leaves the recordset open, unlike one during opening.
    Fetch();
    m_bBOF = FALSE;
}

// Moves the cursor one row on and reads the whole row into m_arrValues and m_arrNull. At the end
// it clears both and returns before DoFieldExchange, so bound members keep the text of the last
// row.
void CRecordset::Fetch()
{
    CDriverOutputCapture capture;
    // Stopping the capture hands its text to the exception and gives standard error back before
    // the diagnostics are read.
    auto check = [&](RETCODE nRetCode)
    {
        if (!SQL_SUCCEEDED(nRetCode))
            Fail(nRetCode, capture.Stop());
    };
    RETCODE nRetCode = SQLFetch(m_hstmt);
    if (nRetCode == SQL_NO_DATA)
    {
        m_bEOF = TRUE;
        m_arrValues.clear();
        m_arrNull.clear();
        return;
    }
    check(nRetCode);
    std::size_t nColumns = m_arrFieldInfo.size();
    m_arrValues.assign(nColumns, CString());
    m_arrNull.assign(nColumns, false);
    std::string value;
    std::vector<char> piece(g_nPieceSize);
    char* buffer = piece.data();
    const SQLLEN nBufferSize = static_cast<SQLLEN>(piece.size());
    // Columns are read in ascending order, since many drivers allow SQLGetData in no other.
    for (std::size_t i = 0; i < nColumns; ++i)
    {
        value.clear();
        for (;;)
        {
            SQLLEN nIndicator = 0;
            nRetCode = SQLGetData(m_hstmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, buffer, nBufferSize,
                                  &nIndicator);
            if (nRetCode == SQL_NO_DATA)
                break; // every piece has been read
            check(nRetCode);
            // Tested before the length: SQL_NULL_DATA is negative, so the code below would take it
            // for an unfinished piece and append the buffer.
            if (nIndicator == SQL_NULL_DATA)
            {
                m_arrNull[i] = true;
                break;
            }
            // A piece that does not hold the rest fills the buffer but for the terminating zero.
            bool bLast = nIndicator != SQL_NO_TOTAL && nIndicator >= 0 && nIndicator <= nBufferSize - 1;
            value.append(buffer, static_cast<std::size_t>(bLast ? nIndicator : nBufferSize - 1));
            if (bLast)
                break;
        }
        // Decoded only when complete, because a piece may end in the middle of a multibyte UTF-8
        // character.
        m_arrValues[i] = CString::FromUtf8(value);
    }
    // Ended before DoFieldExchange, so that a derived class's code does not run under this capture
    // and its lock.
    capture.Stop();
    // m_nFields serves only as a switch here; its value is not compared with the number of
    // columns.
    if (m_nFields > 0)
    {
        CFieldExchange fx(this);
        DoFieldExchange(&fx);
    }
}

// Must run while m_hstmt is still allocated, because the diagnostics are read from it.
void CRecordset::Fail(RETCODE nRetCode, const CString& strDriverOutput)
{
    CDBException* pError = new CDBException(nRetCode);
    pError->BuildErrorString(m_pDatabase, m_hstmt);
    pError->m_strDriverOutput = strDriverOutput;
    throw pError;
}

void CRecordset::Close()
{
    if (m_hstmt != nullptr)
    {
        {
            CDriverOutputCapture capture;
            SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        }
        m_hstmt = nullptr;
        // CDatabase::Close loops until its list is empty, so it relies on this removal to finish.
        if (m_pDatabase != nullptr)
            m_pDatabase->RemoveRecordset(this);
    }
    m_bBOF = m_bEOF = TRUE;
    m_arrFieldInfo.clear();
    m_arrValues.clear();
    m_arrNull.clear();
}

// When several columns share a name, the first one is found.
int CRecordset::FieldIndex(LPCTSTR lpszName) const
{
    for (std::size_t i = 0; i < m_arrFieldInfo.size(); ++i)
    {
        if (m_arrFieldInfo[i].m_strName.CompareNoCase(lpszName) == 0)
            return static_cast<int>(i);
    }
    CString strText;
    strText.Format(u"The result has no column named \"%s\".", lpszName);
    ThrowOwnError(AFX_SQL_ERROR_FIELD_NOT_FOUND, strText);
}

void CRecordset::CheckColumn(short nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_arrFieldInfo.size())
    {
        CString strText;
        strText.Format(u"The result has no column %d.", static_cast<int>(nIndex));
        ThrowOwnError(AFX_SQL_ERROR_FIELD_NOT_FOUND, strText);
    }
}

void CRecordset::CheckRow(short nIndex) const
{
    // A closed recordset has no columns, so it fails here with the column error rather than the
    // one for a missing row.
    CheckColumn(nIndex);
    if (m_bEOF || m_arrValues.size() != m_arrFieldInfo.size())
        ThrowOwnError(AFX_SQL_ERROR_NO_CURRENT_RECORD, u"There is no current row.");
}

void CRecordset::GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const
{
    CheckColumn(nIndex);
    fieldinfo = m_arrFieldInfo[nIndex];
}

void CRecordset::GetODBCFieldInfo(LPCTSTR lpszName, CODBCFieldInfo& fieldinfo) const
{
    fieldinfo = m_arrFieldInfo[FieldIndex(lpszName)];
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue) const
{
    CheckRow(nIndex);
    strValue = m_arrValues[nIndex];
}

void CRecordset::GetFieldValue(LPCTSTR lpszName, CString& strValue) const
{
    GetFieldValue(static_cast<short>(FieldIndex(lpszName)), strValue);
}

BOOL CRecordset::IsFieldNull(short nIndex) const
{
    CheckRow(nIndex);
    return m_arrNull[nIndex] ? TRUE : FALSE;
}

void OrvelleSetOdbcPieceSizeForTesting(std::size_t nBytes)
{
    // A piece needs room for one byte and the terminating zero; with a size of 1 the fetch loop
    // would add nothing on each pass. The size is read anew for each row.
    g_nPieceSize = nBytes >= 2 ? nBytes : kDefaultPieceSize;
}

void RFX_Text(CFieldExchange* pFX, LPCTSTR, CString& value, int, int, short)
{
    const CRecordset* pSet = pFX->m_prs;
    // Each call advances the index, so the order of calls picks the column. Calls beyond the last
    // column empty their value instead of throwing.
    UINT nIndex = pFX->m_nFieldIndex++;
    if (nIndex < pSet->m_arrValues.size())
        value = pSet->m_arrValues[nIndex];
    else
        value.Empty();
}
