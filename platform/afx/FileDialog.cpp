#include "platform/afx/FileDialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_szFileTitle{}, m_szFileName{}
{
    std::memset(&m_ofn, 0, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = 64;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszFileName)
    {
        for (size_t i = 0; i < MAX_PATH - 1 && lpszFileName[i]; ++i)
        {
            m_szFileName[i] = lpszFileName[i];
        }
    }
    if (lpszFilter)
    {
        m_strFilter = lpszFilter;
        for (char16_t& ch : m_strFilter)
        {
            if (ch == u'|')
            {
                ch = 0;
            }
        }
        // Two zeros end the list even when the text does not end with "||".
        m_strFilter.append(2, u'\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    const CString strPath = GetPathName();
    return m_ofn.nFileOffset <= static_cast<WORD>(strPath.GetLength()) ? strPath.Mid(m_ofn.nFileOffset)
                                                                       : CString();
}

CString CFileDialog::GetFileExt() const
{
    const CString strPath = GetPathName();
    if (m_ofn.nFileExtension == 0 || m_ofn.nFileExtension > static_cast<WORD>(strPath.GetLength()))
    {
        return CString();
    }
    return strPath.Mid(m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const
{
    const CString strName = GetFileName();
    const int nDot = strName.ReverseFind(u'.');
    return nDot < 0 ? strName : strName.Left(nDot);
}
