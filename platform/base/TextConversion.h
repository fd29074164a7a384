// Conversions between the program's text (UTF-16 code units) and byte encodings: UTF-8, UTF-16LE bytes
// and Windows-1252, the ANSI code page of the files the module reads. None of them throws on bad input:
// every malformed sequence becomes U+FFFD (or '?' towards Windows-1252), so any bytes convert.
// A byte order mark is ordinary data here (EF BB BF gives U+FEFF); callers that sniff encodings strip it.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to UTF-16. Each maximal ill-formed subsequence (a stray continuation byte, a truncated sequence,
// an overlong form, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD (EF BF BD).
std::string Utf16ToUtf8(std::u16string_view text);

// TRUE when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// UTF-8 to UTF-16 for text that must be well-formed UTF-8, into a caller's buffer of nBytes code units:
// the number of code units written, or -1 at the first ill-formed sequence (which tells that the text is
// in another encoding). Runs of ASCII, the common case, are widened sixteen bytes at a time.
std::ptrdiff_t Utf8ToUtf16Strict(const BYTE* pBytes, std::size_t nBytes, WCHAR* pOut);

// Windows-1252 to UTF-16: one code unit per byte. The five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) become U+0081 and so on, as the system's own conversion does.
std::u16string Windows1252ToUtf16(std::string_view bytes);
// The same into a caller's buffer of nBytes code units.
void Windows1252ToUtf16(const BYTE* pBytes, std::size_t nBytes, WCHAR* pOut);

// UTF-16 to Windows-1252: one byte per character; a character the code page lacks becomes '?', a
// surrogate pair (one character) one '?'.
std::string Utf16ToWindows1252(std::u16string_view text);

// UTF-16LE bytes (as in a file that begins FF FE) to code units; an odd last byte becomes U+FFFD.
// The units are taken as they are: unpaired surrogates stay, as in any CString.
std::u16string Utf16LeBytesToUtf16(std::string_view bytes);
// nUnits code units from 2 * nUnits bytes into a caller's buffer.
void Utf16LeBytesToUtf16(const BYTE* pBytes, std::size_t nUnits, WCHAR* pOut);
