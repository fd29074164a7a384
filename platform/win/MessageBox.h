// Message boxes. Headless (the default) a message box writes one line to standard error, is recorded for
// tests, and answers with its default button. A presenter, once set, shows it and gives the answer instead;
// it is recorded all the same. The window layer sets its presenter when the windowing starts: a real modal
// dialog (which also writes the line when the windows are off screen).
#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL

#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L

#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L

#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDHELP 9

// nullptr caption: "Error", as on Windows.
ORVELLE_EXPORT int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
// The caption is the application's name.
ORVELLE_EXPORT int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

struct ORVELLE_MESSAGE_BOX_RECORD
{
    std::u16string strCaption;
    std::u16string strText;
    UINT nType;
    int nResult;
};

// Every message box shown since the last clear, oldest first.
ORVELLE_EXPORT std::vector<ORVELLE_MESSAGE_BOX_RECORD> OrvelleGetRecordedMessageBoxes();
ORVELLE_EXPORT void OrvelleClearRecordedMessageBoxes();

// Shows a message box for real and returns the button pressed. nullptr returns to headless.
typedef int (*ORVELLE_MESSAGE_BOX_PRESENTER)(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
// Returns the presenter that was set before.
ORVELLE_EXPORT ORVELLE_MESSAGE_BOX_PRESENTER
OrvelleSetMessageBoxPresenter(ORVELLE_MESSAGE_BOX_PRESENTER pfnPresenter);
// The button that a message box of this type answers with when nobody presses one.
ORVELLE_EXPORT int OrvelleDefaultMessageBoxButton(UINT uType);
// The one line a message box writes to standard error: "Caption (icon): text", line breaks as " / ".
ORVELLE_EXPORT void OrvelleWriteMessageBoxLine(LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

// The window AfxMessageBox gives its box as owner (the window layer: the active window); nullptr: none.
typedef HWND (*ORVELLE_MESSAGE_BOX_OWNER)();
ORVELLE_EXPORT void OrvelleSetAfxMessageBoxOwner(ORVELLE_MESSAGE_BOX_OWNER pfnOwner);
