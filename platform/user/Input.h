// Keyboard focus, activation, mouse capture, the cursor and the keyboard's state.
//
// Focus and activation follow Windows: SetFocus on a window of an inactive top-level window activates that
// window first (WM_NCACTIVATE and WM_ACTIVATE to the window losing activation, WM_ACTIVATEAPP when the
// application becomes active, WM_NCACTIVATE and WM_ACTIVATE to the new one), then WM_KILLFOCUS and
// WM_SETFOCUS. What the user does on the desktop (clicking another window, the desktop activating another
// application) arrives as the same messages.
#pragma once

#include "platform/user/UserTypes.h"
#include "platform/user/VirtualKeys.h"

// Returns the window that had the focus, or nullptr (and the focus stays) when hWnd cannot take it: a
// disabled or minimised window, or one inside such a window.
ORVELLE_EXPORT HWND SetFocus(HWND hWnd);
ORVELLE_EXPORT HWND GetFocus();
ORVELLE_EXPORT HWND SetActiveWindow(HWND hWnd);
ORVELLE_EXPORT HWND GetActiveWindow();
ORVELLE_EXPORT BOOL SetForegroundWindow(HWND hWnd);
ORVELLE_EXPORT HWND GetForegroundWindow();

// While a window has the capture, every mouse message goes to it, wherever the pointer is, in its client
// coordinates. Taking the capture from another window or releasing it sends WM_CAPTURECHANGED to the window
// that loses it (lParam the new capture window).
ORVELLE_EXPORT HWND SetCapture(HWND hWnd);
ORVELLE_EXPORT BOOL ReleaseCapture();
ORVELLE_EXPORT HWND GetCapture();

// The standard cursors (hInstance nullptr and IDC_*); other cursors are not supported (nullptr,
// ERROR_RESOURCE_NAME_NOT_FOUND).
ORVELLE_EXPORT HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
// Shows the cursor over the window under the pointer (or the capture window); returns the one before.
ORVELLE_EXPORT HCURSOR SetCursor(HCURSOR hCursor);
ORVELLE_EXPORT HCURSOR GetCursor();
ORVELLE_EXPORT BOOL GetCursorPos(POINT* lpPoint);

// The state of a key as of the message last retrieved: the high bit when it is down, the low bit toggled.
ORVELLE_EXPORT SHORT GetKeyState(int nVirtKey);
// The state of a key now.
ORVELLE_EXPORT SHORT GetAsyncKeyState(int vKey);
