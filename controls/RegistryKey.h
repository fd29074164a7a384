// One open registry key, closed when the object is destroyed or opens another. Texts are REG_SZ values.
#pragma once

#include "platform/win/AfxWin.h"

class CRegistryKey
{
public:
    CRegistryKey();
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Both close the key held before, then create (or open) the sub-key; ERROR_SUCCESS or the registry's
    // error, and then no key is held.
    LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_ALL_ACCESS);
    LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_ALL_ACCESS);
    void Close();
    BOOL IsOpen() const { return m_hKey != nullptr; }

    // A text value into a buffer of nChars characters, terminating zero included. ERROR_MORE_DATA when it
    // does not fit, ERROR_INVALID_DATA when the value is not text; on failure the buffer holds an empty text.
    LONG QueryValue(LPCWSTR lpszValueName, LPWSTR lpszValue, DWORD nChars) const;
    // A text value of any length.
    LONG QueryValue(LPCWSTR lpszValueName, CString& strValue) const;
    // A REG_SZ value: the text and its terminating zero.
    LONG SetValue(LPCWSTR lpszValueName, LPCWSTR lpszValue);

    HKEY m_hKey;
};
