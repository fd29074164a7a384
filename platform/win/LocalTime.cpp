#include "platform/win/LocalTime.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace
{
std::mutex s_mutex;
std::optional<SYSTEMTIME> s_fixedTime;

WORD DayOfWeek(int nYear, int nMonth, int nDay)
{
    // Sakamoto's method for the Gregorian calendar.
    static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (nMonth < 1 || nMonth > 12)
    {
        return 0;
    }
    if (nMonth < 3)
    {
        --nYear;
    }
    return static_cast<WORD>((nYear + nYear / 4 - nYear / 100 + nYear / 400 + kOffsets[nMonth - 1] + nDay) %
                             7);
}
} // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    if (!lpSystemTime)
    {
        return;
    }
    {
        std::lock_guard lock(s_mutex);
        if (s_fixedTime)
        {
            *lpSystemTime = *s_fixedTime;
            return;
        }
    }
    struct timespec now
    {
    };
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local
    {
    };
    localtime_r(&now.tv_sec, &local);
    lpSystemTime->wYear = static_cast<WORD>(local.tm_year + 1900);
    lpSystemTime->wMonth = static_cast<WORD>(local.tm_mon + 1);
    lpSystemTime->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    lpSystemTime->wDay = static_cast<WORD>(local.tm_mday);
    lpSystemTime->wHour = static_cast<WORD>(local.tm_hour);
    lpSystemTime->wMinute = static_cast<WORD>(local.tm_min);
    lpSystemTime->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    lpSystemTime->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

void OrvelleSetLocalTimeForTesting(const SYSTEMTIME* pTime)
{
    std::lock_guard lock(s_mutex);
    if (!pTime)
    {
        s_fixedTime.reset();
        return;
    }
    SYSTEMTIME fixed = *pTime;
    fixed.wDayOfWeek = DayOfWeek(fixed.wYear, fixed.wMonth, fixed.wDay);
    s_fixedTime = fixed;
}
