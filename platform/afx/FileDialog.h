// The framework's file dialog over GetOpenFileNameW and GetSaveFileNameW. The filter is given in the
// framework's form, pairs separated by "|" and ended by "||" ("CSV (*.csv)|*.csv|All files (*.*)|*.*||"),
// and m_ofn may be changed before DoModal.
#pragma once

#include "platform/afx/CommonDialog.h"

class ORVELLE_EXPORT CFileDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFileDialog)

public:
    // lpszFileName is the initial name (a pattern such as "*.csv" selects what the list shows); dwFlags are
    // OFN_ flags.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    OPENFILENAMEW m_ofn;

    // IDOK with the chosen file, IDCANCEL when the user cancelled or the dialog failed (CommDlgExtendedError
    // tells which).
    INT_PTR DoModal() override;

    // The full path, the name with its extension, the extension alone (without the dot) and the name without
    // its extension, of the chosen file.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

protected:
    BOOL m_bOpenFileDialog;
    std::u16string m_strFilter; // the filter with its separators made zeros, ended by two zeros
    WCHAR m_szFileTitle[64];
    WCHAR m_szFileName[MAX_PATH];
};
