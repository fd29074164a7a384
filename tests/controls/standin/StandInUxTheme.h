// What the stand-ins of the visual-styles library were asked, read by the tests through the exported
// OrvelleStandInTheme.
#pragma once

#include "platform/uxtheme/UxTheme.h"

struct STANDIN_THEME_STATE
{
    int nOpen;
    int nClose;
    int nDraw;
    HWND hLastWindow;
    WCHAR szLastClassList[260];
    HTHEME hLastClosed;
    // CloseThemeData throws instead of closing, as a library that faults would.
    BOOL bFaultOnClose;
};

typedef STANDIN_THEME_STATE* (*PFN_OrvelleStandInTheme)();
