#include "ui/Tables.h"

IMPLEMENT_DYNAMIC(CTables, CRecordset)

CTables::CTables(CDatabase* pDatabase) : CRecordset(pDatabase)
{
    m_nFields = 5;
}

CTables::~CTables() = default;

BOOL CTables::Open(UINT nOpenType, LPCTSTR, DWORD)
{
    // Empty filters go to the driver as null pointers, so that it does not filter on them.
    return OpenTables(nOpenType, m_strTableQualifierParam, m_strTableOwnerParam, m_strTableNameParam,
                      m_strTableTypeParam);
}

CString CTables::GetDefaultConnect()
{
    return CString(u"ODBC;");
}

CString CTables::GetDefaultSQL()
{
    // Never run: Open calls the catalogue function instead.
    return CString(u"!");
}

void CTables::DoFieldExchange(CFieldExchange* pFX)
{
    RFX_Text(pFX, u"table_qualifier", m_strTableQualifier);
    RFX_Text(pFX, u"table_owner", m_strTableOwner);
    RFX_Text(pFX, u"table_name", m_strTableName);
    RFX_Text(pFX, u"table_type", m_strTableType);
    RFX_Text(pFX, u"remarks", m_strRemarks);
}
