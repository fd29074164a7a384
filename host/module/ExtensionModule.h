// The calendar module as the host sees it: loaded with dlopen, checked by the platform layer (whose loader
// runs the module's entry point), its five exports found with dlsym, and its objects created, driven and
// deleted only through those exports and the virtual interface.
#pragma once

#include "core/QuorvaneExtensionInterface.h"

#include <memory>
#include <string>

class CExtensionModule;

// Deletes its object through the module's DeleteExtensionObject.
class CExtensionObjectDeleter
{
public:
    explicit CExtensionObjectDeleter(PFN_DELETE_EXTENSION_OBJECT pfnDelete = nullptr) : m_pfnDelete(pfnDelete)
    {
    }
    void operator()(CQuorvaneExtension* pObject) const
    {
        if (m_pfnDelete != nullptr)
            m_pfnDelete(pObject);
    }

private:
    PFN_DELETE_EXTENSION_OBJECT m_pfnDelete;
};
typedef std::unique_ptr<CQuorvaneExtension, CExtensionObjectDeleter> CExtensionObjectPtr;

class CExtensionModule
{
public:
    CExtensionModule() = default;
    CExtensionModule(const CExtensionModule&) = delete;
    CExtensionModule& operator=(const CExtensionModule&) = delete;
    // Objects must be deleted before the module is unloaded.
    ~CExtensionModule();

    // Throws CHostError with the reason: no such file, not a module, a module whose initialisation failed, a
    // missing export, or an interface version other than kQuorvaneInterfaceVersion.
    void Load(const std::string& strPath);
    bool IsLoaded() const noexcept { return m_pHandle != nullptr; }
    const std::string& GetPath() const noexcept { return m_strPath; }

    // A new object with the module's defaults; throws CHostError when the module returns none.
    CExtensionObjectPtr CreateObject() const;

    std::string GetToolbarText() const;
    std::string GetDescription() const;
    // The toolbar bitmap; the caller deletes it with DeleteObject.
    HBITMAP GetToolbarBitmap() const;

    // The default place of the module: beside the program (the build tree), then ../lib/orvelle/ (installed).
    static std::string FindDefaultPath();

private:
    void* m_pHandle = nullptr;
    std::string m_strPath;
    PFN_CREATE_EXTENSION_OBJECT m_pfnCreate = nullptr;
    PFN_DELETE_EXTENSION_OBJECT m_pfnDelete = nullptr;
    PFN_GET_DESCRIPTION m_pfnGetDescription = nullptr;
    PFN_GET_TOOLBAR_TEXT m_pfnGetToolbarText = nullptr;
    PFN_GET_TOOLBAR_BITMAP m_pfnGetToolbarBitmap = nullptr;
};
