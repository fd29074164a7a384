// The framework's dialog: a dialog box from a template of the module's resources (found through the
// resource chain), modal (DoModal) or modeless (Create), whose window is this object from its first message
// on. WM_INITDIALOG adds the template's initial list entries to its combo and list boxes and fills the
// controls from the members (UpdateData(FALSE)) before OnInitDialog's own work; OK saves the controls into
// the members (UpdateData(TRUE)) and ends the dialog only when that succeeded; Cancel ends it at once.
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/user/Dialog.h"
#include "platform/win/MessageBox.h"

class ORVELLE_EXPORT CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    using CWnd::Create;
    // Modeless. FALSE when the template is missing or damaged or the dialog refused to start.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal, from the template given at construction or by InitModalIndirect. The owner is the parent
    // window's top-level window, else the application's main window, else the active window; it is
    // disabled while the dialog runs. Returns the EndDialog result, IDCANCEL for the close box, -1 when the
    // dialog could not be made (a missing or damaged template).
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    // The default button's ID in the low word and DC_HASDEFID in the high word, or 0.
    DWORD GetDefID() const;

    LPCTSTR m_lpszTemplateName;
    LPCDLGTEMPLATEW m_lpDialogTemplate;
    CWnd* m_pParentWnd;
    UINT m_nIDHelp;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // Runs when WM_INITDIALOG arrives, before the initial entries and the data exchange.
    virtual void PreInitDialog();
    // The window DoModal gives the dialog as owner.
    HWND PreModal();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The template and the module it is in; FALSE when there is none.
    BOOL FindTemplate(LPCDLGTEMPLATEW& lpTemplate, HINSTANCE& hInstance) const;
};

// The dialog procedure of the framework's dialogs: WM_INITDIALOG becomes OnInitDialog.
ORVELLE_EXPORT INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
