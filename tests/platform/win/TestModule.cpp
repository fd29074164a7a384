// A small module for the loader tests: the entry point an extension module has, which also writes what it is
// called with to the file named by ORVELLE_TEST_MODULE_LOG. Built twice; the second build's entry point
// refuses the attach.
#include "platform/win/AfxWin.h"

#include <cstdio>
#include <cstdlib>

namespace
{
AFX_EXTENSION_MODULE s_testModule = {FALSE, nullptr, nullptr};

void Log(const char* pszWhat, HINSTANCE hInstance)
{
    const char* pszPath = std::getenv("ORVELLE_TEST_MODULE_LOG");
    FILE* pFile = pszPath ? std::fopen(pszPath, "a") : nullptr;
    if (pFile)
    {
        std::fprintf(pFile, "%s %p\n", pszWhat, static_cast<void*>(hInstance));
        std::fclose(pFile);
    }
}
} // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        Log("attach", hInstance);
        // The resource table is registered before the entry point runs.
        Log(FindResourceW(hInstance, u"Greeting", u"TXT") ? "resources-ready" : "resources-missing",
            hInstance);
#ifdef ORVELLE_TEST_MODULE_FAIL
        return FALSE;
#else
        if (!AfxInitExtensionModule(s_testModule, hInstance))
        {
            return FALSE;
        }
        new CDynLinkLibrary(s_testModule);
#endif
    }
    else if (dwReason == DLL_PROCESS_DETACH)
    {
        Log("detach", hInstance);
        AfxTermExtensionModule(s_testModule);
    }
    return TRUE;
}
ORVELLE_DLL_ENTRY_POINT(DllMain);

// The handle the module's record holds, for the test to compare with the loader's.
extern "C" ORVELLE_EXPORT HINSTANCE OrvelleTestModuleInstance()
{
    return s_testModule.hModule;
}
