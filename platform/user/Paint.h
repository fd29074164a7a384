// Painting a window: its update region, WM_PAINT and the device contexts on it.
//
// A window of a registered class keeps a picture of its client area. WM_PAINT comes when part of the client
// area is invalid and the window is shown (Qt asks for a repaint, or UpdateWindow); BeginPaint gives a
// device context on that picture clipped to the invalid part (erased with WM_ERASEBKGND first when asked)
// and EndPaint puts the picture on the screen. GetDC gives a device context on the same picture at any
// time; ReleaseDC puts what was drawn on the screen. The built-in controls draw themselves.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserStyles.h"
#include "platform/user/UserTypes.h"

ORVELLE_EXPORT HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
ORVELLE_EXPORT BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// hWnd nullptr: a device context for the screen (to measure text, to ask for the screen's resolution).
ORVELLE_EXPORT HDC GetDC(HWND hWnd);
// The window's device context including its non-client area; for windows without one the same as GetDC.
ORVELLE_EXPORT HDC GetWindowDC(HWND hWnd);
ORVELLE_EXPORT int ReleaseDC(HWND hWnd, HDC hDC);

// lpRect nullptr: the whole client area. A window without WS_CLIPCHILDREN invalidates its children under the
// rectangle too.
ORVELLE_EXPORT BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
ORVELLE_EXPORT BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
// TRUE when the update region is not empty; with bErase, WM_ERASEBKGND is sent first if pending.
ORVELLE_EXPORT BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT now if the window has an update region.
ORVELLE_EXPORT BOOL UpdateWindow(HWND hWnd);
// RDW_INVALIDATE, RDW_VALIDATE, RDW_ERASE, RDW_NOERASE, RDW_ALLCHILDREN, RDW_NOCHILDREN, RDW_UPDATENOW,
// RDW_ERASENOW and RDW_FRAME. A region counts as its bounding rectangle.
ORVELLE_EXPORT BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
