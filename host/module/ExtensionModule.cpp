#include "host/module/ExtensionModule.h"

#include "host/HostError.h"
#include "host/HostPaths.h"
#include "platform/win/Module.h"

#include <dlfcn.h>

#ifndef ORVELLE_HOST_LIB_RELATIVE
#define ORVELLE_HOST_LIB_RELATIVE "../lib/orvelle"
#endif

namespace
{
const char s_moduleName[] = "OrvelleCalendar.uqvx";

bool HasModuleSuffix(const std::string& strPath)
{
    for (const char* psz : {".qvx", ".uqvx", ".qvx64"})
        if (strPath.ends_with(psz))
            return true;
    return false;
}

std::string TextExport(PFN_GET_TOOLBAR_TEXT pfn)
{
    WCHAR sz[1024];
    int n = pfn(sz, sizeof sz / sizeof sz[0]);
    if (n <= 0)
        return std::string();
    return CString(sz).ToUtf8();
}
} // namespace

CExtensionModule::~CExtensionModule()
{
    if (m_pHandle != nullptr)
        dlclose(m_pHandle);
}

std::string CExtensionModule::FindDefaultPath()
{
    std::string strFolder = GetProgramFolder();
    std::string strBeside = JoinPath(strFolder, s_moduleName);
    if (FileExists(strBeside))
        return strBeside;
    return MakeAbsolutePath(JoinPath(JoinPath(strFolder, ORVELLE_HOST_LIB_RELATIVE), s_moduleName));
}

void CExtensionModule::Load(const std::string& strPathGiven)
{
    std::string strPath = MakeAbsolutePath(strPathGiven);
    if (!FileExists(strPath))
        throw CHostError("cannot load the module " + strPath +
                         ": no such file (build it, or name it with --module PATH)");
    if (!HasModuleSuffix(strPath))
        throw CHostError("cannot load " + strPath +
                         ": an extension module's file name ends with .qvx, .uqvx or .qvx64");
    dlerror();
    void* pHandle = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (pHandle == nullptr)
    {
        const char* pszReason = dlerror();
        throw CHostError("cannot load the module " + strPath + ": " +
                         (pszReason ? pszReason : "unknown reason"));
    }
    HMODULE hModule = nullptr;
    if (OrvelleCheckLoadedModule(pHandle, &hModule) != ERROR_SUCCESS)
    {
        std::string strReason = CString(OrvelleGetLoadErrorText()).ToUtf8();
        dlclose(pHandle);
        throw CHostError("cannot use the module " + strPath + ": " + strReason);
    }
    auto find = [&](const char* pszName)
    {
        void* p = dlsym(pHandle, pszName);
        if (p == nullptr)
        {
            dlclose(pHandle);
            throw CHostError("cannot use the module " + strPath + ": it does not export " + pszName +
                             " (is it an extension module?)");
        }
        return p;
    };
    PFN_CREATE_EXTENSION_OBJECT pfnCreate =
        reinterpret_cast<PFN_CREATE_EXTENSION_OBJECT>(find("CreateExtensionObject"));
    PFN_DELETE_EXTENSION_OBJECT pfnDelete =
        reinterpret_cast<PFN_DELETE_EXTENSION_OBJECT>(find("DeleteExtensionObject"));
    PFN_GET_DESCRIPTION pfnDescription = reinterpret_cast<PFN_GET_DESCRIPTION>(find("GetDescription"));
    PFN_GET_TOOLBAR_TEXT pfnText = reinterpret_cast<PFN_GET_TOOLBAR_TEXT>(find("GetToolbarText"));
    PFN_GET_TOOLBAR_BITMAP pfnBitmap = reinterpret_cast<PFN_GET_TOOLBAR_BITMAP>(find("GetToolbarBitmap"));

    // The interface version is asked of an object, so one is made and deleted at once.
    CQuorvaneExtension* pProbe = pfnCreate();
    if (pProbe == nullptr)
    {
        dlclose(pHandle);
        throw CHostError("cannot use the module " + strPath + ": CreateExtensionObject returned no object");
    }
    int nVersion = pProbe->GetVersion();
    pfnDelete(pProbe);
    if (nVersion != kQuorvaneInterfaceVersion)
    {
        dlclose(pHandle);
        throw CHostError("cannot use the module " + strPath + ": its interface version is " +
                         std::to_string(nVersion) + ", and this host speaks version " +
                         std::to_string(kQuorvaneInterfaceVersion) + " only");
    }
    if (m_pHandle != nullptr)
        dlclose(m_pHandle);
    m_pHandle = pHandle;
    m_strPath = strPath;
    m_pfnCreate = pfnCreate;
    m_pfnDelete = pfnDelete;
    m_pfnGetDescription = pfnDescription;
    m_pfnGetToolbarText = pfnText;
    m_pfnGetToolbarBitmap = pfnBitmap;
}

CExtensionObjectPtr CExtensionModule::CreateObject() const
{
    if (m_pfnCreate == nullptr)
        throw CHostError("the module is not loaded");
    CQuorvaneExtension* pObject = m_pfnCreate();
    if (pObject == nullptr)
        throw CHostError("the module " + m_strPath + " could not create a calendar object (out of memory?)");
    return CExtensionObjectPtr(pObject, CExtensionObjectDeleter(m_pfnDelete));
}

std::string CExtensionModule::GetToolbarText() const
{
    return TextExport(m_pfnGetToolbarText);
}

std::string CExtensionModule::GetDescription() const
{
    return TextExport(m_pfnGetDescription);
}

HBITMAP CExtensionModule::GetToolbarBitmap() const
{
    return m_pfnGetToolbarBitmap();
}
