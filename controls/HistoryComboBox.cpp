/*
 * Keeps a combo box's entries in numbered registry values. LoadHistory must come first: it opens
 * the key and sets the name that SaveHistory uses for its values. List position and value number
 * are the same, so the order of the list, oldest first, is the stored order. Each entry added here
 * owns a heap CString as item data, which has to be freed before the entry goes.
 */
#include "controls/HistoryComboBox.h"

namespace
{
// The key below HKEY_CURRENT_USER that holds a history; empty without an application object.
CString HistoryKeyPath(LPCWSTR lpszHistoryName)
{
    CWinApp* pApp = AfxGetApp();
    CString strPath;
    if (!pApp || !pApp->m_pszProfileName)
    {
        return strPath;
    }
    if (pApp->m_pszRegistryKey)
    {
        strPath.Format(u"Software\\%s\\%s\\%s", pApp->m_pszRegistryKey, pApp->m_pszProfileName,
                       lpszHistoryName);
    }
    else
    {
        strPath.Format(u"Software\\%s\\%s", pApp->m_pszProfileName, lpszHistoryName);
    }
    return strPath;
}

CString ValueName(const CString& strHistoryName, int nIndex)
{
    CString strName;
    strName.Format(u"%s%d", strHistoryName.GetString(), nIndex);
    return strName;
}
} // namespace

BEGIN_MESSAGE_MAP(CHistoryComboBox, CComboBox)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHistoryComboBox::CHistoryComboBox() : m_nMaxEntries(16) {}

CHistoryComboBox::~CHistoryComboBox() = default;

BOOL CHistoryComboBox::LoadHistory(LPCWSTR lpszHistoryName)
{
    const CString strPath = HistoryKeyPath(lpszHistoryName);
    if (strPath.IsEmpty() || m_regKey.Create(HKEY_CURRENT_USER, strPath, KEY_ALL_ACCESS) != ERROR_SUCCESS)
    {
        return FALSE;
    }
    m_strHistoryName = lpszHistoryName;
    // Values are read whatever their length: an address longer than any fixed buffer is an entry like the
    // others, and the entries after it stay in the list.
    for (int i = 0;; ++i)
    {
        CString strValue;
        if (m_regKey.QueryValue(ValueName(m_strHistoryName, i), strValue) != ERROR_SUCCESS ||
            strValue.IsEmpty())
        {
            break;
        }
        CString strText;
        CString strData;
        AfxExtractSubString(strText, strValue, 0, u'|');
        // Only the first two fields are kept: from "a|b|c" the text is "a" and the data "b".
        AfxExtractSubString(strData, strValue, 1, u'|');
        // Index -1 appends without sorting, even in a sorted box, which keeps the oldest entry at
        // position 0.
        const int nIndex = InsertString(-1, strText);
        if (nIndex < 0)
        {
            break;
        }
        SetItemDataPtr(nIndex, new CString(strData));
    }
    return TRUE;
}

int CHistoryComboBox::AddToHistory()
{
    CString strText;
    GetWindowText(strText);
    strText.Trim();
    if (strText.IsEmpty() || strText.Find(u"./") >= 0 || strText == u"http://")
    {
        return -1;
    }
    int nIndex = FindStringExact(-1, strText);
    if (nIndex == CB_ERR)
    {
        if (GetCount() >= m_nMaxEntries)
        {
            // DeleteString drops only the pointer, so the string is freed first. One entry goes
            // per call, so a list loaded with more than m_nMaxEntries does not shrink to the
            // limit.
            delete static_cast<CString*>(GetItemDataPtr(0));
            SetItemDataPtr(0, nullptr);
            DeleteString(0);
        }
        nIndex = InsertString(-1, strText);
        if (nIndex < 0)
        {
            return -1;
        }
        SetItemDataPtr(nIndex, new CString());
    }
    // Dropping the oldest entry moves the others down by one number, so all values are written
    // again, not just the new one.
    SaveHistory();
    return nIndex;
}

void CHistoryComboBox::SaveHistory()
{
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        CString strValue;
        GetLBText(i, strValue);
        // The separator is written even when the entry has no data, so "abc" is stored as "abc|".
        strValue += u'|';
        if (const auto* pData = static_cast<const CString*>(GetItemDataPtr(i)))
        {
            strValue += *pData;
        }
        m_regKey.SetValue(ValueName(m_strHistoryName, i), strValue);
    }
}

void CHistoryComboBox::OnDestroy()
{
    // Freed before the list itself goes, so that no entry's data outlives it whichever step empties the list.
    FreeItemData();
    CComboBox::OnDestroy();
}

void CHistoryComboBox::FreeItemData()
{
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        delete static_cast<CString*>(GetItemDataPtr(i));
        // Cleared so that a second pass finds null and frees nothing twice.
        SetItemDataPtr(i, nullptr);
    }
}
