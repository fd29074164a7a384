#include "platform/win/SystemLibraries.h"

#include "platform/win/Module.h"
#include "platform/win/WinText.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace orvelle::win
{
namespace
{
struct SystemLibraryEntry
{
    std::u16string_view strWindowsName;
    const char* pszFile;
    const char* pszSwitchVariable; // the library is absent when this variable says "absent"
};

constexpr SystemLibraryEntry kSystemLibraries[] = {
    {u"uxtheme.dll", "libOrvelleUxTheme.so", "ORVELLE_VISUAL_STYLES"},
};
} // namespace

bool FindSystemLibrary(std::u16string_view strWindowsName, SystemLibrary& library)
{
    size_t nSlash = strWindowsName.find_last_of(u"\\");
    if (nSlash != std::u16string_view::npos)
    {
        strWindowsName.remove_prefix(nSlash + 1);
    }
    for (const SystemLibraryEntry& entry : kSystemLibraries)
    {
        if (EqualNoCase(strWindowsName, entry.strWindowsName))
        {
            const char* pszValue = std::getenv(entry.pszSwitchVariable);
            library.strFile = entry.pszFile;
            library.bSwitchedOff = pszValue && std::strcmp(pszValue, "absent") == 0;
            library.strSwitch = std::string(entry.pszSwitchVariable) + "=absent";
            return true;
        }
    }
    return false;
}

std::string PlatformLibraryFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&FindSystemLibrary), &info) || !info.dli_fname)
    {
        return {};
    }
    std::string strPath = info.dli_fname;
    size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? std::string(".") : strPath.substr(0, nSlash);
}
} // namespace orvelle::win
