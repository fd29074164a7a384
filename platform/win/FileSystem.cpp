#include "platform/win/FileSystem.h"

#include "platform/base/TextConversion.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool ToPath(LPCWSTR psz, std::string& strPath)
{
    if (!psz || !*psz)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    strPath = Utf16ToUtf8(psz);
    return true;
}
} // namespace

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    std::string strPath;
    if (!ToPath(lpPathName, strPath))
    {
        return FALSE;
    }
    if (mkdir(strPath.c_str(), 0777) != 0)
    {
        // A missing parent is a missing path to Windows, not a missing file.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : OrvelleErrnoToWin32(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    std::string strPath;
    if (!ToPath(lpFileName, strPath))
    {
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st
    {
    };
    if (stat(strPath.c_str(), &st) != 0)
    {
        OrvelleSetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode))
    {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return access(strPath.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL DeleteFileW(LPCWSTR lpFileName)
{
    std::string strPath;
    if (!ToPath(lpFileName, strPath))
    {
        return FALSE;
    }
    struct stat st
    {
    };
    if (lstat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(strPath.c_str()) != 0)
    {
        OrvelleSetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
