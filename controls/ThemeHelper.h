// Access to the visual-styles library "UxTheme.dll" without importing it: the functions are bound by name
// when the helper is made, so the module loads on a system without the library and its controls then draw
// the classic way. Every missing piece gives a neutral answer.
//
// The helper keeps one open theme handle with the window and class list it was opened for; a later open for
// the same window and a class list that the cached one begins with (ignoring case) is answered from the
// cache, so a control that opens its theme on every paint reaches the library once.
#pragma once

#include "platform/uxtheme/UxTheme.h"
#include "platform/win/Windows.h"

class CThemeHelper
{
public:
    CThemeHelper();
    // Closes the cached theme data and frees the library if the helper loaded it.
    ~CThemeHelper();
    CThemeHelper(const CThemeHelper&) = delete;
    CThemeHelper& operator=(const CThemeHelper&) = delete;

    // FALSE without the library or its IsAppThemed.
    BOOL IsAppThemed();
    // pszClassList: at most 259 characters; empty for the window's class name. The handle stays the
    // helper's; nullptr when the library cannot open one.
    HTHEME OpenThemeData(HWND hWnd, LPCWSTR pszClassList);
    // With bKeepOpen the cached handle stays (0 is returned). Otherwise it is closed: the library's result,
    // 0 when nothing was open.
    HRESULT CloseThemeData(BOOL bKeepOpen);
    // With the cached handle; S_FALSE without the library's function.
    HRESULT DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect);

protected:
    HTHEME m_hTheme;
    HMODULE m_hUxTheme;
    BOOL m_bFreeLibrary;
    WCHAR m_szClassList[MAX_PATH];
    HWND m_hWndTheme;

    PFN_OpenThemeData m_pfnOpenThemeData;
    PFN_CloseThemeData m_pfnCloseThemeData;
    PFN_DrawThemeBackground m_pfnDrawThemeBackground;
    PFN_GetThemePartSize m_pfnGetThemePartSize;
    PFN_IsThemeActive m_pfnIsThemeActive;
    PFN_IsAppThemed m_pfnIsAppThemed;
    PFN_EnableThemeDialogTexture m_pfnEnableThemeDialogTexture;
    PFN_GetThemeAppProperties m_pfnGetThemeAppProperties;

private:
    // The window the cache was opened for is still there to be themed (no window counts as there).
    BOOL IsThemeWindowAlive() const;
    void ClearCache();
};
