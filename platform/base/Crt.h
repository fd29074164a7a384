// The few C-runtime routines of the Windows world that the module calls, on WCHAR (char16_t) text.
// The wcs* names are overloads for WCHAR beside the C library's wchar_t ones. A null string pointer counts
// as an empty string everywhere here.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <string_view>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Decimal text to a number: leading blanks (space, tab, CR, LF, VT, FF) skipped, an optional sign, then
// decimal digits up to the first other character; no digits give 0. A value beyond the type's range
// gives its maximum or minimum (as the Windows runtime does), never undefined behaviour.
int _wtoi(LPCWSTR psz);
LONG _wtol(LPCWSTR psz);
LONGLONG _wtoi64(LPCWSTR psz);

// Splits a path into drive, folder, file name and extension; any output may be null. '\' and '/' both
// separate folders. There are no drive letters on this platform, so the drive is always empty and a
// leading "C:" stays in the folder. The folder keeps its trailing separator; the extension starts at
// the last '.' of the file name and keeps it. Each part is cut to fit a buffer of the _MAX_* size.
void _wsplitpath(LPCWSTR path, LPWSTR drive, LPWSTR dir, LPWSTR fname, LPWSTR ext);
// The same with explicit buffer sizes; returns 0, or ERANGE (and empty outputs) when a part does not fit.
int _wsplitpath_s(LPCWSTR path, LPWSTR drive, std::size_t driveSize, LPWSTR dir, std::size_t dirSize,
                  LPWSTR fname, std::size_t fnameSize, LPWSTR ext, std::size_t extSize);

std::size_t wcslen(LPCWSTR psz);
std::size_t wcsnlen(LPCWSTR psz, std::size_t nMax);
int wcscmp(LPCWSTR a, LPCWSTR b);
int wcsncmp(LPCWSTR a, LPCWSTR b, std::size_t n);
int _wcsicmp(LPCWSTR a, LPCWSTR b);
int _wcsnicmp(LPCWSTR a, LPCWSTR b, std::size_t n);
LPCWSTR wcschr(LPCWSTR psz, WCHAR ch);
LPWSTR wcschr(LPWSTR psz, WCHAR ch);
LPCWSTR wcsrchr(LPCWSTR psz, WCHAR ch);
LPWSTR wcsrchr(LPWSTR psz, WCHAR ch);
LPCWSTR wcsstr(LPCWSTR psz, LPCWSTR pszSub);
LPWSTR wcsstr(LPWSTR psz, LPCWSTR pszSub);
// Safe copies: return 0, or EINVAL/ERANGE with an empty destination when the text does not fit.
int wcscpy_s(LPWSTR dest, std::size_t destSize, LPCWSTR src);
int wcsncpy_s(LPWSTR dest, std::size_t destSize, LPCWSTR src, std::size_t count);
int wcscat_s(LPWSTR dest, std::size_t destSize, LPCWSTR src);

// Case mapping of one code unit, independent of any locale. Covered: ASCII, Latin-1, Latin Extended-A,
// the paired letters of Latin Extended-B and Latin Extended Additional, Greek and Coptic, Cyrillic with
// its supplement, Armenian, Georgian capitals, and the full-width Latin letters. Letters without a
// one-unit counterpart (such as U+00DF) map to themselves.
WCHAR AfxCharLower(WCHAR ch);
WCHAR AfxCharUpper(WCHAR ch);
// The form two letters share when they are equal ignoring case (lower of upper), as CompareNoCase uses.
WCHAR AfxCharFold(WCHAR ch);
// White space as Trim sees it: the C blanks 09-0D and 20, and the Unicode spaces (85, A0, 1680,
// 2000-200A, 2028, 2029, 202F, 205F, 3000).
BOOL AfxIsSpace(WCHAR ch);
// The text without that white space at its two ends, as a view into the same characters.
std::u16string_view AfxTrimSpace(std::u16string_view text);
