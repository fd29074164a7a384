// orvelle-testhost MODULE: a host in miniature. It loads the calendar module with dlopen, finds the five
// exports by name and drives one object through its life the way a page designer does, checking every
// answer. It knows the module only through its public interface header, so a virtual operation out of
// place shows up here as a wrong answer. Exits non-zero on the first mismatch.
#include "core/QuorvaneExtensionInterface.h"

#include "platform/base/Afx.h"
#include "platform/win/Windows.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
int g_nFailures = 0;

std::string U8(LPCWSTR psz)
{
    return CString(psz).ToUtf8();
}

void Check(bool bOk, const char* pszWhat, const std::string& strGot = std::string())
{
    if (!bOk)
    {
        ++g_nFailures;
        std::fprintf(stderr, "orvelle-testhost: MISMATCH: %s%s%s\n", pszWhat, strGot.empty() ? "" : ": got ",
                     strGot.c_str());
    }
}

std::string VersionText(const std::vector<BYTE>& block, const char* pszKey)
{
    CString strPath = CString(u"\\StringFileInfo\\040904b0\\") + CString::FromUtf8(pszKey);
    LPVOID pValue = nullptr;
    UINT nLength = 0;
    if (!VerQueryValueW(block.data(), strPath, &pValue, &nLength) || pValue == nullptr)
    {
        return "(missing)";
    }
    return U8(static_cast<LPCWSTR>(pValue));
}

std::string Hex(const std::vector<BYTE>& bytes, std::size_t nCount)
{
    std::string strHex;
    char szByte[4];
    for (std::size_t i = 0; i < nCount && i < bytes.size(); ++i)
    {
        std::snprintf(szByte, sizeof(szByte), i ? " %02X" : "%02X", bytes[i]);
        strHex += szByte;
    }
    return strHex;
}

std::vector<BYTE> StoreBlock(CQuorvaneExtension* pObject)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    pObject->Serialize(ar);
    ar.Close();
    return file.DetachBytes();
}

void LoadBlock(CQuorvaneExtension* pObject, const std::vector<BYTE>& block)
{
    CMemFile file;
    file.AttachReadOnly(block.data(), block.size());
    CArchive ar(&file, CArchive::load);
    pObject->Serialize(ar);
    ar.Close();
}

struct SExports
{
    PFN_CREATE_EXTENSION_OBJECT pfnCreate;
    PFN_DELETE_EXTENSION_OBJECT pfnDelete;
    PFN_GET_DESCRIPTION pfnGetDescription;
    PFN_GET_TOOLBAR_TEXT pfnGetToolbarText;
    PFN_GET_TOOLBAR_BITMAP pfnGetToolbarBitmap;
};

template <class T> bool FindExport(void* hModule, const char* pszName, T& pfn)
{
    pfn = reinterpret_cast<T>(dlsym(hModule, pszName));
    Check(pfn != nullptr, pszName, "not exported");
    return pfn != nullptr;
}

void CheckTexts(const SExports& exports)
{
    WCHAR szText[256];
    int nResult = exports.pfnGetToolbarText(szText, 64);
    Check(nResult == 16 && U8(szText) == "Orvelle-Calendar", "GetToolbarText(64)", U8(szText));
    std::printf("toolbar text:   %s\n", U8(szText).c_str());
    nResult = exports.pfnGetToolbarText(szText, 5);
    Check(nResult == 5 && U8(szText) == "Orve", "GetToolbarText(5)", U8(szText));

    nResult = exports.pfnGetDescription(szText, 256);
    Check(nResult == 60, "GetDescription(256) returns 60", std::to_string(nResult));
    Check(U8(szText) == "Orvelle-Calendar is a jQuery based responsive event calendar", "GetDescription",
          U8(szText));
    std::printf("description:    %s\n", U8(szText).c_str());
}

