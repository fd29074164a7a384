// The property sheet: a dialog holding a tab control and the pages (child dialogs from templates), with the
// buttons OK, Cancel, Apply and Help. Structures, flags, messages and notifications with their Windows values
// and layouts.
//
// What it does, as Windows does:
//   - PropertySheetW copies the header and the page descriptions (dwSize bytes each, so that data a caller
//     appends to a PROPSHEETPAGEW travel with it; WM_INITDIALOG of a page gets the copy as its lParam). The
//     sheet takes over the page handles it was given and destroys them when it goes.
//   - A page's window is created the first time the page is shown, from its template made into a child
//     dialog (DS_CONTROL, WS_CHILD, WS_TABSTOP; no caption, popup, frame, WS_VISIBLE or WS_DISABLED). Every
//     page has the size of the largest page template, each template measured in its own dialog units. The tab
//     of a page reads the template's caption, or pszTitle with PSP_USETITLE.
//   - The notifications reach a page as WM_NOTIFY with a PSHNOTIFY (hwndFrom the sheet, idFrom 0); its answer
//     is what its dialog procedure put in DWLP_MSGRESULT. Only pages whose windows exist are told anything.
//     Changing pages: PSN_KILLACTIVE to the page being left (TRUE refuses: the sheet stays and the focus is
//     left where the page put it), then PSN_SETACTIVE to the new page before it shows. OK: PSN_KILLACTIVE to
//     the current page, then PSN_APPLY (lParam TRUE) to every created page in order; PSNRET_INVALID makes
//     that page current and PSNRET_INVALID_NOCHANGEPAGE stays, both keeping the sheet open. Apply: the same
//     with lParam FALSE, then PSN_SETACTIVE again to the current page. Cancel, Escape and the close box:
//     PSN_QUERYCANCEL to the current page (TRUE keeps the sheet open), then PSN_RESET to every created page
//     (lParam TRUE for the close box). Help: PSN_HELP to the current page.
//   - Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the previous one (with
//     wrap-around), unless the focused control wants the message; the dialog manager's keys work in the page.
//   - A modal sheet is owned by the top-level window of hwndParent, which stays disabled while it runs. It
//     returns 1 when changes were applied (OK, or Apply before Cancel), 0 otherwise, and -1 when the sheet
//     cannot start (no header, a size below PROPSHEETHEADERW_V1_SIZE, a page description below
//     PROPSHEETPAGEW_V1_SIZE, a parent that is not a window). A page whose window cannot be created (no
//     template, a damaged one, a control that fails, PSPCB_CREATE answering 0) is taken out of the sheet and
//     another page is shown; when none is left, a modal sheet returns 0 at once and a modeless one stays
//     empty. A modeless sheet (PSH_MODELESS) is returned as its window; after OK or Cancel it stays, and
//     PSM_GETCURRENTPAGEHWND answers nullptr from then on, for the caller to destroy it.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/user/Dialog.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

#include <cstddef>


struct OrvellePropSheetPage;
typedef OrvellePropSheetPage* HPROPSHEETPAGE;

struct PROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND hwnd, UINT uMsg, PROPSHEETPAGEW* ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwndDlg, UINT uMsg, LPARAM lParam);

