// The framework's property sheet: the pages added to it (CPropertyPage), shown in tabs by PropertySheetW,
// modal (DoModal) or modeless (Create), its window this object from its first message on.
//
// DoModal answers IDOK when the user confirmed with OK (or Enter), IDCANCEL when the sheet was cancelled
// (Cancel, Escape, the close box; also after Apply), the value given to EndDialog when that ended it, and -1
// when the sheet could not run: no page could be created, or the sheet itself could not be. The
// parent is pParentWnd's top-level window, else the application's main window, else the active window; it
// is disabled while the sheet runs. A modeless sheet goes when OK or Cancel closes it.
#pragma once

#include "platform/afx/PropertyPage.h"
#include "platform/afx/TabCtrl.h"
#include "platform/afx/Wnd.h"
#include "platform/comctl/PropSheet.h"

#include <vector>

class ORVELLE_EXPORT CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)

public:
    CPropertySheet();
    // nIDCaption: a string of the module's string table.
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The header for PropertySheetW; the caller may add flags (PSH_NOAPPLYNOW, PSH_HASHELP) before it runs.
    PROPSHEETHEADERW m_psh;

    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage);
    // The page shown (the start page before the sheet runs), or nullptr.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // While the sheet runs, as the user would change pages (the page left may refuse): FALSE then.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    // nStyle PSH_PROPTITLE: "<text> Properties".
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    // The sheet's tab control while it runs, else nullptr.
    CTabCtrl* GetTabControl() const;

    virtual INT_PTR DoModal();
    // dwStyle (DWORD)-1: a visible popup with a caption and the system menu.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1),
                        DWORD dwExStyle = 0);
    // The pages stay the caller's; a page added or removed while the sheet runs comes or goes at once.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    // Ends the sheet at once, without telling the pages; DoModal returns nEndID.
    void EndDialog(int nEndID);
    // PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP, as if the user pressed it.
    BOOL PressButton(int nButton);

    // Runs once the sheet has its first page.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strCaption;
    CWnd* m_pParentWnd;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    BOOL m_bModeless;

private:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // PropertySheetW with the pages' descriptions and the framework's callback.
    INT_PTR Run(HWND hWndParent, DWORD dwExtraFlags);
    static int CALLBACK SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam);
    // After the sheet handled a button or the close box: when that closed it, how (IDOK, IDCANCEL); a
    // modeless sheet goes then.
    void NoteClosing(int nHow);

    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_wndTab;
    DWORD m_dwCreateStyle;
    DWORD m_dwCreateExStyle;
    bool m_bEndDialog;
    int m_nEndID;
    int m_nClosedWith; // IDOK or IDCANCEL once the user closed the sheet, else 0
};
