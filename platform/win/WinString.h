// Wide-string helpers of the Windows API.
#pragma once

#include "platform/win/WinTypes.h"

// Copies at most iMaxLength - 1 characters and then a terminating zero when iMaxLength is at least 1; a
// length of 0 copies nothing. Returns lpString1.
ORVELLE_EXPORT LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
// The length in characters; 0 for a null pointer.
ORVELLE_EXPORT int lstrlenW(LPCWSTR lpString);
