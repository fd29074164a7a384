#include "host/AtomicFile.h"

#include "host/HostError.h"
#include "host/HostPaths.h"
#include "platform/base/AtomicFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::function<int(std::size_t, std::size_t&)>& CAtomicFile::s_pfnWriteFault = AfxAtomicWriteFaultForTesting();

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
    const SAtomicWriteResult result = AfxWriteFileAtomically(strPath, bytes, nMode, true);
    std::string strWhat;
    switch (result.nStep)
    {
        case SAtomicWriteResult::stepNone: return;
        case SAtomicWriteResult::stepCreate:
            strWhat = "cannot create a temporary file in " + FolderOf(strPath);
            break;
        case SAtomicWriteResult::stepMode: strWhat = "cannot set the mode of the temporary file"; break;
        case SAtomicWriteResult::stepWrite: strWhat = "writing " + result.strTemporary + " failed"; break;
        case SAtomicWriteResult::stepFlush:
            strWhat = "flushing " + result.strTemporary + " to the disk failed";
            break;
        case SAtomicWriteResult::stepClose: strWhat = "closing " + result.strTemporary + " failed"; break;
        case SAtomicWriteResult::stepRename: strWhat = "renaming the temporary file failed"; break;
    }
    throw CHostError("cannot save " + strPath + ": " + strWhat + ": " + Reason(result.nErrno) +
                     "; the file is unchanged");
}

void CAtomicFile::CheckWritable(const std::string& strPath)
{
    // The effective identity decides what the write may do, as it will for Write itself.
    if (faccessat(AT_FDCWD, strPath.c_str(), W_OK, AT_EACCESS) != 0)
        throw CHostError("cannot save " + strPath + ": the file cannot be written: " + Reason(errno));
    const std::string strFolder = FolderOf(strPath);
    if (faccessat(AT_FDCWD, strFolder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw CHostError(
            "cannot save " + strPath + ": no new file can be made in " + strFolder +
            ", where the new contents are written before they replace the old: " + Reason(errno));
}
