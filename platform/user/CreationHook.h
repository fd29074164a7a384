// The hook through which the framework sees a window being created before the window's first message (as a
// computer-based-training hook sees HCBT_CREATEWND on Windows): the framework attaches its object and
// subclasses the window there, so that its message map gets WM_GETMINMAXINFO, WM_NCCREATE and WM_CREATE.
#pragma once

#include "platform/user/UserTypes.h"

// Called by CreateWindowExW (and so by the dialog manager) once the new window has its handle, class, styles
// and window procedure and before anything is sent to it. The window's procedure may be replaced there
// (SetWindowLongPtrW with GWLP_WNDPROC).
typedef void (*ORVELLE_CREATE_HOOK)(HWND hWnd, const CREATESTRUCTW* lpcs);
// Returns the hook that was set before.
ORVELLE_EXPORT ORVELLE_CREATE_HOOK OrvelleSetCreateHook(ORVELLE_CREATE_HOOK pfnHook);
