// Windows and window classes: creation and destruction, the window's data, the window tree, rectangles and
// coordinates, showing, enabling. Every function that takes an HWND refuses a null, stale or foreign handle
// with ERROR_INVALID_WINDOW_HANDLE and the function's failure result, as Windows does.
#pragma once

#include "platform/user/UserMessages.h"
#include "platform/user/UserStyles.h"
#include "platform/user/UserTypes.h"

// Classes. A class is found by name (compared ignoring case) or atom: first the classes the given module
// registered, then global classes (CS_GLOBALCLASS), then the built-in ones.
ORVELLE_EXPORT ATOM RegisterClassExW(const WNDCLASSEXW* lpwcx);
ORVELLE_EXPORT ATOM RegisterClassW(const WNDCLASSW* lpWndClass);
ORVELLE_EXPORT BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
ORVELLE_EXPORT BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, WNDCLASSEXW* lpwcx);
ORVELLE_EXPORT BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, WNDCLASSW* lpWndClass);
ORVELLE_EXPORT int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount);
ORVELLE_EXPORT ULONG_PTR GetClassLongPtrW(HWND hWnd, int nIndex);
ORVELLE_EXPORT ULONG_PTR SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// Creation sends, as Windows does: WM_GETMINMAXINFO (top-level windows), WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE and WM_MOVE (not for overlapped windows: they get them when first shown),
// WM_PARENTNOTIFY to the parent (children without WS_EX_NOPARENTNOTIFY), then with WS_VISIBLE the showing.
// A FALSE from WM_NCCREATE or -1 from WM_CREATE fails the creation; so does a window destroyed during it.
ORVELLE_EXPORT HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                                    int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                    HINSTANCE hInstance, LPVOID lpParam);
// Destruction: WM_PARENTNOTIFY to the parent (children), hiding (WM_SHOWWINDOW for children, the
// WM_WINDOWPOSCHANGING/CHANGED pair for all), owned windows destroyed first, WM_DESTROY to the window and
// then its children, WM_NCDESTROY to the children and then the window.
ORVELLE_EXPORT BOOL DestroyWindow(HWND hWnd);

ORVELLE_EXPORT BOOL IsWindow(HWND hWnd);
// TRUE when the window and all its ancestors have WS_VISIBLE.
ORVELLE_EXPORT BOOL IsWindowVisible(HWND hWnd);
ORVELLE_EXPORT BOOL IsWindowEnabled(HWND hWnd);
// Returns whether the window was disabled before; sends WM_ENABLE when the state changes.
ORVELLE_EXPORT BOOL EnableWindow(HWND hWnd, BOOL bEnable);
ORVELLE_EXPORT BOOL IsIconic(HWND hWnd);
ORVELLE_EXPORT BOOL IsZoomed(HWND hWnd);
ORVELLE_EXPORT BOOL IsWindowUnicode(HWND hWnd);

// The window's data: GWL_STYLE, GWL_EXSTYLE (with WM_STYLECHANGING/WM_STYLECHANGED), GWLP_WNDPROC,
// GWLP_ID, GWLP_USERDATA, GWLP_HINSTANCE, GWLP_HWNDPARENT (the owner of a top-level window), and from 0 up
// the class's window bytes (DWLP_MSGRESULT and the rest for dialogs). A bad index: ERROR_INVALID_INDEX.
ORVELLE_EXPORT LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex);
ORVELLE_EXPORT LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
ORVELLE_EXPORT LONG GetWindowLongW(HWND hWnd, int nIndex);
ORVELLE_EXPORT LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong);

// The window tree. Top-level windows have the desktop as parent: GetParent gives their owner when they are
// WS_POPUP, nullptr otherwise; GetAncestor(GA_PARENT) gives the desktop window.
ORVELLE_EXPORT HWND GetParent(HWND hWnd);
ORVELLE_EXPORT HWND SetParent(HWND hWndChild, HWND hWndNewParent);
ORVELLE_EXPORT HWND GetWindow(HWND hWnd, UINT uCmd);
ORVELLE_EXPORT HWND GetAncestor(HWND hWnd, UINT gaFlags);
ORVELLE_EXPORT HWND GetTopWindow(HWND hWnd);
ORVELLE_EXPORT HWND GetDesktopWindow();
ORVELLE_EXPORT BOOL IsChild(HWND hWndParent, HWND hWnd);
// Every descendant, parent before child, in Z order; stops when the callback returns FALSE.
ORVELLE_EXPORT BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
ORVELLE_EXPORT BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
ORVELLE_EXPORT HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
ORVELLE_EXPORT int GetDlgCtrlID(HWND hWnd);

// Texts go through WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT.
ORVELLE_EXPORT int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount);
ORVELLE_EXPORT int GetWindowTextLengthW(HWND hWnd);
ORVELLE_EXPORT BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString);

// Rectangles and coordinates. The screen's coordinates are Qt's global coordinates.
ORVELLE_EXPORT BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
ORVELLE_EXPORT BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
ORVELLE_EXPORT BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
ORVELLE_EXPORT BOOL ScreenToClient(HWND hWnd, POINT* lpPoint);
// hWndFrom or hWndTo nullptr: the screen. Returns the offset (x in the low word, y in the high word).
ORVELLE_EXPORT int MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints);
ORVELLE_EXPORT HWND WindowFromPoint(POINT Point);
ORVELLE_EXPORT HWND ChildWindowFromPoint(HWND hWndParent, POINT Point);
ORVELLE_EXPORT HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags);
// The window rectangle for a client rectangle, with the frame sizes of the styles.
ORVELLE_EXPORT BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
ORVELLE_EXPORT BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);

// Moving, sizing, Z order and showing, with WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
// WM_MOVE and WM_SIZE (from DefWindowProcW's WM_WINDOWPOSCHANGED), and activation as Windows orders them.
ORVELLE_EXPORT BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
ORVELLE_EXPORT BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
ORVELLE_EXPORT BOOL BringWindowToTop(HWND hWnd);
// Returns whether the window was visible before.
ORVELLE_EXPORT BOOL ShowWindow(HWND hWnd, int nCmdShow);
