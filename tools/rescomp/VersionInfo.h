// The version resource, written as text and compiled into the VS_VERSIONINFO layout.
//
//     # comment
//     [fixed]
//     FileVersion = 1.0.0.0          four numbers, each 0 to 65535
//     ProductVersion = 1.0.0.0
//     FileFlagsMask = 0x3f           optional numbers (decimal or 0x...): FileFlagsMask, FileFlags, FileOS,
//     FileType = 2                   FileType, FileSubtype
//     [strings 040904b0]             a string table: language and code page as eight hexadecimal digits
//     FileDescription = OrvelleCalendar DLL
//
// Texts are UTF-8. The translation list (VarFileInfo\Translation) names every string table.
#pragma once

#include <string>
#include <vector>

namespace rescomp
{
// Throws std::runtime_error("source:line: ...") on malformed text.
std::vector<unsigned char> CompileVersionInfo(const std::string& strText, const std::string& strSource);
} // namespace rescomp
