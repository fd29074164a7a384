// The resource table that the resource compiler writes into each module. The generated file defines the
// entries and one CResourceTableRegistration, which registers the table under the handle of the module that
// holds it before the module's other static objects (its entry point among them) are constructed, and
// unregisters it after they are destroyed.
#pragma once

#include "platform/win/WinTypes.h"

// A type or name is a number (pszText nullptr) or a text. Numbers are kept apart from pointers so that a
// table is constant data, complete before any code of the module runs.
struct ORVELLE_RESOURCE_KEY
{
    WORD wId;
    LPCWSTR pszText;
};

struct ORVELLE_RESOURCE_ENTRY
{
    ORVELLE_RESOURCE_KEY type;
    ORVELLE_RESOURCE_KEY name;
    const BYTE* pbData;
    DWORD cbData;
};

class ORVELLE_EXPORT CResourceTableRegistration
{
public:
    CResourceTableRegistration(const ORVELLE_RESOURCE_ENTRY* pEntries, UINT nEntries);
    ~CResourceTableRegistration();
    CResourceTableRegistration(const CResourceTableRegistration&) = delete;
    CResourceTableRegistration& operator=(const CResourceTableRegistration&) = delete;

private:
    HMODULE m_hModule;
    const ORVELLE_RESOURCE_ENTRY* m_pEntries;
};

// Generated files give their registration object this priority so that it is constructed first in its module.
#define ORVELLE_RESOURCE_INIT_PRIORITY 101
