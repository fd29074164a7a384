// The host's design view as a picture: the page is white with a grid of light grey dots every 8 pixels
// (#C0C0C0, the grid objects snap to), and each calendar paints its placeholder over it with the module's
// Draw, as it does in a designer's window. Drawing needs no display.
#pragma once

#include "host/module/CalendarObject.h"
#include "platform/win/WinTypes.h"

// The grid's spacing and colour, for the tests and for anyone drawing the same view.
inline constexpr int kDesignGridStep = 8;
inline constexpr COLORREF kDesignGridColour = 0x00C0C0C0;
inline constexpr COLORREF kDesignPageColour = 0x00FFFFFF;

// A 32-bit bitmap of nWidth × nHeight pixels holding the design view with the calendar's placeholder
// painted into the whole bitmap. The caller deletes it with DeleteObject. Throws CHostError when the
// bitmap or its device context cannot be made.
HBITMAP PaintDesignView(const CCalendarObject& calendar, int nWidth, int nHeight);