struct PROPSHEETPAGEW
{
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union
    {
        LPCWSTR pszTemplate;
        LPCDLGTEMPLATEW pResource;
    };
    union
    {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
    LPCWSTR pszHeaderTitle;
    LPCWSTR pszHeaderSubTitle;
    void* hActCtx; // HANDLE
    union
    {
        HBITMAP hbmHeader;
        LPCWSTR pszbmHeader;
    };
};
typedef PROPSHEETPAGEW* LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
typedef PROPSHEETPAGEW PROPSHEETPAGE;

#define PROPSHEETPAGEW_V1_SIZE (offsetof(PROPSHEETPAGEW, pcRefParent) + sizeof(UINT*))
#define PROPSHEETPAGEW_V2_SIZE (offsetof(PROPSHEETPAGEW, pszHeaderSubTitle) + sizeof(LPCWSTR))
#define PROPSHEETPAGEW_V3_SIZE (offsetof(PROPSHEETPAGEW, hActCtx) + sizeof(void*))
#define PROPSHEETPAGEW_V4_SIZE sizeof(PROPSHEETPAGEW)

struct PROPSHEETHEADERW
{
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union
    {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszCaption;
    UINT nPages;
    union
    {
        UINT nStartPage;
        LPCWSTR pStartPage;
    };
    union
    {
        LPCPROPSHEETPAGEW ppsp;
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
    union
    {
        HBITMAP hbmWatermark;
        LPCWSTR pszbmWatermark;
    };
    HPALETTE hplWatermark;
    union
    {
        HBITMAP hbmHeader;
        LPCWSTR pszbmHeader;
    };
};
typedef PROPSHEETHEADERW* LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;
typedef PROPSHEETHEADERW PROPSHEETHEADER;

#define PROPSHEETHEADERW_V1_SIZE (offsetof(PROPSHEETHEADERW, pfnCallback) + sizeof(PFNPROPSHEETCALLBACK))
#define PROPSHEETHEADERW_V2_SIZE sizeof(PROPSHEETHEADERW)

static_assert(sizeof(PROPSHEETPAGEW) == 104 && PROPSHEETPAGEW_V1_SIZE == 72, "Windows layout");
static_assert(sizeof(PROPSHEETHEADERW) == 96 && PROPSHEETHEADERW_V1_SIZE == 72, "Windows layout");

// PROPSHEETPAGEW.dwFlags
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000

// LPFNPSPCALLBACKW's uMsg: PSPCB_ADDREF when a handle of a V2 or later description is made, PSPCB_RELEASE
// when it goes, PSPCB_CREATE before the page's window is made (0 prevents it).
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// PROPSHEETHEADERW.dwFlags
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
#define PSH_NOCONTEXTHELP 0x02000000

// PFNPROPSHEETCALLBACK's uMsg: PSCB_PRECREATE (hwndDlg nullptr, lParam the sheet's dialog template, which
// may be changed) before the sheet's window is made; PSCB_INITIALIZED once it exists, before its first page.
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2
#define PSCB_BUTTONPRESSED 3

// Notifications to the pages (PSHNOTIFY in WM_NOTIFY)
#define PSN_FIRST (0U - 200U)
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)

// A page's answer to PSN_APPLY
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

struct PSHNOTIFY
{
    NMHDR hdr;
    LPARAM lParam;
};
typedef PSHNOTIFY* LPPSHNOTIFY;

// Messages to the sheet
#define PSM_SETCURSEL (WM_USER + 101)  // wParam index, lParam HPROPSHEETPAGE (preferred when given)
#define PSM_REMOVEPAGE (WM_USER + 102) // wParam index, lParam HPROPSHEETPAGE (preferred when given)
#define PSM_ADDPAGE (WM_USER + 103)    // lParam HPROPSHEETPAGE
#define PSM_CHANGED (WM_USER + 104)    // wParam the page's window: Apply becomes enabled
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107) // Cancel reads "Close"
#define PSM_QUERYSIBLINGS (WM_USER + 108) // to every created page until one answers non-zero
#define PSM_UNCHANGED (WM_USER + 109)     // wParam the page's window
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113) // wParam PSBTN_*
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117) // lParam MSG*: TRUE when the sheet took the message
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_INSERTPAGE (WM_USER + 119) // wParam index or HPROPSHEETPAGE to insert after, lParam page
#define PSM_SETTITLEW (WM_USER + 120)  // wParam 0 or PSH_PROPTITLE, lParam the caption
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_GETRESULT (WM_USER + 135)

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// The sheet's own controls, beside IDOK, IDCANCEL and IDHELP.
#define ORVELLE_IDC_TABCONTROL 0x3020
#define ORVELLE_IDC_APPLY_BUTTON 0x3021

#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

ORVELLE_EXPORT HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW lppsp);
// FALSE for a handle that is not a page's (one that a sheet took over is destroyed with the sheet).
ORVELLE_EXPORT BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage);
ORVELLE_EXPORT INT_PTR PropertySheetW(LPCPROPSHEETHEADERW lppsph);
