// A visual-styles library that draws nothing and counts what it is asked.
#include "tests/controls/standin/StandInUxTheme.h"

#include <stdexcept>

namespace
{
// A single state for the loaded library. Tests write to it as well, to clear the counts and to set
// bFaultOnClose.
STANDIN_THEME_STATE s_state{};
// Raised before each use, so the first handle is 0x101 and no two opens share one; that tells a
// cached handle from a new one.
UINT_PTR s_nNextHandle = 0x100;
} // namespace

extern "C"
{
    ORVELLE_EXPORT STANDIN_THEME_STATE* OrvelleStandInTheme()
    {
        return &s_state;
    }

    HTHEME WINAPI OpenThemeData(HWND hwnd, LPCWSTR pszClassList)
    {
        ++s_state.nOpen;
        s_state.hLastWindow = hwnd;
        int i = 0;
        // Stops after 259 characters to leave room for the zero in an array of 260; a null list is
        // recorded as an empty text.
        for (; pszClassList && pszClassList[i] && i < 259; ++i)
        {
            s_state.szLastClassList[i] = pszClassList[i];
        }
        s_state.szLastClassList[i] = 0;
        return reinterpret_cast<HTHEME>(++s_nNextHandle);
    }

    BOOL WINAPI IsAppThemed()
    {
        return TRUE;
    }

    BOOL WINAPI IsThemeActive()
    {
        return TRUE;
    }

#ifndef STANDIN_PARTIAL
    // This function and DrawThemeBackground are left out when STANDIN_PARTIAL is defined, so a
    // lookup by name does not find them.
    HRESULT WINAPI CloseThemeData(HTHEME hTheme)
    {
        // Throws before counting, so nClose and hLastClosed tell only of closes that were carried
        // out.
        if (s_state.bFaultOnClose)
        {
            throw std::runtime_error("the theme's data is damaged");
        }
        ++s_state.nClose;
        s_state.hLastClosed = hTheme;
        return S_OK;
    }

    HRESULT WINAPI DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*)
    {
        ++s_state.nDraw;
        return S_OK;
    }
#endif
}
