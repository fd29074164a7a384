#include "platform/win/Registry.h"

#include "platform/win/RegistryStore.h"

#include <algorithm>
#include <mutex>
#include <set>

using orvelle::win::CRegistryStore;

namespace
{
struct OpenKey
{
    std::u16string strPath;
};

std::mutex s_mutex;
std::set<const OpenKey*>* s_pOpenKeys = new std::set<const OpenKey*>;

enum class Root
{
    CurrentUser,
    Other,
    Invalid
};

// The path below HKEY_CURRENT_USER that a handle names.
Root KeyPath(HKEY hKey, std::u16string& strPath)
{
    const auto nValue = reinterpret_cast<ULONG_PTR>(hKey);
    if (hKey == HKEY_CURRENT_USER)
    {
        strPath.clear();
        return Root::CurrentUser;
    }
    if (nValue >= 0x80000000 && nValue <= 0x80000006)
    {
        return Root::Other;
    }
    std::lock_guard lock(s_mutex);
    const auto* pKey = reinterpret_cast<const OpenKey*>(hKey);
    if (!s_pOpenKeys->count(pKey))
    {
        return Root::Invalid;
    }
    strPath = pKey->strPath;
    return Root::CurrentUser;
}

LONG SubKeyPath(HKEY hKey, LPCWSTR lpSubKey, std::u16string& strPath, Root& root)
{
    std::u16string strBase;
    root = KeyPath(hKey, strBase);
    if (root == Root::Invalid)
    {
        return ERROR_INVALID_HANDLE;
    }
    std::u16string strSub;
    if (!CRegistryStore::NormalizeKeyPath(lpSubKey ? lpSubKey : u"", strSub))
    {
        return ERROR_INVALID_PARAMETER;
    }
    strPath = strBase.empty() ? strSub : strSub.empty() ? strBase : strBase + u'\\' + strSub;
    return ERROR_SUCCESS;
}

HKEY NewHandle(const std::u16string& strPath)
{
    auto* pKey = new OpenKey{strPath};
    std::lock_guard lock(s_mutex);
    s_pOpenKeys->insert(pKey);
    return reinterpret_cast<HKEY>(pKey);
}

std::u16string ValueName(LPCWSTR lpValueName)
{
    return lpValueName ? std::u16string(lpValueName) : std::u16string();
}
// Opens a key below a handle, creating it (and the keys on the way) when asked.
LONG OpenSubKey(HKEY hKey, LPCWSTR lpSubKey, bool bCreate, PHKEY phkResult, bool& bCreated)
{
    if (!phkResult)
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string strPath;
    Root root;
    LONG nResult = SubKeyPath(hKey, lpSubKey, strPath, root);
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    if (root != Root::CurrentUser)
    {
        return bCreate ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    nResult = bCreate ? CRegistryStore::Instance().CreateKey(strPath, bCreated)
                      : CRegistryStore::Instance().OpenKey(strPath);
    if (nResult == ERROR_SUCCESS)
    {
        *phkResult = NewHandle(strPath);
    }
    return nResult;
}
} // namespace

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                        PHKEY phkResult, LPDWORD lpdwDisposition)
{
    bool bCreated = false;
    LONG nResult = OpenSubKey(hKey, lpSubKey, true, phkResult, bCreated);
    if (nResult == ERROR_SUCCESS && lpdwDisposition)
    {
        *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return nResult;
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    bool bCreated = false;
    return OpenSubKey(hKey, lpSubKey, false, phkResult, bCreated);
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData)
{
    if (lpData && !lpcbData)
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string strPath;
    Root root = KeyPath(hKey, strPath);
    if (root != Root::CurrentUser)
    {
        return root == Root::Invalid ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND;
    }
    DWORD dwType = REG_NONE;
    std::vector<BYTE> data;
    LONG nResult = CRegistryStore::Instance().QueryValue(strPath, ValueName(lpValueName), dwType, data);
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    if (lpType)
    {
        *lpType = dwType;
    }
    if (lpcbData)
    {
        DWORD cbAvailable = *lpcbData;
        *lpcbData = static_cast<DWORD>(data.size());
        if (lpData)
        {
            if (cbAvailable < data.size())
            {
                return ERROR_MORE_DATA;
            }
            std::copy(data.begin(), data.end(), lpData);
        }
    }
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData != 0)
    {
        return ERROR_INVALID_PARAMETER;
    }
    std::u16string strPath;
    Root root = KeyPath(hKey, strPath);
    if (root != Root::CurrentUser)
    {
        return root == Root::Invalid ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED;
    }
    std::vector<BYTE> data(lpData, lpData + cbData);
    return CRegistryStore::Instance().SetValue(strPath, ValueName(lpValueName), dwType, data);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    std::u16string strPath;
    Root root = KeyPath(hKey, strPath);
    if (root != Root::CurrentUser)
    {
        return root == Root::Invalid ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND;
    }
    return CRegistryStore::Instance().DeleteValue(strPath, ValueName(lpValueName));
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    std::u16string strPath;
    Root root;
    LONG nResult = SubKeyPath(hKey, lpSubKey, strPath, root);
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    if (root != Root::CurrentUser || strPath.empty())
    {
        return root == Root::CurrentUser ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
    }
    return CRegistryStore::Instance().DeleteKey(strPath);
}

LSTATUS RegCloseKey(HKEY hKey)
{
    const auto nValue = reinterpret_cast<ULONG_PTR>(hKey);
    if (nValue >= 0x80000000 && nValue <= 0x80000006)
    {
        return ERROR_SUCCESS;
    }
    auto* pKey = reinterpret_cast<OpenKey*>(hKey);
    {
        std::lock_guard lock(s_mutex);
        if (!s_pOpenKeys->erase(pKey))
        {
            return ERROR_INVALID_HANDLE;
        }
    }
    delete pKey;
    return ERROR_SUCCESS;
}
