#include "platform/win/Resource.h"

#include "platform/win/Module.h"
#include "platform/win/ModuleRegistry.h"

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    DWORD dwError = ERROR_SUCCESS;
    const ORVELLE_RESOURCE_ENTRY* pEntry = orvelle::win::CModuleRegistry::Instance().Find(
        hModule ? hModule : GetModuleHandleW(nullptr), lpName, lpType, dwError);
    if (!pEntry)
    {
        SetLastError(dwError);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ORVELLE_RESOURCE_ENTRY*>(pEntry));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo)
{
    if (!hResInfo)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    static const BYTE s_empty = 0;
    const auto* pEntry = reinterpret_cast<const ORVELLE_RESOURCE_ENTRY*>(hResInfo);
    return const_cast<BYTE*>(pEntry->pbData ? pEntry->pbData : &s_empty);
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo)
{
    if (!hResInfo)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return reinterpret_cast<const ORVELLE_RESOURCE_ENTRY*>(hResInfo)->cbData;
}

BOOL FreeResource(HGLOBAL)
{
    // Resource data is never copied, so there is nothing to free; Windows answers FALSE here too.
    return FALSE;
}
