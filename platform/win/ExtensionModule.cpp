#include "platform/win/ExtensionModule.h"

#include "platform/win/Module.h"
#include "platform/win/Resource.h"

#include <atomic>

namespace
{
std::atomic<HINSTANCE> s_hResource{nullptr};
} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    if (!hModule)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!state.bInitialized)
    {
        state.hModule = hModule;
        state.hResource = hModule;
        state.bInitialized = TRUE;
    }
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
    {
        return;
    }
    AfxLockDynLinkList();
    CDynLinkLibrary* pDLL = CDynLinkLibrary::GetFirst();
    while (pDLL)
    {
        CDynLinkLibrary* pNext = pDLL->m_pNextDLL;
        if (bAll || pDLL->m_hModule == state.hModule)
        {
            delete pDLL;
        }
        pDLL = pNext;
    }
    AfxUnlockDynLinkList();
    state.bInitialized = FALSE;
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE hResource = s_hResource.load();
    return hResource ? hResource : GetModuleHandleW(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    s_hResource.store(hInstResource);
}

HINSTANCE AfxGetInstanceHandle()
{
    return GetModuleHandleW(nullptr);
}

HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType)
{
    HINSTANCE hProgram = AfxGetResourceHandle();
    if (FindResourceW(hProgram, lpszName, lpszType))
    {
        return hProgram;
    }
    HINSTANCE hFound = nullptr;
    AfxLockDynLinkList();
    // Ordinary modules before system ones, each group newest first.
    for (int pass = 0; pass < 2 && !hFound; ++pass)
    {
        for (CDynLinkLibrary* pDLL = CDynLinkLibrary::GetFirst(); pDLL && !hFound; pDLL = pDLL->m_pNextDLL)
        {
            if ((pDLL->m_bSystem != FALSE) == (pass == 1) && pDLL->m_hResource &&
                FindResourceW(pDLL->m_hResource, lpszName, lpszType))
            {
                hFound = pDLL->m_hResource;
            }
        }
    }
    AfxUnlockDynLinkList();
    return hFound ? hFound : hProgram;
}