void CheckBitmap(const SExports& exports)
{
    std::size_t nLiveBefore = OrvelleGetLiveGdiObjectCount();
    HBITMAP hBitmap = exports.pfnGetToolbarBitmap();
    Check(hBitmap != nullptr, "GetToolbarBitmap returns a bitmap");
    if (hBitmap == nullptr)
    {
        return;
    }
    BITMAP bm = {};
    GetObjectW(hBitmap, sizeof(bm), &bm);
    Check(bm.bmWidth == 16 && bm.bmHeight == 16, "toolbar bitmap is 16 by 16",
          std::to_string(bm.bmWidth) + "x" + std::to_string(bm.bmHeight));
    std::printf("toolbar bitmap: %d x %d pixels\n", static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight));
    // The caller owns the bitmap: deleting it leaves nothing behind.
    Check(DeleteObject(hBitmap) != FALSE, "DeleteObject on the toolbar bitmap");
    Check(OrvelleGetLiveGdiObjectCount() == nLiveBefore, "no GDI object left after deleting the bitmap");
}

void CheckVersion(const char* pszModule)
{
    CString strModule = CString::FromUtf8(pszModule);
    DWORD dwHandle = 0;
    DWORD nSize = GetFileVersionInfoSizeW(strModule, &dwHandle);
    Check(nSize != 0, "the module has a version resource");
    if (nSize == 0)
    {
        return;
    }
    std::vector<BYTE> block(nSize);
    Check(GetFileVersionInfoW(strModule, 0, nSize, block.data()) != FALSE, "GetFileVersionInfoW");
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT nLength = 0;
    if (VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&pFixed), &nLength) && pFixed)
    {
        char szVersion[64];
        std::snprintf(szVersion, sizeof(szVersion), "%u.%u.%u.%u", HIWORD(pFixed->dwFileVersionMS),
                      LOWORD(pFixed->dwFileVersionMS), HIWORD(pFixed->dwFileVersionLS),
                      LOWORD(pFixed->dwFileVersionLS));
        Check(std::string(szVersion) == "1.0.0.0", "file version", szVersion);
        Check(pFixed->dwProductVersionMS == 0x00010000 && pFixed->dwProductVersionLS == 0, "product version");
        std::printf("version:        %s (%s, %s)\n", szVersion, VersionText(block, "ProductName").c_str(),
                    VersionText(block, "FileDescription").c_str());
    }
    else
    {
        Check(false, "the fixed version information");
    }
    Check(VersionText(block, "InternalName") == "OrvelleCalendar", "internal name",
          VersionText(block, "InternalName"));
    Check(VersionText(block, "FileDescription") == "OrvelleCalendar DLL", "file description",
          VersionText(block, "FileDescription"));
    Check(VersionText(block, "ProductName") == "OrvelleCalendar Dynamic Link Library", "product name",
          VersionText(block, "ProductName"));
}

// Every operation whose answer is fixed, with arguments a host may pass, null texts included.
void CheckConstantOperations(CQuorvaneExtension* pObject)
{
    Check(pObject->GetVersion() == 10, "GetVersion is 10", std::to_string(pObject->GetVersion()));
    Check(pObject->UseDIV() == 1, "UseDIV is 1", std::to_string(pObject->UseDIV()));
    Check(pObject->IncludePngFix() == 0, "IncludePngFix is 0", std::to_string(pObject->IncludePngFix()));
    Check(pObject->GetURLCount() == 0, "GetURLCount is 0", std::to_string(pObject->GetURLCount()));
    int nWidth = 0;
    int nHeight = 0;
    pObject->GetMinimumSize(nWidth, nHeight);
    Check(nWidth == 100 && nHeight == 100, "GetMinimumSize is 100 by 100",
          std::to_string(nWidth) + "x" + std::to_string(nHeight));

    pObject->SetUniqueName(nullptr);
    pObject->SetUniqueName(u"calendar1");
    pObject->SetURL(0, nullptr);
    pObject->SetURL(3, u"https://example.com/");
    pObject->SetRootFolder(nullptr);
    pObject->SetSharedFolder(u"/srv/shared/");
    pObject->SetStyleSheet(nullptr);
    const struct
    {
        const char* pszName;
        CString strValue;
    } kEmpty[] = {
        {"GetBkColor", pObject->GetBkColor()},
        {"GetBkImage", pObject->GetBkImage()},
        {"GetUniqueName", pObject->GetUniqueName()},
        {"GetURL", pObject->GetURL(3)},
        {"GetStartofPageHTML", pObject->GetStartofPageHTML()},
        {"GetTheme", pObject->GetTheme()},
        {"GetBeginOfBodyHTML", pObject->GetBeginOfBodyHTML()},
        {"GetEndOfBodyHTML", pObject->GetEndOfBodyHTML()},
        {"GetBreakPointCSS", pObject->GetBreakPointCSS(0, 0, 2, 0)},
    };
    for (const auto& c : kEmpty)
    {
        Check(c.strValue.IsEmpty(), (std::string(c.pszName) + " is empty").c_str(), c.strValue.ToUtf8());
    }
}

