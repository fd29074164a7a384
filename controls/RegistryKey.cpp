/*
 * Wraps one registry key handle and reads and writes text values through it. Create or Open gives
 * the object its key and the destructor closes it, so the object is the handle's single owner.
 * Results are the system's own error codes, with ERROR_INVALID_DATA for a value that is not text.
 * Both QueryValue forms end the text by TextLength, not by trusting the stored size.
 */
#include "controls/RegistryKey.h"

#include <vector>

namespace
{
bool IsText(DWORD dwType)
{
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ;
}

// The units of a text value up to its first zero: a value written without its terminating zero still reads.
int TextLength(const WCHAR* pch, DWORD cbData)
{
    const int nMax = static_cast<int>(cbData / sizeof(WCHAR));
    int nLength = 0;
    while (nLength < nMax && pch[nLength] != 0)
    {
        ++nLength;
    }
    return nLength;
}
} // namespace

CRegistryKey::CRegistryKey() : m_hKey(nullptr) {}

CRegistryKey::~CRegistryKey()
{
    Close();
}

LONG CRegistryKey::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired)
{
    // The previous key is closed first, so after a failure the object holds no key at all, not the
    // old one.
    Close();
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    const LONG nResult = ::RegCreateKeyExW(hKeyParent, lpszKeyName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           samDesired, nullptr, &hKey, &dwDisposition);
    if (nResult == ERROR_SUCCESS)
    {
        m_hKey = hKey;
    }
    return nResult;
}

LONG CRegistryKey::Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired)
{
    Close();
    HKEY hKey = nullptr;
    const LONG nResult = ::RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &hKey);
    if (nResult == ERROR_SUCCESS)
    {
        m_hKey = hKey;
    }
    return nResult;
}

void CRegistryKey::Close()
{
    if (m_hKey)
    {
        ::RegCloseKey(m_hKey);
        // Cleared so that the destructor or a second Close does not close the handle again.
        m_hKey = nullptr;
    }
}

LONG CRegistryKey::QueryValue(LPCWSTR lpszValueName, LPWSTR lpszValue, DWORD nChars) const
{
    if (!lpszValue || nChars == 0)
    {
        return ERROR_INVALID_PARAMETER;
    }
    lpszValue[0] = 0;
    DWORD dwType = REG_NONE;
    // The registry counts bytes, while nChars counts UTF-16 units.
    DWORD cbData = nChars * sizeof(WCHAR);
    LONG nResult = ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &dwType,
                                      reinterpret_cast<LPBYTE>(lpszValue), &cbData);
    if (nResult == ERROR_SUCCESS && !IsText(dwType))
    {
        nResult = ERROR_INVALID_DATA;
    }
    if (nResult != ERROR_SUCCESS)
    {
        // A failed or rejected read may have left data in the buffer; the caller gets an empty
        // string.
        lpszValue[0] = 0;
        return nResult;
    }
    const int nLength = TextLength(lpszValue, cbData);
    // With nChars 4, "abc" fits and gets its zero at index 3. "abcd" stored without a zero fills
    // all four units and is refused, not cut short.
    if (static_cast<DWORD>(nLength) >= nChars)
    {
        // Full to the last unit with no room for the zero.
        lpszValue[0] = 0;
        return ERROR_MORE_DATA;
    }
    lpszValue[nLength] = 0;
    return ERROR_SUCCESS;
}

LONG CRegistryKey::QueryValue(LPCWSTR lpszValueName, CString& strValue) const
{
    strValue.Empty();
    // The value may grow between asking its size and reading it: ask again then.
    for (;;)
    {
        DWORD dwType = REG_NONE;
        DWORD cbData = 0;
        // With no data buffer the call reports just the type and the size in bytes.
        LONG nResult = ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &dwType, nullptr, &cbData);
        if (nResult != ERROR_SUCCESS)
        {
            return nResult;
        }
        if (!IsText(dwType))
        {
            return ERROR_INVALID_DATA;
        }
        // The extra unit keeps the buffer from being empty for a value of zero bytes; it is not
        // offered to the second read.
        std::vector<WCHAR> buffer(cbData / sizeof(WCHAR) + 1, 0);
        cbData = static_cast<DWORD>((buffer.size() - 1) * sizeof(WCHAR));
        nResult = ::RegQueryValueExW(m_hKey, lpszValueName, nullptr, &dwType,
                                     reinterpret_cast<LPBYTE>(buffer.data()), &cbData);
        if (nResult == ERROR_MORE_DATA)
        {
            continue;
        }
        if (nResult != ERROR_SUCCESS)
        {
            return nResult;
        }
        // Tested again, because the value may have been replaced by one of another type between
        // the two calls.
        if (!IsText(dwType))
        {
            return ERROR_INVALID_DATA;
        }
        strValue = CString(buffer.data(), TextLength(buffer.data(), cbData));
        return ERROR_SUCCESS;
    }
}

LONG CRegistryKey::SetValue(LPCWSTR lpszValueName, LPCWSTR lpszValue)
{
    const CString strValue(lpszValue);
    // The size is in bytes and includes the terminating zero, as REG_SZ requires: "abc" takes 8.
    const DWORD cbData = static_cast<DWORD>((strValue.GetLength() + 1) * sizeof(WCHAR));
    return ::RegSetValueExW(m_hKey, lpszValueName, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(strValue.GetString()), cbData);
}
