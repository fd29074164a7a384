// The common dialogs: opening and saving a file, and choosing a colour. They are real dialogs, modal in their
// owner's top-level window (which is disabled meanwhile) as a dialog box is; the test driver's
// OrvelleTestWhenModal sees them like any other modal window, and they are driven through their controls,
// whose IDs are those of the Windows dialogs (Dlgs.h).
//
// Hooks and custom templates (OFN_ENABLEHOOK, OFN_ENABLETEMPLATE, CC_ENABLEHOOK, ...) are accepted and not
// used: the hook is never called. Each function returns FALSE when the user cancels, with
// CommDlgExtendedError 0, and FALSE with its error code when it fails.
#pragma once

#include "platform/comdlg/Dlgs.h"
#include "platform/user/UserTypes.h"

#include <cstddef>

// CommDlgExtendedError.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CDERR_REGISTERMSGFAIL 0x000C
#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003
#define CCERR_CHOOSECOLORCODES 0x5000

// The error of the calling thread's last common dialog (0 after a success or a cancellation).
ORVELLE_EXPORT DWORD CommDlgExtendedError();

// The file dialogs.

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of a description and its patterns (";" between patterns), each ended by a zero, the list by
    // another: L"CSV (*.csv)\0*.csv\0All files (*.*)\0*.*\0".
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter; // a description and a pattern, written back when the user typed a pattern
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1 for the first pair; 0 for the custom filter; the user's choice on return
    LPWSTR lpstrFile;   // in: the initial name (or a pattern such as "*.csv"); out: the full path
    DWORD nMaxFile;     // characters, with the terminator
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // out: where the file name starts in lpstrFile
    WORD nFileExtension; // out: where its extension starts (its terminator without one; 0 after a final ".")
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

// The size of the structure before pvReserved, which older programs give.
#define OPENFILENAME_SIZE_VERSION_400W offsetof(OPENFILENAMEW, pvReserved)

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLEINCLUDENOTIFY 0x00400000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// Messages to a file dialog: wParam the buffer's size in characters, lParam the buffer; the result is the
// size the text needs, with its terminator (nothing is copied into a smaller buffer).
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_GETFOLDERPATH (CDM_FIRST + 0x0002)

// The user types or picks one file (OFN_ALLOWMULTISELECT is not offered). A typed name without an
// extension gets the filter's extension or lpstrDefExt when lpstrDefExt is set (the open dialog keeps the
// name as typed when no file of the longer name exists); a typed pattern ("*.txt") filters the list; a
// typed folder opens it. OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_CREATEPROMPT and OFN_OVERWRITEPROMPT
// ask as Windows does, with a message box over the dialog. The current directory never changes.
ORVELLE_EXPORT BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
ORVELLE_EXPORT BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);

// The colour dialog.

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORW
{
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;     // in with CC_RGBINIT: the colour shown first; out: the colour chosen
    COLORREF* lpCustColors; // 16 custom colours, shown and written back (also when the user cancels)
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef CHOOSECOLORW* LPCHOOSECOLORW;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// The dialog always shows its custom colour part (CC_FULLOPEN and CC_PREVENTFULLOPEN change nothing) and
// gives solid colours of any value.
ORVELLE_EXPORT BOOL ChooseColorW(LPCHOOSECOLORW lpcc);

static_assert(sizeof(OPENFILENAMEW) == 152 && OPENFILENAME_SIZE_VERSION_400W == 136 &&
                  sizeof(CHOOSECOLORW) == 72,
              "Windows layout");
