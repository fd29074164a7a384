#include "host/HostPaths.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ORVELLE_HOST_DATA_RELATIVE
#define ORVELLE_HOST_DATA_RELATIVE "../share/orvelle"
#endif

std::string GetProgramFolder()
{
    char sz[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
    if (n <= 0)
        return ".";
    std::string strPath(sz, static_cast<std::size_t>(n));
    std::size_t nSlash = strPath.rfind('/');
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

std::string GetDataFolder()
{
    if (const char* psz = std::getenv("ORVELLE_DATA_DIR"); psz != nullptr && *psz != 0)
        return psz;
    return JoinPath(GetProgramFolder(), ORVELLE_HOST_DATA_RELATIVE);
}

std::string JoinPath(const std::string& strFolder, const std::string& strName)
{
    if (strFolder.empty())
        return strName;
    if (strFolder.back() == '/')
        return strFolder + strName;
    return strFolder + "/" + strName;
}

std::string MakeAbsolutePath(const std::string& strPath)
{
    if (!strPath.empty() && strPath[0] == '/')
        return strPath;
    char sz[PATH_MAX];
    if (getcwd(sz, sizeof sz) == nullptr)
        return strPath;
    std::string strResult = JoinPath(sz, strPath);
    // Drop "./" parts so that messages and generated paths read cleanly.
    std::string::size_type n;
    while ((n = strResult.find("/./")) != std::string::npos)
        strResult.erase(n, 2);
    if (strResult.size() > 2 && strResult.compare(strResult.size() - 2, 2, "/.") == 0)
        strResult.erase(strResult.size() - 2);
    return strResult;
}

bool FileExists(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
