// The stock objects and the system colour brushes: made once, on first use, never deleted. Internal.
#pragma once

#include "platform/gdi/GdiTypes.h"

namespace orvelle::gdi
{
// The stock object of that number (GetStockObject's numbers); nullptr for a number Windows does not define.
HGDIOBJ StockObject(int nIndex);
// The 1x1 bitmap a memory device context starts with.
HGDIOBJ DefaultBitmap();
// The brush of a system colour (COLOR_* index); nullptr for an index Windows does not define.
HBRUSH SystemColorBrush(int nIndex);
// The logical fonts of the stock fonts and of the system's message font, at the screen's DPI.
LOGFONTW DefaultGuiLogFont();
LOGFONTW MessageLogFont();
} // namespace orvelle::gdi
