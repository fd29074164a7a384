// The module's entry point: it registers the module in the framework's chain of resource modules, so that
// its bitmaps, dialogs and assets are found by name from code that runs in the host.
#include "core/OrvelleCalendar.h"

#include "platform/win/AfxWin.h"

namespace
{
// Constant-initialised, so it is ready whenever the entry point runs.
AFX_EXTENSION_MODULE s_extensionModule = {FALSE, nullptr, nullptr};
} // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        if (!AfxInitExtensionModule(s_extensionModule, hInstance))
        {
            return FALSE;
        }
        // The chain owns it; AfxTermExtensionModule deletes it.
        new CDynLinkLibrary(s_extensionModule);
    }
    else if (dwReason == DLL_PROCESS_DETACH)
    {
        AfxTermExtensionModule(s_extensionModule);
    }
    return TRUE;
}
ORVELLE_DLL_ENTRY_POINT(DllMain);

HINSTANCE GetModuleInstance()
{
    return s_extensionModule.bInitialized ? s_extensionModule.hModule : nullptr;
}
