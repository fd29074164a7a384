// Logical fonts made real with Qt: Windows face names mapped to installed families, sizes as Windows reads
// lfHeight, and the text metrics computed from the font's own tables the way Windows defines them.
#pragma once

#include "platform/gdi/GdiObjectsQt.h"

#include <memory>

namespace orvelle::gdi
{
// The family, the size in pixels and the metrics of a logical font at the screen's DPI. Needs (and if need be
// creates) the application object.
std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONTW& lf);
// The same for a Qt font as it stands (its family is not mapped again).
std::shared_ptr<const RealizedFont> RealizeQFont(const QFont& font);
// A logical font that describes a Qt font.
LOGFONTW LogFontOfQFont(const QFont& font);
// The screen's logical DPI (vertical), 96 without a screen; it never creates the application object.
int ScreenLogicalDpi();
int ScreenLogicalDpiX();
} // namespace orvelle::gdi
