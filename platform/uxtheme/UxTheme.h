// The visual-styles library: theme parts of the Windows controls drawn with the running Qt style.
//
// It is a shared library of its own, libOrvelleUxTheme.so beside libOrvellePlatform.so, which code written
// for Windows binds at run time: LoadLibraryW(L"UxTheme.dll") or GetModuleHandleW(L"UxTheme.dll") find it by
// that name (platform/win/SystemLibraries.h) and GetProcAddress finds the functions below by their names.
// Nothing links it directly.
//
// Running without visual styles, so that the classic drawing can be seen and tested, is chosen with the
// environment variable ORVELLE_VISUAL_STYLES, read at each call:
//   - unset or any other value: themed;
//   - "off": the library is there but the application is not themed: IsAppThemed and IsThemeActive answer
//     FALSE, GetThemeAppProperties 0 and OpenThemeData nullptr, as on Windows with visual styles switched
//     off;
//   - "absent": the loader does not find the library, as on a Windows without it.
//
// Theme classes are the Windows ones ("BUTTON", "COMBOBOX", "EDIT", "SPIN", "TOOLTIP", ...). Drawn so far:
// COMBOBOX's drop-down button (CP_DROPDOWNBUTTON and its left and right forms) in the CBXS_ states, BUTTON's
// push button (BP_PUSHBUTTON) in the PBS_ states, and SPIN's four arrow buttons; other parts answer
// E_NOTIMPL.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

ORVELLE_DECLARE_HANDLE(HTHEME);

typedef LONG HRESULT;
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
// What OpenThemeData leaves in GetLastError when no class of the list is themed.
#define E_PROP_ID_UNSUPPORTED ((HRESULT)0x80070490L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// COMBOBOX
#define CP_DROPDOWNBUTTON 1
#define CP_BACKGROUND 2
#define CP_TRANSPARENTBACKGROUND 3
#define CP_BORDER 4
#define CP_READONLY 5
#define CP_DROPDOWNBUTTONRIGHT 6
#define CP_DROPDOWNBUTTONLEFT 7
#define CBXS_NORMAL 1
#define CBXS_HOT 2
#define CBXS_PRESSED 3
#define CBXS_DISABLED 4

// BUTTON
#define BP_PUSHBUTTON 1
#define PBS_NORMAL 1
#define PBS_HOT 2
#define PBS_PRESSED 3
#define PBS_DISABLED 4
#define PBS_DEFAULTED 5

// SPIN
#define SPNP_UP 1
#define SPNP_DOWN 2
#define SPNP_UPHORZ 3
#define SPNP_DOWNHORZ 4
#define UPS_NORMAL 1
#define UPS_HOT 2
#define UPS_PRESSED 3
#define UPS_DISABLED 4
#define DNS_NORMAL 1
#define DNS_HOT 2
#define DNS_PRESSED 3
#define DNS_DISABLED 4

// GetThemePartSize
enum THEMESIZE
{
    TS_MIN,
    TS_TRUE,
    TS_DRAW,
};

// EnableThemeDialogTexture
#define ETDT_DISABLE 0x00000001
#define ETDT_ENABLE 0x00000002
#define ETDT_USETABTEXTURE 0x00000004
#define ETDT_ENABLETAB (ETDT_ENABLE | ETDT_USETABTEXTURE)

// GetThemeAppProperties
#define STAP_ALLOW_NONCLIENT 0x00000001
#define STAP_ALLOW_CONTROLS 0x00000002
#define STAP_ALLOW_WEBCONTENT 0x00000004

extern "C"
{
    // The first class of the semicolon-separated list that is a theme class ("Explorer::TreeView" counts as
    // "TreeView"), for the window (may be nullptr); nullptr when none is or the application is not themed.
    // The handle stays valid until CloseThemeData; a closed handle is refused by every function (E_HANDLE).
    ORVELLE_EXPORT HTHEME WINAPI OpenThemeData(HWND hwnd, LPCWSTR pszClassList);
    ORVELLE_EXPORT HRESULT WINAPI CloseThemeData(HTHEME hTheme);
    // Draws the part in the state into pRect (logical coordinates of hdc), never outside pClipRect when it is
    // given.
    ORVELLE_EXPORT HRESULT WINAPI DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                                      const RECT* pRect, const RECT* pClipRect);
    ORVELLE_EXPORT HRESULT WINAPI GetThemePartSize(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                                   LPCRECT prc, THEMESIZE eSize, SIZE* psz);
    ORVELLE_EXPORT BOOL WINAPI IsThemeActive();
    ORVELLE_EXPORT BOOL WINAPI IsAppThemed();
    ORVELLE_EXPORT HRESULT WINAPI EnableThemeDialogTexture(HWND hwnd, DWORD dwFlags);
    ORVELLE_EXPORT DWORD WINAPI GetThemeAppProperties();
    // The theme the window's code last opened for it, or nullptr.
    ORVELLE_EXPORT HTHEME WINAPI GetWindowTheme(HWND hwnd);
    // Gives the window other theme classes: pszSubIdList (when not nullptr) takes the place of the class list
    // its code passes to OpenThemeData, and an empty pszSubIdList switches theming off for the window. The
    // window gets WM_THEMECHANGED to open its theme again.
    ORVELLE_EXPORT HRESULT WINAPI SetWindowTheme(HWND hwnd, LPCWSTR pszSubAppName, LPCWSTR pszSubIdList);
}

typedef HTHEME(WINAPI* PFN_OpenThemeData)(HWND, LPCWSTR);
typedef HRESULT(WINAPI* PFN_CloseThemeData)(HTHEME);
typedef HRESULT(WINAPI* PFN_DrawThemeBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT(WINAPI* PFN_GetThemePartSize)(HTHEME, HDC, int, int, LPCRECT, THEMESIZE, SIZE*);
typedef BOOL(WINAPI* PFN_IsThemeActive)();
typedef BOOL(WINAPI* PFN_IsAppThemed)();
typedef HRESULT(WINAPI* PFN_EnableThemeDialogTexture)(HWND, DWORD);
typedef DWORD(WINAPI* PFN_GetThemeAppProperties)();
