// An editable combo box that offers what the user entered in earlier runs of its dialog. The history lives
// in the registry of the current user, under the host application's own key:
//
//     HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<history name>
//         "<history name>0" = REG_SZ "<oldest entry>|<its data>"
//         "<history name>1" = REG_SZ "<next entry>|<its data>"   ... one value per entry, in the list's order
//
// The registry key and profile name are those of the application object (AfxGetApp()); without a registry
// key the profile name alone follows "Software". The data after "|" is an entry's attached text, empty for
// every entry the control adds itself; a value without "|" loads with empty data. Loading stops at the first
// missing number; saving writes every entry and deletes nothing.
#pragma once

#include "controls/RegistryKey.h"
#include "platform/win/AfxWin.h"

class CHistoryComboBox : public CComboBox
{
public:
    CHistoryComboBox();
    ~CHistoryComboBox() override;

    // Opens (creating it if need be) the history's key and appends its entries to the list. FALSE when the
    // key cannot be opened: the list is left as it was and nothing is saved later.
    BOOL LoadHistory(LPCWSTR lpszHistoryName);
    // Records the edit's text, trimmed: a new text is appended (the oldest entry goes when the list holds
    // m_nMaxEntries), a known one (ignoring case) stays where it is; either way the list is saved. Returns
    // the entry's position, or -1 for an empty text, a link to a page of the project (it contains "./") or
    // the bare "http://", which are not recorded.
    int AddToHistory();
    // Writes every entry as its value.
    void SaveHistory();

    CString m_strHistoryName;
    int m_nMaxEntries;
    CRegistryKey m_regKey;

protected:
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Removes the attached data strings of every entry.
    void FreeItemData();
};
