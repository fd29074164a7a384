// The local Access database: one event per row of one table, read through ODBC.
#include "codegen/AccessConnection.h"
#include "codegen/LocalEventReaders.h"
#include "codegen/ReaderMessages.h"

#include "platform/odbc/AfxDb.h"
#include "platform/win/FileSystem.h"

namespace
{
// Why a query on the table failed, told from the table catalogue when it can: a database without any
// tables, system tables included, is no Access database; a table not listed does not exist. Otherwise the
// driver's own text, or ours when it gave none.
CString TableFailureText(CDatabase& database, LPCWSTR pszPath, LPCWSTR pszTable, const CDBException& error)
{
    try
    {
        CRecordset tables(&database);
        tables.OpenTables(CRecordset::forwardOnly, nullptr, nullptr, nullptr, nullptr);
        bool bAnyTable = false, bFound = false;
        CString strName;
        for (; !tables.IsEOF(); tables.MoveNext())
        {
            bAnyTable = true;
            tables.GetFieldValue(static_cast<short>(2), strName);
            bFound = bFound || strName.CompareNoCase(pszTable) == 0;
        }
        if (!bAnyTable)
            return AccessUnopenableText(pszPath);
        if (!bFound)
            return u"The Access database " + Quoted(pszPath) + u" has no table " + Quoted(pszTable) + u".";
    }
    catch (CException* e)
    {
        e->Delete(); // the query's own error tells more
    }
    if (!error.m_strError.IsEmpty())
        return error.m_strError;
    return u"The table " + Quoted(pszTable) + u" of the Access database " + Quoted(pszPath) +
           u" could not be read.";
}

// The query, with the table name quoted as an identifier so that the name cannot change the query. The
// driver knows no escape for "]" inside brackets, and Access table names cannot contain it anyway.
BOOL BuildTableQuery(LPCWSTR pszPath, LPCWSTR pszTable, CString& strQuery)
{
    CString strTable(pszTable);
    if (strTable.IsEmpty())
    {
        ShowReaderError(u"No table of the Access database " + Quoted(pszPath) +
                        u" is chosen for the calendar's events.");
        return FALSE;
    }
    if (strTable.Find(u']') >= 0)
    {
        ShowReaderError(u"The table name " + Quoted(pszTable) +
                        u" contains \"]\", which Access table names cannot contain.");
        return FALSE;
    }
    strQuery.Format(u"SELECT * FROM [%s]", pszTable);
    return TRUE;
}

// One event text: the row's values from the second column on, each followed by ";", the ";" at the end
// removed.
CString RowText(const CRecordset& rows)
{
    CString strRow, strValue;
    short nColumns = rows.GetODBCFieldCount();
    for (short nColumn = 1; nColumn < nColumns; ++nColumn)
    {
        rows.GetFieldValue(nColumn, strValue);
        strRow += strValue;
        strRow += u';';
    }
    strRow.TrimRight(u';');
    return strRow;
}
} // namespace

BOOL ReadAccessTable(LPCWSTR pszPath, LPCWSTR pszTable, CStringArray& arrEvents)
{
    if (pszPath == nullptr || *pszPath == 0)
    {
        ShowReaderError(u"No Access database is chosen for the calendar's events.");
        return FALSE;
    }
    CString strConnect;
    if (!AccessConnectString(pszPath, strConnect))
    {
        ShowReaderError(AccessPathRefusedText(pszPath));
        return FALSE;
    }
    CString strQuery;
    if (!BuildTableQuery(pszPath, pszTable, strQuery))
        return FALSE;

    CDatabase database;
    try
    {
        if (!database.OpenEx(strConnect, 0))
            return FALSE; // the user cancelled the driver's dialog
    }
    catch (CDBException* e)
    {
        CString strText = e->m_strError.IsEmpty() ? AccessUnopenableText(pszPath) : e->m_strError;
        e->Delete();
        ShowReaderError(strText);
        return FALSE;
    }
    catch (CException* e)
    {
        CString strText = e->GetErrorText();
        e->Delete();
        ShowReaderError(strText.IsEmpty() ? AccessUnopenableText(pszPath) : strText);
        return FALSE;
    }

    CRecordset rows(&database);
    try
    {
        rows.Open(CRecordset::snapshot, strQuery, CRecordset::none);
    }
    catch (CDBException* e)
    {
        CString strText = TableFailureText(database, pszPath, pszTable, *e);
        e->Delete();
        ShowReaderError(strText);
        return FALSE;
    }
    catch (CException* e)
    {
        e->Delete();
        ShowReaderError(u"The table " + Quoted(pszTable) + u" of the Access database " + Quoted(pszPath) +
                        u" could not be read.");
        return FALSE;
    }

    try
    {
        for (; !rows.IsEOF(); rows.MoveNext())
            arrEvents.Add(RowText(rows));
    }
    catch (CException* e)
    {
        // The driver's text when it gave one; the rows read so far stay in the list.
        CDBException* pDbError = dynamic_cast<CDBException*>(e);
        CString strText = pDbError != nullptr ? pDbError->m_strError : e->GetErrorText();
        e->Delete();
        if (strText.IsEmpty())
            strText = u"The table " + Quoted(pszTable) + u" of the Access database " + Quoted(pszPath) +
                      u" could not be read to the end.";
        ShowReaderError(strText);
        return FALSE;
    }
    rows.Close();
    database.Close();
    return TRUE;
}
