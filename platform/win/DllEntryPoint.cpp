#include "platform/win/DllEntryPoint.h"

#include "platform/win/ModuleRegistry.h"

CDllEntryPoint::CDllEntryPoint(ORVELLE_DLL_ENTRY_PROC pfnEntry)
    : m_pfnEntry(pfnEntry), m_hInstance(OrvelleModuleFromAddress(reinterpret_cast<const void*>(pfnEntry)))
{
    BOOL bAccepted = m_pfnEntry ? m_pfnEntry(m_hInstance, DLL_PROCESS_ATTACH, nullptr) : TRUE;
    orvelle::win::CModuleRegistry::Instance().SetAttachResult(m_hInstance, bAccepted != FALSE);
}

CDllEntryPoint::~CDllEntryPoint()
{
    if (m_pfnEntry)
    {
        m_pfnEntry(m_hInstance, DLL_PROCESS_DETACH, nullptr);
    }
    orvelle::win::CModuleRegistry::Instance().ForgetAttach(m_hInstance);
}
