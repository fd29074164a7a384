// The framework's data exchange between a dialog's controls and the dialog object's members, and the DDX_
// and DDV_ routines DoDataExchange calls. Each routine works in the direction m_bSaveAndValidate gives: from
// the control into the member when saving, from the member into the control otherwise. A value that cannot
// be saved is reported in the framework's message box, the focus goes back to its control (an edit's text
// selected), and the exchange stops with a CUserException, which UpdateData catches: it returns FALSE and the
// fields after the refused one are not read.
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/base/String.h"

class ORVELLE_EXPORT CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;

    // The dialog's control with that ID, remembered as the one the next Fail goes back to; a missing
    // control throws CNotSupportedException.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Gives the focus back to the last prepared control (selecting an edit's text) and stops the exchange.
    [[noreturn]] void Fail();
};

// Texts; whole numbers as the framework reads them: blanks around them, a sign for the signed kinds, and a
// value that fits the member. Otherwise "Please enter an integer." ("Please enter a positive integer." for
// the unsigned kinds).
ORVELLE_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
ORVELLE_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
ORVELLE_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
ORVELLE_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
ORVELLE_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
// Check boxes (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE) and a group of radio buttons starting at nIDC
// (the index of the checked one, -1 for none).
ORVELLE_EXPORT void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
ORVELLE_EXPORT void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo boxes: the selected index (CB_ERR for none); the edit text, or the entry the text begins with when
// loading (the text alone when none does); the entry equal to the text ignoring case when loading.
ORVELLE_EXPORT void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
ORVELLE_EXPORT void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
ORVELLE_EXPORT void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
// List boxes: the selected index; the selected entry's text.
ORVELLE_EXPORT void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
ORVELLE_EXPORT void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
// Attaches rControl to the dialog's control (SubclassWindow) the first time; afterwards it does nothing.
ORVELLE_EXPORT void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Checks after the DDX_ routine of the same field, when saving; DDV_MaxChars also limits an edit's text.
ORVELLE_EXPORT void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
ORVELLE_EXPORT void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
ORVELLE_EXPORT void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// Sets a window's text only when it differs, so that an unchanged field does not flicker or notify.
ORVELLE_EXPORT void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew);
