// The framework's property page: a dialog of the module's resources that a CPropertySheet shows in one of its
// tabs, created the first time it is shown. The sheet's notifications become the virtual functions below
// (OnNotify, after the message map had its chance):
//   PSN_SETACTIVE   OnSetActive: the controls are filled from the members again (not the first time: the
//                   page's creation did that); its answer matters only to wizards, which the layer has not.
//   PSN_KILLACTIVE  OnKillActive: the members are saved from the controls (UpdateData); FALSE refuses, and
//   the
//                   sheet stays on the page with the focus in the refused field.
//   PSN_APPLY       OnApply, which calls OnOK; FALSE keeps the sheet open where it is
//                   (PSNRET_INVALID_NOCHANGEPAGE).
//   PSN_RESET       OnReset, which calls OnCancel.
//   PSN_QUERYCANCEL OnQueryCancel; FALSE keeps the sheet open.
//   PSN_HELP        the page gets WM_COMMAND with ID_HELP.
// OnOK and OnCancel do nothing by default: a page never ends a dialog. Keys in the page go to the sheet's
// dialog manager (Tab through the page and the sheet's buttons, Enter for OK, Escape for Cancel, Ctrl+Tab).
#pragma once

#include "platform/afx/Dialog.h"
#include "platform/comctl/PropSheet.h"

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

class ORVELLE_EXPORT CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    // nIDCaption: a string of the module's string table for the tab, in place of the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    // The page's description for the sheet; the caller may add flags (PSP_HASHELP) before the sheet runs.
    PROPSHEETPAGEW m_psp;

    // Changes the sheet's OK to Close and disables its Cancel (PSM_CANCELTOCLOSE).
    void CancelToClose();
    // The sheet's Apply button follows the pages' changed state (PSM_CHANGED, PSM_UNCHANGED).
    void SetModified(BOOL bChanged = TRUE);
    // PSM_QUERYSIBLINGS to the other pages: the first non-zero answer, or 0.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PreInitDialog() override;

    CString m_strCaption;
    BOOL m_bFirstSetActive;

private:
    friend class CPropertySheet;

    void CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption);
    // The description the sheet is given: m_psp with the framework's procedure and callback.
    PROPSHEETPAGEW SheetDescription();

    bool m_bCreated; // the page's window was made during the sheet's run
};
