#include "host/HostPaths.h"

#include "host/HostError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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
    return FolderOf(std::string(sz, static_cast<std::size_t>(n)));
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
    if (strName.empty())
        return strFolder;
    if (strFolder.back() == '/')
        return strFolder + strName;
    return strFolder + "/" + strName;
}

std::string FolderOf(const std::string& strPath)
{
    std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

std::string MakeAbsolutePath(const std::string& strPath)
{
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(strPath, ec);
    if (ec)
        return strPath;
    std::string strResult = path.lexically_normal().string();
    // "dir/" normalises to "dir/"; messages and generated paths read better without the slash.
    if (strResult.size() > 1 && strResult.back() == '/')
        strResult.pop_back();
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

std::string ReadWholeFile(const std::string& strPath, const char* pszWhat)
{
    int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw CHostError(std::string("cannot open ") + pszWhat + " " + strPath + ": " + std::strerror(errno));
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        close(fd);
        throw CHostError(std::string("cannot read ") + pszWhat + " " + strPath + ": it is a folder");
    }
    std::string bytes;
    char buffer[65536];
    while (true)
    {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            int nErrno = errno;
            close(fd);
            throw CHostError(std::string("cannot read ") + pszWhat + " " + strPath + ": " +
                             std::strerror(nErrno));
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return bytes;
}
