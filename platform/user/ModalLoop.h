// Message loops: the application's loop, the modal loop that dialogs, message boxes and the property sheet
// run, and the hook through which the framework's PreTranslateMessage sees every message first.
#pragma once

#include "platform/user/UserTypes.h"

// Called for every message a loop of the layer takes from the queue, before anything else; TRUE when it
// handled the message (the loop then neither translates nor dispatches it). The framework installs its
// PreTranslateMessage routing here.
typedef BOOL (*ORVELLE_PRETRANSLATE_HOOK)(MSG* pMsg);
// Returns the hook that was set before.
ORVELLE_EXPORT ORVELLE_PRETRANSLATE_HOOK OrvelleSetPreTranslateHook(ORVELLE_PRETRANSLATE_HOOK pfnHook);

// What every loop of the layer does with a message it took: the pre-translate hook, then (with hDialog) the
// dialog manager's IsDialogMessageW for that dialog, then TranslateMessage and DispatchMessageW.
ORVELLE_EXPORT void OrvelleRouteMessage(MSG* pMsg, HWND hDialog);

// The application's loop: routes messages until WM_QUIT and returns its exit code.
ORVELLE_EXPORT int OrvelleRunMessageLoop();

// Runs a nested loop for hWnd until OrvelleEndModalLoop(hWnd, ...) and returns the result given there. The
// loop routes every message as OrvelleRouteMessage does (IsDialogMessageW for hWnd with
// ORVELLE_MLF_DIALOG). With ORVELLE_MLF_SHOWWINDOW the window is shown (SW_SHOWNORMAL) when the queue is
// first empty, as dialog boxes are. It ends with -1 when hWnd is destroyed before the end, and with -1 after
// posting WM_QUIT again when WM_QUIT arrives. Disabling and enabling the owner is the caller's (see
// OrvelleEndModalWindow); so is destroying the window afterwards. Loops nest: the innermost one ends first.
#define ORVELLE_MLF_DIALOG 0x0001
#define ORVELLE_MLF_SHOWWINDOW 0x0002
ORVELLE_EXPORT INT_PTR OrvelleRunModalLoop(HWND hWnd, DWORD dwFlags);
// FALSE when no modal loop runs for hWnd (or it already ends).
ORVELLE_EXPORT BOOL OrvelleEndModalLoop(HWND hWnd, INT_PTR nResult);
// The window of the innermost modal loop, or nullptr.
ORVELLE_EXPORT HWND OrvelleGetModalWindow();

// Ends a modal window the way Windows ends a dialog box: enables the owner again (when bEnableOwner), moves
// the focus out of the window's controls, hides the window without activating another, and if the window was
// active, activates its owner (or else the next window that can be active).
ORVELLE_EXPORT void OrvelleEndModalWindow(HWND hWnd, BOOL bEnableOwner);
