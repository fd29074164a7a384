#include "platform/win/WinString.h"

#include "platform/base/Crt.h"

LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength)
{
    if (!lpString1 || iMaxLength <= 0)
    {
        return lpString1;
    }
    LPWSTR pDest = lpString1;
    if (lpString2)
    {
        for (; iMaxLength > 1 && *lpString2; --iMaxLength)
        {
            *pDest++ = *lpString2++;
        }
    }
    *pDest = 0;
    return lpString1;
}

int lstrlenW(LPCWSTR lpString)
{
    return static_cast<int>(wcslen(lpString));
}
