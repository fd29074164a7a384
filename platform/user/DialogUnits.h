// Dialog units to pixels, as Windows computes them from a dialog's font.
//
// The base units of a font are the average width of the 52 letters "A".."Z" "a".."z" (the width of that
// string in pixels, divided by 26, plus one, halved) and the font's height (tmHeight), both measured by GDI.
// One horizontal dialog unit is a quarter of the horizontal base unit and one vertical unit an eighth of the
// vertical one: pixels = MulDiv(x, baseX, 4), MulDiv(y, baseY, 8).
//
// A template font is named by its face and size in points. The size becomes a LOGFONT height at the DPI
// (-MulDiv(points, dpi, 72)), and GDI maps the face: "MS Shell Dlg", "MS Sans Serif" and the other Windows
// faces stand for an installed family of the same metrics (Liberation Sans). The dialog faces among them are
// drawn condensed, as far as keeps that family's base units, so that labels sized for the narrower Windows
// faces fit. Dialogs without a font of their own use the system font (SYSTEM_FONT). GDI starts the
// application object for its fonts when there is none yet, so this works in any process.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

#include <string>

namespace orvelle::user
{
// Pixels per four horizontal and per eight vertical dialog units.
struct DialogBaseUnits
{
    int cx = 0;
    int cy = 0;

    bool operator==(const DialogBaseUnits&) const = default;
};

// A dialog's font as its template gives it.
struct DialogFont
{
    std::u16string strFace;
    int nPointSize = 8;
    int nWeight = 0; // 0: normal (FW_DONTCARE)
    bool bItalic = false;
    BYTE nCharSet = DEFAULT_CHARSET;
};

// The screen's logical DPI, as GetDeviceCaps(LOGPIXELSY) gives it.
ORVELLE_EXPORT int DialogScreenDpi();

// The font at nDpi, for WM_SETFONT; the caller deletes it. nullptr for a size that is not positive.
ORVELLE_EXPORT HFONT CreateDialogFont(const DialogFont& font, int nDpi);
// FALSE when hFont is not a font.
ORVELLE_EXPORT bool BaseUnitsOfFont(HFONT hFont, DialogBaseUnits& out);
ORVELLE_EXPORT bool BaseUnitsOfFont(const DialogFont& font, int nDpi, DialogBaseUnits& out);
// The system font's base units.
ORVELLE_EXPORT DialogBaseUnits SystemBaseUnits();

// Replaces the rectangle's dialog units by pixels of the given base units.
ORVELLE_EXPORT void DialogUnitsToPixels(const DialogBaseUnits& units, RECT& rect);
} // namespace orvelle::user

// The system font's base units: horizontal in the low word, vertical in the high word.
ORVELLE_EXPORT LONG GetDialogBaseUnits();
