#include "platform/odbc/Database.h"

#include "platform/odbc/DriverOutput.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/Recordset.h"

#include <algorithm>

using namespace orvelle::odbc;

namespace
{
const int kMaxCompletedConnect = 4096;

// The framework writes connection strings with an "ODBC;" prefix that ODBC itself does not know.
CString WithoutOdbcPrefix(LPCTSTR lpszConnect)
{
    CString strConnect(lpszConnect);
    if (strConnect.Left(5).CompareNoCase(u"ODBC;") == 0)
        strConnect = strConnect.Mid(5);
    return strConnect;
}
} // namespace

CDatabase::CDatabase() : m_hdbc(nullptr) {}

CDatabase::~CDatabase()
{
    Close();
}

BOOL CDatabase::OpenEx(LPCTSTR lpszConnectString, DWORD dwOptions)
{
    // Taken before Close, which empties the stored connect string the argument may point into.
    const CString strConnect = WithoutOdbcPrefix(lpszConnectString);
    Close();
    if (dwOptions & openExclusive)
        ThrowOwnError(AFX_SQL_ERROR_API_CONFORMANCE, u"ODBC connections cannot be opened exclusively.");
    std::string connect = ToDriverText(strConnect);

    SQLHENV henv = AcquireEnvironment();
    SQLHDBC hdbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc)))
    {
        CDBException* pError = new CDBException(SQL_ERROR);
        pError->BuildErrorString(nullptr, nullptr);
        ReleaseEnvironment();
        throw pError;
    }
    // What the driver cannot honour of these is no reason to refuse the connection.
    SQLSetConnectAttr(
        hdbc, SQL_ATTR_ODBC_CURSORS,
        reinterpret_cast<SQLPOINTER>(dwOptions & useCursorLib ? SQL_CUR_USE_ODBC : SQL_CUR_USE_DRIVER),
        SQL_IS_UINTEGER);
    if (dwOptions & openReadOnly)
        SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY),
                          SQL_IS_UINTEGER);

    // Driver completion with no window: the driver fills in what it can and never asks.
    SQLUSMALLINT nCompletion = (dwOptions & noOdbcDialog) ? SQL_DRIVER_NOPROMPT : SQL_DRIVER_COMPLETE;
    std::string completed(kMaxCompletedConnect, '\0');
    SQLSMALLINT nCompletedLength = 0;
    CDriverOutputCapture capture;
    RETCODE nRetCode =
        SQLDriverConnect(hdbc, nullptr, DriverText(connect), SQL_NTS, DriverText(completed),
                         static_cast<SQLSMALLINT>(completed.size()), &nCompletedLength, nCompletion);
    CString strDriverOutput = capture.Stop();
    if (nRetCode == SQL_NO_DATA || !SQL_SUCCEEDED(nRetCode))
    {
        CDBException* pError = nullptr;
        if (nRetCode != SQL_NO_DATA)
        {
            pError = new CDBException(nRetCode);
            m_hdbc = hdbc; // for the diagnostics of this connection
            pError->BuildErrorString(this, nullptr);
            m_hdbc = nullptr;
            pError->m_strDriverOutput = strDriverOutput;
        }
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        ReleaseEnvironment();
        if (pError != nullptr)
            throw pError;
        return FALSE; // the user cancelled the driver's dialog
    }
    m_hdbc = hdbc;
    // Some drivers (this Access driver among them) complete nothing and leave the buffer as it was.
    CString strCompleted;
    if (nCompletedLength > 0 && nCompletedLength < static_cast<SQLSMALLINT>(completed.size()))
        strCompleted = FromDriverText(DriverText(completed), nCompletedLength);
    m_strConnect = u"ODBC;" + (strCompleted.IsEmpty() ? strConnect : strCompleted);
    return TRUE;
}

void CDatabase::Close()
{
    // Closing a recordset removes it from the list.
    while (!m_arrOpenSets.empty())
        m_arrOpenSets.back()->Close();
    if (m_hdbc == nullptr)
        return;
    {
        CDriverOutputCapture capture;
        SQLDisconnect(m_hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    }
    m_hdbc = nullptr;
    m_strConnect.Empty();
    ReleaseEnvironment();
}

void CDatabase::AddRecordset(CRecordset* pSet)
{
    if (std::find(m_arrOpenSets.begin(), m_arrOpenSets.end(), pSet) == m_arrOpenSets.end())
        m_arrOpenSets.push_back(pSet);
}

void CDatabase::RemoveRecordset(CRecordset* pSet)
{
    m_arrOpenSets.erase(std::remove(m_arrOpenSets.begin(), m_arrOpenSets.end(), pSet), m_arrOpenSets.end());
}
