#include "platform/win/WinString.h"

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
    int nLength = 0;
    if (lpString)
    {
        while (lpString[nLength])
        {
            ++nLength;
        }
    }
    return nLength;
}