int Run(const char* pszModule)
{
    std::printf("module:         %s\n", pszModule);
    void* hModule = dlopen(pszModule, RTLD_NOW | RTLD_LOCAL);
    if (hModule == nullptr)
    {
        std::fprintf(stderr, "orvelle-testhost: cannot load %s: %s\n", pszModule, dlerror());
        return 2;
    }
    HMODULE hInstance = nullptr;
    if (OrvelleCheckLoadedModule(hModule, &hInstance) != ERROR_SUCCESS)
    {
        std::fprintf(stderr, "orvelle-testhost: %s refused to initialise: %s\n", pszModule,
                     U8(OrvelleGetLoadErrorText()).c_str());
        dlclose(hModule);
        return 2;
    }

    SExports exports = {};
    bool bFound = FindExport(hModule, "CreateExtensionObject", exports.pfnCreate);
    bFound = FindExport(hModule, "DeleteExtensionObject", exports.pfnDelete) && bFound;
    bFound = FindExport(hModule, "GetDescription", exports.pfnGetDescription) && bFound;
    bFound = FindExport(hModule, "GetToolbarText", exports.pfnGetToolbarText) && bFound;
    bFound = FindExport(hModule, "GetToolbarBitmap", exports.pfnGetToolbarBitmap) && bFound;
    if (!bFound)
    {
        dlclose(hModule);
        return 1;
    }

    CheckTexts(exports);
    CheckBitmap(exports);
    CheckVersion(pszModule);

    // A fresh object's block, before the host places it anywhere.
    CQuorvaneExtension* pFirst = exports.pfnCreate();
    Check(pFirst != nullptr, "CreateExtensionObject");
    if (pFirst == nullptr)
    {
        dlclose(hModule);
        return 1;
    }
    std::vector<BYTE> defaultBlock = StoreBlock(pFirst);
    std::printf("default block:  %zu bytes, beginning %s\n", defaultBlock.size(), Hex(defaultBlock, 16).c_str());
    Check(Hex(defaultBlock, 16) == "64 00 00 00 00 00 00 00 05 00 00 00 FF FE FF 00",
          "a new object's block begins with version 100, identity 0, data source 5, empty file name",
          Hex(defaultBlock, 16));
    Check(pFirst->GetDisplayMode() == 1, "GetDisplayMode of a new object is 1");

    // Placement, as the host does it when a page opens.
    pFirst->SetID(7);
    RECT rc = {10, 20, 310, 220};
    pFirst->Move(&rc);
    pFirst->SetSiteStructure(u"<site name=\"Demo\"><page name=\"Home\" url=\"index.html\"/></site>");
    pFirst->LoadBreakpointData(2, 0);
    CheckConstantOperations(pFirst);

    std::vector<BYTE> block = StoreBlock(pFirst);
    Check(Hex(block, 8) == "64 00 00 00 07 00 00 00", "the stored block carries the identity 7", Hex(block, 8));

    // The block read into a second object gives that object the same block.
    CQuorvaneExtension* pSecond = exports.pfnCreate();
    Check(pSecond != nullptr, "CreateExtensionObject (second)");
    if (pSecond != nullptr)
    {
        try
        {
            LoadBlock(pSecond, block);
            Check(StoreBlock(pSecond) == block, "the second object stores the block it loaded");
        }
        catch (CException* e)
        {
            Check(false, "loading the block", e->GetErrorText().ToUtf8());
            e->Delete();
        }
        std::printf("round trip:     %zu bytes stored by the second object\n", StoreBlock(pSecond).size());
    }

    exports.pfnDelete(pSecond);
    exports.pfnDelete(pFirst);
    exports.pfnDelete(nullptr);
    dlclose(hModule);

    if (g_nFailures != 0)
    {
        std::fprintf(stderr, "orvelle-testhost: %d mismatch(es)\n", g_nFailures);
        return 1;
    }
    std::printf("all checks passed\n");
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: orvelle-testhost MODULE\n");
        return 2;
    }
    return Run(argv[1]);
}
