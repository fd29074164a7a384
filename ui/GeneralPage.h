// The property sheet's first page: the data source with the settings of each source (only the chosen
// source's controls are shown; the others keep their contents and are still exchanged), the inline events
// list, and the calendar's texts, first day of the week and full-width choice. Its members have the names
// and types of the settings they edit; the sheet copies them in and, after OK, out again.
//
// The events list has seven columns, one per field of an event record (name, date, start time, end date,
// end time, colour, link); the three time and end-date columns have width 0, so that their fields pass
// through unseen. OK joins every row's cells with "|" into m_arrEvents. Fields that a stored record has
// after its seventh are kept with the row and written back after it, so that they are not lost.
#pragma once

#include "platform/win/AfxWin.h"
#include "site/SiteStructure.h"

class CGeneralPage : public CPropertyPage
{
public:
    CGeneralPage();
    ~CGeneralPage() override;

    int m_nDataSource;
    CString m_strFileName;
    CString m_strSeparator;
    CString m_strMySqlServer;
    CString m_strMySqlDatabase;
    CString m_strMySqlUsername;
    CString m_strMySqlPassword;
    CString m_strMySqlTable;
    CString m_strMySqlFilter;
    CString m_strUrl;
    CString m_strAccessTable;
    CString m_strNextIcon;
    CString m_strPrevIcon;
    CString m_strMonthNames;
    CString m_strDayNames;
    int m_nWeekStart;
    int m_nDisplayMode;
    CStringArray m_arrEvents;

    // Read only: handed to the Event dialog for linking events to pages.
    CSiteStructure* m_pSiteStructure;

    CListCtrl m_wndEvents;
    CComboBox m_wndTable;

    // The colour value of the first "#" of the text and the hexadecimal digits after it (#RRGGBB, red in the
    // low byte of the result; no digits give 0); (COLORREF)-1 when the text has no "#".
    static COLORREF HexToColor(LPCTSTR lpszText);
    // The colour a row's "Color" cell stands for: as HexToColor reads it, or, for six hexadecimal digits
    // without "#", as a user may write a colour, those digits as #RRGGBB; else (COLORREF)-1.
    static COLORREF ColorOfCell(const CString& strCell);
    // Every column as wide as the larger of its cell texts and its cell texts with the header, at least 10
    // pixels.
    static void AutoSizeColumns(CListCtrl& list);
    // Whether the path names a folder (bFolder) or a file (!bFolder).
    static BOOL FileExists(LPCTSTR lpszPath, BOOL bFolder);
    // The module's manual, the ".pdf" beside the module file, opened through the shell; the Style page's
    // Help does the same.
    static void ShowHelpFile();
    // The manual's path for a module file: each ".qvx64", then ".qvx", then ".uqvx" becomes ".pdf".
    static CString HelpFileOf(const CString& strModulePath);

    // Shows the controls of the chosen data source and hides those of the others.
    void UpdateSourceControls();
    // The tables of the Access database m_strFileName in the "Table:" box, and the stored table selected.
    void FillTableList();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSelchangeDataSource();
    afx_msg void OnBrowse();
    afx_msg void OnSelchangeTable();
    afx_msg void OnAddEvent();
    afx_msg void OnEditEvent();
    afx_msg void OnDeleteEvent();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnDblclkEvents(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    static const int kColumns = 7;

    // Appends or inserts a row of seven cells; strTail is what the record held after its seventh field.
    int InsertRow(int nItem, const CString (&cells)[kColumns], const CString& strTail);
    void ReadRow(int nItem, CString (&cells)[kColumns], CString& strTail) const;
    // Takes a row out and puts it back at nTo (an index of the list without it); returns where it went.
    int MoveRow(int nItem, int nTo);
    int SelectedRow() const;

    // The text a stored record has from the "|" that ends its seventh field on; item data n > 0 of a row
    // is m_arrRecordTails[n - 1].
    CStringArray m_arrRecordTails;
};
