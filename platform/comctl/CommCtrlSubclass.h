// Window subclassing through the common controls' helper: several subclass procedures can sit on one window,
// each identified by its procedure and an ID, and each passes a message on with DefSubclassProc. The last one
// installed runs first. Unlike replacing GWLP_WNDPROC by hand, a subclass can be removed in any order, and
// the window gets its own procedure back when the last one goes. A subclass stays until it is removed or the
// window is destroyed (it still sees WM_NCDESTROY).
#pragma once

#include "platform/comctl/CommCtrl.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

typedef LRESULT(CALLBACK* SUBCLASSPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR uIdSubclass, DWORD_PTR dwRefData);

// Installs the subclass, or (the same procedure and ID again) changes its reference data.
ORVELLE_EXPORT BOOL SetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass,
                                      DWORD_PTR dwRefData);
ORVELLE_EXPORT BOOL GetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass,
                                      DWORD_PTR* pdwRefData);
ORVELLE_EXPORT BOOL RemoveWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass);
// From inside a subclass procedure: the next subclass, or the window's own procedure.
ORVELLE_EXPORT LRESULT DefSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
