// The rules for text that users give the host, the same for every option, argument and value: whole numbers,
// comparisons that ignore case, and texts that a generated page can carry.
#pragma once

#include "platform/base/String.h"

#include <string>
#include <string_view>

// A whole number from nMin to nMax, written in decimal: an optional minus sign and digits, nothing else (no
// blanks, no plus sign). FALSE leaves nValue alone.
bool ParseWholeNumber(std::string_view strText, long long nMin, long long nMax, int& nValue);

// ASCII lower case, for comparisons that ignore case.
std::string AsciiLower(std::string_view str);

// Throws CHostError (naming pszWhat) unless the UTF-8 text is valid and free of control characters.
CString CheckedText(std::string_view strText, const char* pszWhat);
