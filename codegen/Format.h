// Formatting helpers that the generators and the property pages share: numbers, font sizes and colours
// as CSS writes them, and one field of an event text. Each CString form has a sink form that the
// generators use to write without building intermediate strings.
#pragma once

#include "codegen/TextSink.h"
#include "platform/base/String.h"
#include "platform/win/WinTypes.h"

#include <string_view>

// The number as decimal text ("%d").
CString IntToStr(int n);

// A font size in points as the CSS pixel count of the font-size table ("8" up to 6 points, "9.3" for 7,
// then the sizes at 4/3 pixel per point; "12" above 160).
CString PointsToPixels(int nPoints);
std::u16string_view PointsToPixelsText(int nPoints);

// "#RRGGBB" with upper-case digits, red (the low byte of the colour value) first.
CString ColorToHex(COLORREF cr);
void AppendColorHex(CTextSink& out, COLORREF cr);

// "rgba(r,g,b,a)" with the opacity 0 to 255 as a fraction with two decimals (128 gives "0.50").
CString ColorToRgba(COLORREF cr, int nOpacity);
void AppendColorRgba(CTextSink& out, COLORREF cr, int nOpacity);

// Field nIndex (from 0) of the text split at every chSeparator; empty when the text has fewer than
// nIndex separators. Nothing is trimmed and quotation marks have no meaning.
CString GetRecordField(const CString& strText, int nIndex, WCHAR chSeparator);
std::u16string_view RecordField(std::u16string_view text, int nIndex, WCHAR chSeparator);
