// Process-wide record of modules inside the platform library: their resource tables, the result of their
// entry point's attach call, and the references the loader holds. Internal to the platform layer.
#pragma once

#include "platform/win/ResourceTable.h"

#include <mutex>
#include <vector>

namespace orvelle::win
{
class CModuleRegistry
{
public:
    static CModuleRegistry& Instance();

    void AddTable(HMODULE hModule, const ORVELLE_RESOURCE_ENTRY* pEntries, UINT nEntries);
    void RemoveTable(HMODULE hModule, const ORVELLE_RESOURCE_ENTRY* pEntries);
    // The entry of that type and name, or nullptr with the Windows error code in dwError.
    const ORVELLE_RESOURCE_ENTRY* Find(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType, DWORD& dwError);
    // How many bytes of resource data there are from p to the end of the resource that holds it; 0 when no
    // registered resource holds p (for readers of data handed over as a bare pointer).
    size_t BytesFrom(const void* p);

    void SetAttachResult(HMODULE hModule, bool bSucceeded);
    void ForgetAttach(HMODULE hModule);
    // false when the module's entry point refused the attach; true when it accepted or there is no entry
    // point.
    bool AttachSucceeded(HMODULE hModule);

    // References that LoadLibraryW holds, one dlopen handle per module.
    void AddLoaderReference(HMODULE hModule, void* pDlHandle);
    // The dlopen handle to close for one reference, or nullptr when the loader holds none for that module.
    void* DropLoaderReference(HMODULE hModule);
    void* LoaderHandle(HMODULE hModule);

private:
    struct Table
    {
        HMODULE hModule;
        const ORVELLE_RESOURCE_ENTRY* pEntries;
        UINT nEntries;
    };
    struct LoaderReference
    {
        HMODULE hModule;
        void* pDlHandle;
        int nCount;
    };

    std::mutex m_mutex;
    std::vector<Table> m_tables;
    std::vector<HMODULE> m_failedAttach;
    std::vector<LoaderReference> m_loaderReferences;
};
} // namespace orvelle::win
