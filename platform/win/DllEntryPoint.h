// The module's entry point. A module writes, once, at namespace scope in the file that defines its entry:
//
//     BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved) { ... }
//     ORVELLE_DLL_ENTRY_POINT(DllMain);
//
// The macro expands to a static object: constructing it (while the module loads, after the module's resource
// table is registered) calls the entry with DLL_PROCESS_ATTACH, and destroying it (while the module unloads,
// before the resource table goes) calls it with DLL_PROCESS_DETACH. As on Windows, the detach call comes even
// when the attach call reported failure; the loader then unloads the module at once.
//
// Unlike on Windows, other static objects of the module with constructors may be constructed after the attach
// call: the entry point should use only constant-initialised data, such as its AFX_EXTENSION_MODULE record.
//
// Hosts load modules with LoadLibraryW, which refuses a module whose entry point failed; a host that calls dlopen
// itself asks OrvelleCheckLoadedModule afterwards (Module.h).
#pragma once

#include "platform/win/Module.h"

typedef BOOL(WINAPI* ORVELLE_DLL_ENTRY_PROC)(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

class ORVELLE_EXPORT CDllEntryPoint
{
public:
    explicit CDllEntryPoint(ORVELLE_DLL_ENTRY_PROC pfnEntry);
    ~CDllEntryPoint();
    CDllEntryPoint(const CDllEntryPoint&) = delete;
    CDllEntryPoint& operator=(const CDllEntryPoint&) = delete;

private:
    ORVELLE_DLL_ENTRY_PROC m_pfnEntry;
    HINSTANCE m_hInstance;
};

#define ORVELLE_DLL_ENTRY_POINT(entry) static CDllEntryPoint s_orvelleDllEntryPoint(&(entry))
