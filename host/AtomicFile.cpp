#include "host/AtomicFile.h"

#include "host/HostError.h"
#include "host/HostPaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

std::function<int(std::size_t, std::size_t&)> CAtomicFile::s_pfnWriteFault;

namespace
{
std::string Reason(int nErrno)
{
    if (nErrno == ENOSPC)
        return "the disk is full";
    if (nErrno == EFBIG)
        return "the file is larger than this process may write";
    return std::strerror(nErrno);
}
} // namespace

void CAtomicFile::Write(const std::string& strPath, std::string_view bytes, unsigned nMode)
{
    std::string strFolder = FolderOf(strPath);
    std::string strTemp = strPath + ".tmp-XXXXXX";
    int fd = mkostemp(strTemp.data(), O_CLOEXEC);
    if (fd < 0)
        throw CHostError("cannot save " + strPath + ": cannot create a temporary file in " + strFolder +
                         ": " + Reason(errno) + "; the file is unchanged");
    // Until it is closed, the temporary file's descriptor is fd; then -1.
    auto fail = [&](const std::string& strWhat, int nErrno)
    {
        if (fd >= 0)
            close(fd);
        unlink(strTemp.c_str());
        throw CHostError("cannot save " + strPath + ": " + strWhat + ": " + Reason(nErrno) +
                         "; the file is unchanged");
    };
    struct stat st;
    unsigned nFileMode = stat(strPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : nMode;
    if (fchmod(fd, nFileMode) != 0)
        fail("cannot set the mode of the temporary file", errno);
    std::size_t nDone = 0;
    while (nDone < bytes.size())
    {
        std::size_t nCount = bytes.size() - nDone;
        int nFault = s_pfnWriteFault ? s_pfnWriteFault(nDone, nCount) : 0;
        ssize_t n = nFault ? -1 : ::write(fd, bytes.data() + nDone, nCount);
        if (nFault)
            errno = nFault;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            fail("writing " + strTemp + " failed", errno);
        }
        nDone += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        fail("flushing " + strTemp + " to the disk failed", errno);
    if (close(std::exchange(fd, -1)) != 0)
        fail("closing " + strTemp + " failed", errno);
    if (rename(strTemp.c_str(), strPath.c_str()) != 0)
        fail("renaming the temporary file failed", errno);
    // The rename itself is on the disk only once the folder is.
    int fdFolder = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0)
    {
        fsync(fdFolder);
        close(fdFolder);
    }
}
