// Integer scaling as the Windows API does it, for units that convert by a ratio (points, dialog units, DPI).
#pragma once

#include "platform/win/WinTypes.h"

// nNumber * nNumerator / nDenominator with a 64-bit intermediate, rounded to the nearest integer and halves
// away from zero; -1 when nDenominator is 0 or the result does not fit in an int.
ORVELLE_EXPORT int MulDiv(int nNumber, int nNumerator, int nDenominator);
