// A stand-in extension module for the host's refusals, built twice: one whose interface version is not
// the host's (FAKE_VERSION), one whose initialisation reports failure (FAKE_INIT_FAILS). Every operation does
// nothing; only the exports, the version and the entry point matter here.
#define QUORVANE_EXTENSION_MODULE
#include "core/QuorvaneExtensionInterface.h"
#include "platform/win/DllEntryPoint.h"

#ifndef FAKE_VERSION
#define FAKE_VERSION kQuorvaneInterfaceVersion
#endif

class ORVELLE_EXPORT CQuorvaneExtension
{
public:
    QUORVANE_EXTENSION_INTERFACE
};

CQuorvaneExtension::~CQuorvaneExtension() = default;
int CQuorvaneExtension::GetVersion()
{
    return FAKE_VERSION;
}
void CQuorvaneExtension::Draw(HDC, const RECT*) {}
void CQuorvaneExtension::Properties(HWND) {}
CString CQuorvaneExtension::GetHtml(LPCWSTR)
{
    return CString();
}
CString CQuorvaneExtension::GetHeaderHtml()
{
    return CString();
}
int CQuorvaneExtension::CopyFiles(LPCWSTR, LPCWSTR)
{
    return 1;
}
void CQuorvaneExtension::Move(const RECT*) {}
void CQuorvaneExtension::Serialize(CArchive&) {}
int CQuorvaneExtension::UseDIV()
{
    return 1;
}
void CQuorvaneExtension::GetMinimumSize(int& nWidth, int& nHeight)
{
    nWidth = nHeight = 100;
}
CString CQuorvaneExtension::GetBkColor()
{
    return CString();
}
CString CQuorvaneExtension::GetBkImage()
{
    return CString();
}
CString CQuorvaneExtension::GetUniqueName()
{
    return CString();
}
void CQuorvaneExtension::SetUniqueName(LPCWSTR) {}
void CQuorvaneExtension::SetSiteStructure(LPCWSTR) {}
void CQuorvaneExtension::SetID(int) {}
int CQuorvaneExtension::IncludePngFix()
{
    return 0;
}
int CQuorvaneExtension::GetURLCount()
{
    return 0;
}
CString CQuorvaneExtension::GetURL(int)
{
    return CString();
}
void CQuorvaneExtension::SetURL(int, LPCWSTR) {}
CString CQuorvaneExtension::GetStartofPageHTML()
{
    return CString();
}
int CQuorvaneExtension::GetAssetCount()
{
    return 0;
}
CString CQuorvaneExtension::GetAssetFileName(int)
{
    return CString();
}
void CQuorvaneExtension::SetAssetFileName(int, LPCWSTR) {}
CString CQuorvaneExtension::GetDocumentReadyScript()
{
    return CString();
}
void CQuorvaneExtension::IncludeResource(CStringArray&) {}
CString CQuorvaneExtension::GetTheme()
{
    return CString();
}
void CQuorvaneExtension::SetPublishFolders(CStringArray&) {}
void CQuorvaneExtension::SetRootFolder(LPCWSTR) {}
void CQuorvaneExtension::SetSharedFolder(LPCWSTR) {}
void CQuorvaneExtension::SetStyleSheet(LPCWSTR) {}
CString CQuorvaneExtension::GetBeginOfBodyHTML()
{
    return CString();
}
CString CQuorvaneExtension::GetEndOfBodyHTML()
{
    return CString();
}
CString CQuorvaneExtension::GetCSS()
{
    return CString();
}
void CQuorvaneExtension::IncludeFonts(CStringArray&) {}
int CQuorvaneExtension::GetDisplayMode()
{
    return 1;
}
void CQuorvaneExtension::LoadBreakpointData(int, int) {}
CString CQuorvaneExtension::GetBreakPointCSS(int, int, int, int)
{
    return CString();
}

extern "C"
{
    CQuorvaneExtension* CreateExtensionObject(void)
    {
        return new CQuorvaneExtension();
    }
    void DeleteExtensionObject(CQuorvaneExtension* pObject)
    {
        delete pObject;
    }
    int GetDescription(WCHAR* pszBuffer, unsigned int nSize)
    {
        if (nSize > 0)
            pszBuffer[0] = 0;
        return 0;
    }
    int GetToolbarText(WCHAR* pszBuffer, unsigned int nSize)
    {
        return GetDescription(pszBuffer, nSize);
    }
    HBITMAP GetToolbarBitmap(void)
    {
        return nullptr;
    }
}

static BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    return dwReason == DLL_PROCESS_ATTACH ? !FAKE_INIT_FAILS : TRUE;
}
ORVELLE_DLL_ENTRY_POINT(DllMain);
