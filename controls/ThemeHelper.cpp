#include "controls/ThemeHelper.h"

#include "platform/base/Crt.h"

namespace
{
const WCHAR kUxThemeName[] = u"UxTheme.dll";

template <typename TFunction> void BindEntryPoint(HMODULE hModule, LPCSTR pszName, TFunction& pfn)
{
    pfn = reinterpret_cast<TFunction>(GetProcAddress(hModule, pszName));
}
} // namespace

CThemeHelper::CThemeHelper()
    : m_hTheme(nullptr), m_hUxTheme(nullptr), m_bFreeLibrary(FALSE), m_szClassList{}, m_hWndTheme(nullptr),
      m_pfnOpenThemeData(nullptr), m_pfnCloseThemeData(nullptr), m_pfnDrawThemeBackground(nullptr),
      m_pfnGetThemePartSize(nullptr), m_pfnIsThemeActive(nullptr), m_pfnIsAppThemed(nullptr),
      m_pfnEnableThemeDialogTexture(nullptr), m_pfnGetThemeAppProperties(nullptr)
{
    m_hUxTheme = GetModuleHandleW(kUxThemeName);
    if (!m_hUxTheme)
    {
        m_hUxTheme = LoadLibraryW(kUxThemeName);
        m_bFreeLibrary = m_hUxTheme != nullptr;
    }
    if (!m_hUxTheme)
    {
        return;
    }
    BindEntryPoint(m_hUxTheme, "OpenThemeData", m_pfnOpenThemeData);
    BindEntryPoint(m_hUxTheme, "CloseThemeData", m_pfnCloseThemeData);
    BindEntryPoint(m_hUxTheme, "DrawThemeBackground", m_pfnDrawThemeBackground);
    BindEntryPoint(m_hUxTheme, "GetThemePartSize", m_pfnGetThemePartSize);
    BindEntryPoint(m_hUxTheme, "IsThemeActive", m_pfnIsThemeActive);
    BindEntryPoint(m_hUxTheme, "IsAppThemed", m_pfnIsAppThemed);
    BindEntryPoint(m_hUxTheme, "EnableThemeDialogTexture", m_pfnEnableThemeDialogTexture);
    BindEntryPoint(m_hUxTheme, "GetThemeAppProperties", m_pfnGetThemeAppProperties);
}

CThemeHelper::~CThemeHelper()
{
    CloseThemeData(FALSE);
    if (m_bFreeLibrary && m_hUxTheme)
    {
        FreeLibrary(m_hUxTheme);
        m_hUxTheme = nullptr;
    }
}

BOOL CThemeHelper::IsAppThemed()
{
    return m_pfnIsAppThemed ? m_pfnIsAppThemed() : FALSE;
}

HTHEME CThemeHelper::OpenThemeData(HWND hWnd, LPCWSTR pszClassList)
{
    if (!m_pfnOpenThemeData)
    {
        return nullptr;
    }
    WCHAR szWanted[MAX_PATH] = {};
    if (pszClassList && *pszClassList)
    {
        wcsncpy_s(szWanted, MAX_PATH, pszClassList, MAX_PATH - 1);
    }
    else if (hWnd)
    {
        GetClassNameW(hWnd, szWanted, MAX_PATH);
    }
    if (hWnd == m_hWndTheme && IsThemeWindowAlive() &&
        _wcsnicmp(m_szClassList, szWanted, wcslen(szWanted)) == 0)
    {
        return m_hTheme;
    }
    CloseThemeData(FALSE);
    m_hTheme = m_pfnOpenThemeData(hWnd, szWanted);
    ClearCache();
    if (m_hTheme)
    {
        wcscpy_s(m_szClassList, MAX_PATH, szWanted);
        m_hWndTheme = hWnd;
    }
    return m_hTheme;
}

HRESULT CThemeHelper::CloseThemeData(BOOL bKeepOpen)
{
    if (!m_hTheme || bKeepOpen)
    {
        return 0;
    }
    HRESULT hr = 0;
    if (m_pfnCloseThemeData && IsThemeWindowAlive())
    {
        // A fault inside the library must not reach the control that is painting. Only a C++ exception
        // can be caught here; there is no structured exception to catch a memory fault with.
        try
        {
            hr = m_pfnCloseThemeData(m_hTheme);
        }
        catch (...)
        {
            hr = S_FALSE;
        }
    }
    m_hTheme = nullptr;
    ClearCache();
    return hr;
}

HRESULT CThemeHelper::DrawThemeBackground(HDC hDC, int iPartId, int iStateId, const RECT* pRect,
                                          const RECT* pClipRect)
{
    if (!m_pfnDrawThemeBackground)
    {
        return S_FALSE;
    }
    return m_pfnDrawThemeBackground(m_hTheme, hDC, iPartId, iStateId, pRect, pClipRect);
}

BOOL CThemeHelper::IsThemeWindowAlive() const
{
    // A theme opened for no window (an application without a main window) has nothing that can go away;
    // without this it would never be found in the cache, and each paint would leave one handle behind.
    return !m_hWndTheme || ::IsWindow(m_hWndTheme);
}

void CThemeHelper::ClearCache()
{
    m_szClassList[0] = 0;
    m_hWndTheme = nullptr;
}
