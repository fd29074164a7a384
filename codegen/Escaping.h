// One escaping function per output context. Each appends a value to the sink as the inside of a quoted
// literal of its context (the caller writes the quotes). A value without characters special to the
// context comes out unchanged.
#pragma once

#include "codegen/TextSink.h"

#include <string_view>

// JavaScript, between apostrophes: backslash, apostrophe, CR, LF, U+2028, U+2029 and the other control
// characters but tab, and "<" as \x3C, so that the text can close neither a script element nor open
// a PHP block in a page that PHP serves.
void AppendJsString(CTextSink& out, std::u16string_view value);

// PHP, between apostrophes: backslash and apostrophe.
void AppendPhpSingleQuoted(CTextSink& out, std::u16string_view value);

// PHP, between double quotes: backslash, double quote and "$", which would start an interpolation.
void AppendPhpDoubleQuoted(CTextSink& out, std::u16string_view value);

// CSS, between apostrophes: backslash, apostrophe, control characters and "<" (so that the rules cannot
// close a style element), as CSS escapes.
void AppendCssString(CTextSink& out, std::u16string_view value);

// A MySQL identifier between backquotes: each backquote doubled.
void AppendSqlIdentifier(CTextSink& out, std::u16string_view value);
