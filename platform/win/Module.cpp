#include "platform/win/Module.h"

#include "platform/base/TextConversion.h"
#include "platform/win/ModuleRegistry.h"
#include "platform/win/Resource.h"
#include "platform/win/SystemLibraries.h"
#include "platform/win/WinText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

using orvelle::win::CModuleRegistry;

namespace
{
thread_local std::u16string t_strLoadError;

void SetLoadError(DWORD dwCode, const std::string& strText)
{
    t_strLoadError = Utf8ToUtf16(strText);
    SetLastError(dwCode);
}

HMODULE ProgramModule()
{
    // The program headers lie inside the program's first mapping.
    static HMODULE s_hProgram = OrvelleModuleFromAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return s_hProgram;
}

HMODULE ModuleFromDlHandle(void* pDlHandle)
{
    struct link_map* pMap = nullptr;
    if (!pDlHandle || dlinfo(pDlHandle, RTLD_DI_LINKMAP, &pMap) != 0 || !pMap)
    {
        return nullptr;
    }
    // The dynamic section lies inside the object, so it names the same base as any other address in it.
    return OrvelleModuleFromAddress(pMap->l_ld);
}

std::string ProgramPath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string ModulePath(HMODULE hModule)
{
    if (!hModule || hModule == ProgramModule())
    {
        return ProgramPath();
    }
    Dl_info info{};
    if (!dladdr(hModule, &info) || info.dli_fbase != static_cast<void*>(hModule) || !info.dli_fname ||
        !*info.dli_fname)
    {
        return {};
    }
    if (info.dli_fname[0] == '/')
    {
        return info.dli_fname;
    }
    char* pszReal = realpath(info.dli_fname, nullptr);
    std::string strPath = pszReal ? pszReal : info.dli_fname;
    free(pszReal);
    return strPath;
}

std::string BaseName(const std::string& strPath)
{
    size_t slash = strPath.rfind('/');
    return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

struct NameSearch
{
    std::u16string strWanted;
    HMODULE hFound;
};

int FindByName(struct dl_phdr_info* pInfo, size_t, void* pData)
{
    auto* pSearch = static_cast<NameSearch*>(pData);
    if (!pInfo->dlpi_name || !*pInfo->dlpi_name)
    {
        return 0;
    }
    std::u16string strName = Utf8ToUtf16(BaseName(pInfo->dlpi_name));
    if (!orvelle::win::EqualNoCase(strName, pSearch->strWanted))
    {
        return 0;
    }
    for (int i = 0; i < pInfo->dlpi_phnum; ++i)
    {
        if (pInfo->dlpi_phdr[i].p_type == PT_LOAD)
        {
            pSearch->hFound = OrvelleModuleFromAddress(
                reinterpret_cast<const void*>(pInfo->dlpi_addr + pInfo->dlpi_phdr[i].p_vaddr));
            return 1;
        }
    }
    return 0;
}
} // namespace

HMODULE OrvelleModuleFromAddress(const void* pAddress)
{
    Dl_info info{};
    if (!pAddress || !dladdr(pAddress, &info))
    {
        return nullptr;
    }
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName)
    {
        return ProgramModule();
    }
    std::u16string strWanted(lpModuleName);
    orvelle::win::SystemLibrary system;
    if (orvelle::win::FindSystemLibrary(strWanted, system))
    {
        if (system.bSwitchedOff)
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        strWanted = Utf8ToUtf16(system.strFile);
    }
    // A name without folder, as Windows code passes it; a full path is reduced to its last part.
    size_t slash = strWanted.find_last_of(u"/\\");
    if (slash != std::u16string::npos)
    {
        strWanted.erase(0, slash + 1);
    }
    NameSearch search{strWanted, nullptr};
    dl_iterate_phdr(FindByName, &search);
    if (!search.hFound && orvelle::win::EqualNoCase(strWanted, Utf8ToUtf16(BaseName(ProgramPath()))))
    {
        search.hFound = ProgramModule();
    }
    if (!search.hFound)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return search.hFound;
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    std::string strPath = ModulePath(hModule);
    if (strPath.empty())
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::u16string strWide = Utf8ToUtf16(strPath);
    if (!lpFilename || nSize == 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (strWide.size() >= nSize)
    {
        std::copy_n(strWide.begin(), nSize - 1, lpFilename);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::copy(strWide.begin(), strWide.end(), lpFilename);
    lpFilename[strWide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(strWide.size());
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName)
{
    if (!lpLibFileName || !*lpLibFileName)
    {
        SetLoadError(ERROR_INVALID_PARAMETER, "no module file name was given");
        return nullptr;
    }
    std::string strPath = Utf16ToUtf8(lpLibFileName);
    orvelle::win::SystemLibrary system;
    if (strPath.find('/') == std::string::npos && orvelle::win::FindSystemLibrary(lpLibFileName, system))
    {
        if (system.bSwitchedOff)
        {
            SetLoadError(ERROR_MOD_NOT_FOUND,
                         "the module " + strPath + " is switched off (" + system.strSwitch + ")");
            return nullptr;
        }
        strPath = orvelle::win::PlatformLibraryFolder() + "/" + system.strFile;
    }
    dlerror();
    void* pDlHandle = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pDlHandle)
    {
        const char* pszReason = dlerror();
        struct stat st
        {
        };
        // A bare name is searched for along the library path, so only the reason tells whether it was found.
        bool bExists = strPath.find('/') == std::string::npos
                           ? !pszReason || !std::strstr(pszReason, "No such file")
                           : stat(strPath.c_str(), &st) == 0;
        SetLoadError(bExists ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND,
                     "cannot load the module " + strPath + ": " + (pszReason ? pszReason : "unknown reason"));
        return nullptr;
    }
    HMODULE hModule = nullptr;
    if (OrvelleCheckLoadedModule(pDlHandle, &hModule) != ERROR_SUCCESS)
    {
        DWORD dwCode = GetLastError();
        std::u16string strText = t_strLoadError;
        dlclose(pDlHandle);
        t_strLoadError = strText;
        SetLastError(dwCode);
        return nullptr;
    }
    CModuleRegistry::Instance().AddLoaderReference(hModule, pDlHandle);
    SetLoadError(ERROR_SUCCESS, "");
    return hModule;
}

DWORD OrvelleCheckLoadedModule(void* pDlHandle, HMODULE* phModule)
{
    HMODULE hModule = ModuleFromDlHandle(pDlHandle);
    if (phModule)
    {
        *phModule = hModule;
    }
    if (!hModule)
    {
        SetLoadError(ERROR_INVALID_HANDLE, "not a handle of a loaded module");
        return ERROR_INVALID_HANDLE;
    }
    if (!CModuleRegistry::Instance().AttachSucceeded(hModule))
    {
        SetLoadError(ERROR_DLL_INIT_FAILED,
                     "the module " + ModulePath(hModule) +
                         " refused to load: its initialisation (DllMain) reported failure");
        return ERROR_DLL_INIT_FAILED;
    }
    SetLoadError(ERROR_SUCCESS, "");
    return ERROR_SUCCESS;
}

LPCWSTR OrvelleGetLoadErrorText()
{
    return t_strLoadError.c_str();
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    void* pDlHandle = CModuleRegistry::Instance().DropLoaderReference(hLibModule);
    if (!pDlHandle)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    dlclose(pDlHandle);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (!lpProcName || IS_INTRESOURCE(lpProcName))
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    if (!hModule)
    {
        hModule = ProgramModule();
    }
    void* pDlHandle = CModuleRegistry::Instance().LoaderHandle(hModule);
    bool bTemporary = false;
    if (!pDlHandle)
    {
        // A module loaded some other way: take a reference for the look-up only.
        std::string strPath = hModule == ProgramModule() ? std::string() : ModulePath(hModule);
        if (hModule != ProgramModule() && strPath.empty())
        {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        pDlHandle = dlopen(strPath.empty() ? nullptr : strPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        bTemporary = pDlHandle != nullptr;
    }
    void* pSymbol = pDlHandle ? dlsym(pDlHandle, lpProcName) : nullptr;
    if (bTemporary)
    {
        dlclose(pDlHandle);
    }
    if (!pSymbol || OrvelleModuleFromAddress(pSymbol) != hModule)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(pSymbol);
}
