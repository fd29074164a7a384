#include "platform/win/ResourceTable.h"

#include "platform/win/Module.h"
#include "platform/win/ModuleRegistry.h"

CResourceTableRegistration::CResourceTableRegistration(const ORVELLE_RESOURCE_ENTRY* pEntries, UINT nEntries)
    : m_hModule(OrvelleModuleFromAddress(pEntries)), m_pEntries(pEntries)
{
    orvelle::win::CModuleRegistry::Instance().AddTable(m_hModule, pEntries, nEntries);
}

CResourceTableRegistration::~CResourceTableRegistration()
{
    orvelle::win::CModuleRegistry::Instance().RemoveTable(m_hModule, m_pEntries);
}
