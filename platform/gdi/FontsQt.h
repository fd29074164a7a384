// Logical fonts made real with Qt: Windows face names mapped to installed families, sizes as Windows reads
// lfHeight, and the text metrics computed from the font's own tables the way Windows defines them.
#pragma once

#include "platform/gdi/GdiObjectsQt.h"

#include <memory>

namespace orvelle::gdi
{
// What a face's tables say besides its metrics, for the font list: its design sizes (font units), the
// character sets and Unicode ranges it declares (OS/2 table), and what kind of outlines it has.
struct FaceSignature
{
    int nUnitsPerEm = 0;
    int nCellHeight = 0;   // usWinAscent + usWinDescent
    int nAvgCharWidth = 0; // xAvgCharWidth
    DWORD dwUnicodeRanges[4] = {};
    DWORD dwCodePages[2] = {};
    bool bHasCodePages = false;       // an OS/2 table of version 1 or later
    bool bSymbolCmap = false;         // a Windows symbol (3, 0) character map
    bool bSfnt = false;               // TrueType or OpenType tables (OS/2 and hhea)
    bool bPostScriptOutlines = false; // OpenType with CFF outlines
};

// The family, the size in pixels and the metrics of a logical font at the screen's DPI. Needs (and if need be
// creates) the application object.
std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONTW& lf);
// The same for a Qt font as it stands (its family is not mapped again).
std::shared_ptr<const RealizedFont> RealizeQFont(const QFont& font);
// A logical font that describes a Qt font.
LOGFONTW LogFontOfQFont(const QFont& font);
// Read once with the metrics of the same face (font is a realized font's QFont).
FaceSignature FaceSignatureOf(const QFont& font);
// The width in pixels of the 52 letters "A".."Z" "a".."z" in the font, and the average width Windows takes
// from it for a dialog's base units (GdiGetCharDimensions).
int LettersAdvance(const QFont& font);
int AverageOfLetters(int nLettersAdvance);
// The screen's logical DPI (vertical), 96 without a screen; it never creates the application object.
int ScreenLogicalDpi();
int ScreenLogicalDpiX();
} // namespace orvelle::gdi
