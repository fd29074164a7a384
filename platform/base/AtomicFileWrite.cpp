#include "platform/base/AtomicFileWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

std::function<int(std::size_t, std::size_t&)>& AfxAtomicWriteFaultForTesting()
{
    static std::function<int(std::size_t, std::size_t&)> s_pfnFault;
    return s_pfnFault;
}

SAtomicWriteResult AfxWriteFileAtomically(const std::string& strPath, std::string_view bytes,
                                          unsigned nFileMode, bool bKeepExistingMode)
{
    SAtomicWriteResult result;
    const std::size_t nSlash = strPath.rfind('/');
    const std::string strFolder = nSlash == std::string::npos
                                      ? std::string(".")
                                      : (nSlash == 0 ? std::string("/") : strPath.substr(0, nSlash));

    result.strTemporary = strPath + ".tmp-XXXXXX";
    int fd = mkostemp(result.strTemporary.data(), O_CLOEXEC);
    if (fd < 0)
    {
        result.nStep = SAtomicWriteResult::stepCreate;
        result.nErrno = errno;
        result.strTemporary.clear();
        return result;
    }
    // Until it is closed, the temporary file's descriptor is fd; then -1.
    auto fail = [&](SAtomicWriteResult::EStep nStep, int nErrno)
    {
        if (fd >= 0)
            close(fd);
        unlink(result.strTemporary.c_str());
        result.nStep = nStep;
        result.nErrno = nErrno;
        return result;
    };

    struct stat st;
    const unsigned nMode =
        bKeepExistingMode && stat(strPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : nFileMode;
    if (fchmod(fd, nMode) != 0)
        return fail(SAtomicWriteResult::stepMode, errno);
    const auto& pfnFault = AfxAtomicWriteFaultForTesting();
    std::size_t nDone = 0;
    while (nDone < bytes.size())
    {
        std::size_t nCount = bytes.size() - nDone;
        const int nFault = pfnFault ? pfnFault(nDone, nCount) : 0;
        const ssize_t n = nFault ? -1 : ::write(fd, bytes.data() + nDone, nCount);
        if (nFault)
            errno = nFault;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) // a write that takes nothing would loop for ever: the disk is as good as full
            return fail(SAtomicWriteResult::stepWrite, n < 0 ? errno : ENOSPC);
        nDone += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        return fail(SAtomicWriteResult::stepFlush, errno);
    if (close(std::exchange(fd, -1)) != 0)
        return fail(SAtomicWriteResult::stepClose, errno);
    if (rename(result.strTemporary.c_str(), strPath.c_str()) != 0)
        return fail(SAtomicWriteResult::stepRename, errno);
    const int fdFolder = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0)
    {
        fsync(fdFolder);
        close(fdFolder);
    }
    return result;
}
