// Dialog boxes: created from templates (see DialogTemplate.h for the two forms), the dialog class "#32770"
// with its default procedure, the dialog manager's keyboard (Tab and Shift+Tab through the WS_TABSTOP
// controls, the arrow keys within a WS_GROUP group, Enter for the default push button, Escape and the close
// box for IDCANCEL, mnemonics), and the helpers for a dialog's controls. Values are the Windows ones.
//
// Creation follows Windows: the dialog window (WS_VISIBLE held back), WM_SETFONT with the template's font,
// each control in template order (with WS_EX_NOPARENTNOTIFY, its rectangle mapped from dialog units, its
// creation data as the lpParam of WM_CREATE) followed by WM_SETFONT, then WM_INITDIALOG with the first tab
// stop as wParam: TRUE from the procedure puts the focus there, FALSE leaves it where the procedure put it.
// A modeless dialog with WS_VISIBLE is shown after WM_INITDIALOG; a modal one when its loop first finds the
// queue empty. A damaged template, a control whose class does not exist or that refuses its creation, or a
// dialog destroyed during WM_INITDIALOG fails the creation: nothing of it is left, CreateDialog... returns
// nullptr and DialogBox... -1. An owner handle that is not a window fails with ERROR_INVALID_WINDOW_HANDLE,
// and DialogBox... returns 0 then, as Windows documents. A template's menu is not loaded (the layer has no
// menus); its window class, when it names one, must exist.
#pragma once

#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The headers of the classic template, for code that builds templates in memory. The extended form has no
// structure in the Windows headers either; both are read from their bytes.
#pragma pack(push, 2)
struct DLGTEMPLATE
{
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE
{
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18, "Windows layout");

// The dialog class.
#define WC_DIALOG MAKEINTATOM(0x8002)

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_USEPIXELS 0x8000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// Creation. hInstance is the module whose resources the ID forms search (through the resource chain of the
// framework when that finds nothing in hInstance) and whose classes the controls are looked up in.
ORVELLE_EXPORT HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate,
                                               HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
ORVELLE_EXPORT HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Runs the dialog modally (its owner disabled meanwhile) and returns what EndDialog gave.
ORVELLE_EXPORT INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                               HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
ORVELLE_EXPORT INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogW(hInstance, lpName, hWndParent, lpDialogFunc)                                           \
    CreateDialogParamW(hInstance, lpName, hWndParent, lpDialogFunc, 0L)
#define CreateDialogIndirectW(hInstance, lpTemplate, hWndParent, lpDialogFunc)                               \
    CreateDialogIndirectParamW(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)
#define DialogBoxW(hInstance, lpTemplate, hWndParent, lpDialogFunc)                                          \
    DialogBoxParamW(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)
#define DialogBoxIndirectW(hInstance, lpTemplate, hWndParent, lpDialogFunc)                                  \
    DialogBoxIndirectParamW(hInstance, lpTemplate, hWndParent, lpDialogFunc, 0L)

// A modal dialog's loop ends after the message being handled, with nResult; a modeless dialog is hidden.
// The owner is enabled again at once.
ORVELLE_EXPORT BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// The dialog class's procedure: the DLGPROC first (DWLP_DLGPROC), then, when it returns FALSE, the dialog's
// default handling (DM_GETDEFID, DM_SETDEFID, WM_NEXTDLGCTL, WM_CLOSE, focus saving and restoring, ...).
ORVELLE_EXPORT LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// The next (or previous) control in the same group, wrapping around the group, or in tab order, wrapping
// around the dialog. Only visible, enabled controls count; a child window with WS_EX_CONTROLPARENT (such as
// a DS_CONTROL dialog) is entered, its controls taking its place in the order. hCtl nullptr (or hDlg):
// the first control. nullptr when there is none.
ORVELLE_EXPORT HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
ORVELLE_EXPORT HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// The rectangle's dialog units to pixels of the dialog's font.
ORVELLE_EXPORT BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);

// The dialog's controls by ID.
ORVELLE_EXPORT UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax);
ORVELLE_EXPORT BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString);
// The control's text as a whole number (a sign with bSigned; blanks before it; nothing after but blanks):
// *lpTranslated FALSE and 0 when it is not one or does not fit.
ORVELLE_EXPORT UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
ORVELLE_EXPORT BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Through BM_SETCHECK and BM_GETCHECK (BST_UNCHECKED 0, BST_CHECKED 1, BST_INDETERMINATE 2).
ORVELLE_EXPORT BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
ORVELLE_EXPORT UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
ORVELLE_EXPORT BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

// Our own, for the framework's dialogs: adds the template's initial list entries (its RT_DLGINIT resource of
// the same name, found as the template is) to the dialog's combo and list boxes, with CB_ADDSTRING and
// LB_ADDSTRING. TRUE when there are none or all were added; FALSE when the data are damaged
// (ERROR_INVALID_DATA) or a control refused an entry.
ORVELLE_EXPORT BOOL OrvelleExecuteDialogInit(HWND hDlg, HINSTANCE hInstance, LPCWSTR lpTemplateName);
