// Windows system libraries that the platform layer provides a library of its own for, found by their Windows
// names. LoadLibraryW and GetModuleHandleW take the Windows name (without a folder, or with a Windows folder,
// compared ignoring case) and use our file, which lies beside libOrvellePlatform.so (in the build's bin/
// folder and, installed, in lib/orvelle/):
//
//     Windows name    our file                 switch
//     UxTheme.dll     libOrvelleUxTheme.so     ORVELLE_VISUAL_STYLES=absent: not found
//
// A library's switch makes the loader behave as on a Windows without that library: LoadLibraryW fails with
// ERROR_MOD_NOT_FOUND and GetModuleHandleW finds nothing, even when the library was loaded earlier. (The
// visual-styles library's other setting, ORVELLE_VISUAL_STYLES=off, leaves the library found but not
// themed; see platform/uxtheme/UxTheme.h.)
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace orvelle::win
{
struct SystemLibrary
{
    std::string strFile;   // our file name, without a folder
    bool bSwitchedOff;     // the environment says the library is not there
    std::string strSwitch; // the setting that switched it off, for messages
};

// The library of ours that stands for a Windows library name; false when the name is not one of them.
bool FindSystemLibrary(std::u16string_view strWindowsName, SystemLibrary& library);
// Where our libraries lie: the folder of the platform library itself.
std::string PlatformLibraryFolder();
} // namespace orvelle::win
