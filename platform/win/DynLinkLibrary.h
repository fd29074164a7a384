// One module in the process-wide chain of resource modules. A module's entry point creates one with new for
// its extension-module record; AfxTermExtensionModule deletes it, which unlinks it.
#pragma once

#include "platform/win/WinTypes.h"

struct AFX_EXTENSION_MODULE;

class ORVELLE_EXPORT CDynLinkLibrary
{
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    virtual ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL; // the next module of the chain, searched after this one

    // The first module of the chain (the one linked last). Walk it with AfxLockDynLinkList held.
    static CDynLinkLibrary* GetFirst();
};

// The chain is shared by every thread; hold the lock while walking it.
ORVELLE_EXPORT void AfxLockDynLinkList();
ORVELLE_EXPORT void AfxUnlockDynLinkList();
