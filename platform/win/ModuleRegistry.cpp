#include "platform/win/ModuleRegistry.h"

#include "platform/win/Resource.h"
#include "platform/win/WinText.h"

#include <algorithm>
#include <cstdint>

namespace orvelle::win
{
namespace
{
// A type or name as the caller passed it: a number (also written "#123") or a text.
struct Key
{
    bool bIsId;
    WORD wId;
    std::u16string_view text;
};

Key MakeKey(LPCWSTR psz)
{
    if (IS_INTRESOURCE(psz))
    {
        return {true, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(psz)), {}};
    }
    std::u16string_view text(psz);
    if (text.size() > 1 && text[0] == u'#')
    {
        unsigned value = 0;
        bool bDigits = true;
        for (size_t i = 1; i < text.size() && bDigits; ++i)
        {
            bDigits = text[i] >= u'0' && text[i] <= u'9';
            value = value * 10 + (text[i] - u'0');
            bDigits = bDigits && value <= 0xFFFF;
        }
        if (bDigits)
        {
            return {true, static_cast<WORD>(value), {}};
        }
    }
    return {false, 0, text};
}

bool Matches(const ORVELLE_RESOURCE_KEY& stored, const Key& wanted)
{
    if (wanted.bIsId)
    {
        return stored.pszText == nullptr && stored.wId == wanted.wId;
    }
    return stored.pszText != nullptr && EqualNoCase(stored.pszText, wanted.text);
}
} // namespace

CModuleRegistry& CModuleRegistry::Instance()
{
    // Never destroyed: modules unregister from their own destructors, which may run after this library's.
    static CModuleRegistry* s_pRegistry = new CModuleRegistry;
    return *s_pRegistry;
}

void CModuleRegistry::AddTable(HMODULE hModule, const ORVELLE_RESOURCE_ENTRY* pEntries, UINT nEntries)
{
    std::lock_guard lock(m_mutex);
    m_tables.push_back({hModule, pEntries, nEntries});
}

void CModuleRegistry::RemoveTable(HMODULE hModule, const ORVELLE_RESOURCE_ENTRY* pEntries)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_tables, [&](const Table& t) { return t.hModule == hModule && t.pEntries == pEntries; });
}

size_t CModuleRegistry::BytesFrom(const void* p)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto nAddress = reinterpret_cast<std::uintptr_t>(p);
    for (const Table& table : m_tables)
    {
        for (UINT i = 0; i < table.nEntries; ++i)
        {
            const ORVELLE_RESOURCE_ENTRY& entry = table.pEntries[i];
            const auto nStart = reinterpret_cast<std::uintptr_t>(entry.pbData);
            if (entry.pbData && nAddress >= nStart && nAddress < nStart + entry.cbData)
            {
                return nStart + entry.cbData - nAddress;
            }
        }
    }
    return 0;
}

const ORVELLE_RESOURCE_ENTRY* CModuleRegistry::Find(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType,
                                                    DWORD& dwError)
{
    if (!lpName || !lpType)
    {
        dwError = !lpType ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_NAME_NOT_FOUND;
        return nullptr;
    }
    Key name = MakeKey(lpName);
    Key type = MakeKey(lpType);
    std::lock_guard lock(m_mutex);
    dwError = ERROR_RESOURCE_DATA_NOT_FOUND;
    for (const Table& table : m_tables)
    {
        if (table.hModule != hModule)
        {
            continue;
        }
        if (dwError == ERROR_RESOURCE_DATA_NOT_FOUND)
        {
            dwError = ERROR_RESOURCE_TYPE_NOT_FOUND;
        }
        for (UINT i = 0; i < table.nEntries; ++i)
        {
            const ORVELLE_RESOURCE_ENTRY& entry = table.pEntries[i];
            if (!Matches(entry.type, type))
            {
                continue;
            }
            dwError = ERROR_RESOURCE_NAME_NOT_FOUND;
            if (Matches(entry.name, name))
            {
                dwError = ERROR_SUCCESS;
                return &entry;
            }
        }
    }
    return nullptr;
}

void CModuleRegistry::SetAttachResult(HMODULE hModule, bool bSucceeded)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_failedAttach, hModule);
    if (!bSucceeded)
    {
        m_failedAttach.push_back(hModule);
    }
}

void CModuleRegistry::ForgetAttach(HMODULE hModule)
{
    std::lock_guard lock(m_mutex);
    std::erase(m_failedAttach, hModule);
}

bool CModuleRegistry::AttachSucceeded(HMODULE hModule)
{
    std::lock_guard lock(m_mutex);
    return std::find(m_failedAttach.begin(), m_failedAttach.end(), hModule) == m_failedAttach.end();
}

void CModuleRegistry::AddLoaderReference(HMODULE hModule, void* pDlHandle)
{
    std::lock_guard lock(m_mutex);
    for (LoaderReference& ref : m_loaderReferences)
    {
        if (ref.hModule == hModule)
        {
            ++ref.nCount;
            return;
        }
    }
    m_loaderReferences.push_back({hModule, pDlHandle, 1});
}

void* CModuleRegistry::DropLoaderReference(HMODULE hModule)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_loaderReferences.begin(); it != m_loaderReferences.end(); ++it)
    {
        if (it->hModule == hModule)
        {
            void* pDlHandle = it->pDlHandle;
            if (--it->nCount == 0)
            {
                m_loaderReferences.erase(it);
            }
            return pDlHandle;
        }
    }
    return nullptr;
}

void* CModuleRegistry::LoaderHandle(HMODULE hModule)
{
    std::lock_guard lock(m_mutex);
    for (const LoaderReference& ref : m_loaderReferences)
    {
        if (ref.hModule == hModule)
        {
            return ref.pDlHandle;
        }
    }
    return nullptr;
}
} // namespace orvelle::win
