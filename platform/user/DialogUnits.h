// Dialog units to pixels, as Windows computes them from a dialog's font.
//
// The base units of a font are the average width of the 52 letters "A".."Z" "a".."z" (the width of that
// string in pixels, divided by 26, plus one, halved) and the font's height (tmHeight). One horizontal dialog
// unit is a quarter of the horizontal base unit and one vertical unit an eighth of the vertical one:
// pixels = MulDiv(x, baseX, 4), MulDiv(y, baseY, 8).
//
// A template font is named by its face and size in points; the size becomes pixels at the screen's DPI
// (MulDiv(points, dpi, 72), as a LOGFONT's height). The Windows dialog faces "MS Shell Dlg", "MS Shell Dlg
// 2", "MS Sans Serif", "Microsoft Sans Serif" and "Tahoma" stand for an installed family of the same metrics
// (Liberation Sans, or Arimo or Arial when that is what is installed); other faces go to the font matcher as
// they are. Dialogs without a font of their own use the system font, a bold face of 10 points.
//
// Measuring needs the fonts of the running application (QGuiApplication or QApplication); without one the
// font functions fail, and GetDialogBaseUnits answers with the classic values of Windows (8 by 16 at 96 DPI).
#pragma once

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
};

// The screen's logical DPI: that of the primary screen of the running application, else 96.
ORVELLE_EXPORT int DialogScreenDpi();

// FALSE when there are no fonts to measure (no application) or the size is not positive.
ORVELLE_EXPORT bool BaseUnitsOfFont(const DialogFont& font, int nDpi, DialogBaseUnits& out);
// The system font's base units at nDpi; the classic 8 by 16 scaled to nDpi when there are no fonts.
ORVELLE_EXPORT DialogBaseUnits SystemBaseUnits(int nDpi);

// Replaces the rectangle's dialog units by pixels of the given base units.
ORVELLE_EXPORT void DialogUnitsToPixels(const DialogBaseUnits& units, RECT& rect);
} // namespace orvelle::user

// The system font's base units at the screen's DPI: horizontal in the low word, vertical in the high word.
ORVELLE_EXPORT LONG GetDialogBaseUnits();
