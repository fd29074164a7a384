// Where the host finds its own parts: the folder of the running program, and from it the module and the data
// files, in the build tree (everything in bin/, data in share/orvelle/) and installed (bin/, lib/orvelle/,
// share/orvelle/). ORVELLE_DATA_DIR overrides the data folder.
#pragma once

#include <string>

std::string GetProgramFolder();
std::string GetDataFolder();
// The absolute form of a path, relative paths taken from the current folder; no links are resolved.
std::string MakeAbsolutePath(const std::string& strPath);
// The name below the folder, with one "/" between them; either may be empty (the site's top, a page's own
// folder), and then the other is the path.
std::string JoinPath(const std::string& strFolder, const std::string& strName);
// The folder part of a path: "." when it has none, "/" for a name at the root.
std::string FolderOf(const std::string& strPath);
bool FileExists(const std::string& strPath);
// The whole file; throws CHostError "cannot open|read <pszWhat> <path>: <reason>" (a folder is refused).
std::string ReadWholeFile(const std::string& strPath, const char* pszWhat);
bool FolderExists(const std::string& strPath);
