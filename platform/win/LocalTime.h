// The local date and time, with a fixed time for tests.
#pragma once

#include "platform/win/WinTypes.h"

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 is Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

ORVELLE_EXPORT void GetLocalTime(LPSYSTEMTIME lpSystemTime);

// From now on GetLocalTime returns this time (its day of the week is worked out from the date); nullptr
// returns to the clock.
ORVELLE_EXPORT void OrvelleSetLocalTimeForTesting(const SYSTEMTIME* pTime);
