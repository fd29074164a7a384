#include "platform/win/DynLinkLibrary.h"

#include "platform/win/ExtensionModule.h"

#include <mutex>

namespace
{
std::recursive_mutex& ChainMutex()
{
    static auto* s_pMutex = new std::recursive_mutex;
    return *s_pMutex;
}

CDynLinkLibrary* s_pFirst = nullptr;
} // namespace

void AfxLockDynLinkList()
{
    ChainMutex().lock();
}

void AfxUnlockDynLinkList()
{
    ChainMutex().unlock();
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr)
{
    std::lock_guard lock(ChainMutex());
    m_pNextDLL = s_pFirst;
    s_pFirst = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard lock(ChainMutex());
    for (CDynLinkLibrary** ppLink = &s_pFirst; *ppLink; ppLink = &(*ppLink)->m_pNextDLL)
    {
        if (*ppLink == this)
        {
            *ppLink = m_pNextDLL;
            break;
        }
    }
}

CDynLinkLibrary* CDynLinkLibrary::GetFirst()
{
    return s_pFirst;
}
