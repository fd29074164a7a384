// Replacing a file's contents all at once, for stores that must never be left half written: the bytes
// go to a new temporary file in the same folder, which is flushed to the disk and renamed over the old
// file, and then the folder is flushed, so that the rename itself lasts. On any failure (a full disk, a
// file size limit, a folder that cannot be written) the temporary file is removed and the old file is as
// it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct SAtomicWriteResult
{
    enum EStep
    {
        stepNone,   // written
        stepCreate, // the temporary file could not be created
        stepMode,   // its mode could not be set
        stepWrite,
        stepFlush,
        stepClose,
        stepRename
    };
    EStep nStep = stepNone;
    int nErrno = 0;           // the system's reason for the failed step
    std::string strTemporary; // the temporary file's path, once it was created

    bool Succeeded() const { return nStep == stepNone; }
};

// The file gets nFileMode; with bKeepExistingMode an existing file keeps its own mode instead.
SAtomicWriteResult AfxWriteFileAtomically(const std::string& strPath, std::string_view bytes,
                                          unsigned nFileMode, bool bKeepExistingMode);

// For tests: called before each write(2) with the number of bytes written so far and the number about to
// be written, which it may lower; returning a non-zero errno makes that write fail with it.
std::function<int(std::size_t nDone, std::size_t& nCount)>& AfxAtomicWriteFaultForTesting();
