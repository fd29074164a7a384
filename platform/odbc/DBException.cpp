/*
 * Turns ODBC diagnostics into an exception with readable text. AfxThrowDBException creates the
 * exception, has it read the driver's records while the failing handle still holds them, and
 * throws it. Each record is split into its origin and its message, which are collected in separate
 * strings; GetErrorText later uses the messages, or a sentence chosen by the return code if there
 * are none.
 */
#include "platform/odbc/DBException.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/OdbcApi.h"

using orvelle::odbc::FromDriverText;

namespace
{
// A diagnostic message begins with the components that passed it on, each in brackets
// ("[unixODBC][Driver Manager]..."); the rest is the text.
void SplitOrigin(const CString& strMessage, CString& strOrigin, CString& strText)
{
    int nEnd = 0;
    while (nEnd < strMessage.GetLength() && strMessage[nEnd] == u'[')
    {
        // For "[unixODBC][Driver Manager]Text" nEnd moves to 10 and then 26, where "Text" begins.
        // A bracket that is never closed ends the loop and stays in the text.
        int nClose = strMessage.Find(u']', nEnd);
        if (nClose < 0)
            break;
        nEnd = nClose + 1;
    }
    strOrigin = strMessage.Left(nEnd);
    strText = strMessage.Mid(nEnd);
    strText.Trim();
}
} // namespace

CDBException::CDBException(RETCODE nRetCode) : m_nRetCode(nRetCode) {}

CDBException::~CDBException() = default;

void CDBException::BuildErrorString(CDatabase* pdb, HSTMT hstmt, BOOL)
{
    // Diagnostics belong to the handle that failed, so the most specific one is used: the
    // statement, then the connection, then the environment.
    SQLSMALLINT nHandleType = SQL_HANDLE_STMT;
    SQLHANDLE handle = hstmt;
    if (handle == nullptr && pdb != nullptr && pdb->m_hdbc != nullptr)
    {
        nHandleType = SQL_HANDLE_DBC;
        handle = pdb->m_hdbc;
    }
    if (handle == nullptr)
    {
        nHandleType = SQL_HANDLE_ENV;
        handle = orvelle::odbc::CurrentEnvironment();
    }
    if (handle == nullptr)
        return;
    // Records are numbered from 1, and the first call that does not succeed ends the list.
    for (SQLSMALLINT nRecord = 1;; ++nRecord)
    {
        SQLCHAR szState[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER nNative = 0;
        SQLSMALLINT nLength = 0;
        SQLRETURN rc = SQLGetDiagRec(nHandleType, handle, nRecord, szState, &nNative, nullptr, 0, &nLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        // The first call only asks for the length, which excludes the terminator; hence the extra
        // character.
        std::string message(static_cast<std::size_t>(nLength) + 1, '\0');
        rc = SQLGetDiagRec(nHandleType, handle, nRecord, szState, &nNative,
                           reinterpret_cast<SQLCHAR*>(message.data()),
                           static_cast<SQLSMALLINT>(message.size()), &nLength);
        if (!SQL_SUCCEEDED(rc))
            break;
        CString strOrigin, strText;
        SplitOrigin(FromDriverText(reinterpret_cast<const SQLCHAR*>(message.c_str())), strOrigin, strText);
        if (!strText.IsEmpty())
        {
            if (!m_strError.IsEmpty())
                m_strError += u'\n';
            m_strError += strText;
        }
        if (!m_strStateNativeOrigin.IsEmpty())
            m_strStateNativeOrigin += u'\n';
        m_strStateNativeOrigin.AppendFormat(u"State:%s,Native:%d,Origin:%s", FromDriverText(szState),
                                            static_cast<int>(nNative), strOrigin);
    }
}

CString CDBException::GetErrorText() const
{
    if (!m_strError.IsEmpty())
        return m_strError;
    CString strText;
    switch (m_nRetCode)
    {
        case SQL_INVALID_HANDLE:
            strText = u"The ODBC driver manager was given a handle that is not open.";
            break;
        case SQL_NO_DATA: strText = u"The ODBC driver returned no data."; break;
        default:
            strText.Format(u"The ODBC driver reported an error (code %d) without a description.", m_nRetCode);
    }
    return strText;
}

// The exception is created with new and thrown as a pointer, so the code that catches it has to
// release it.
void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt)
{
    CDBException* pError = new CDBException(nRetCode);
    pError->BuildErrorString(pdb, hstmt);
    throw pError;
}
