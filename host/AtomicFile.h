// Replaces a file's contents all at once: the bytes go to a new temporary file in the same folder, which is
// flushed to the disk and then renamed over the old file, and the folder is flushed too. On any failure
// (a full disk, a file size limit, a folder that cannot be written) the temporary file is removed and the
// old file is left as it was; the error says which file and why.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class CAtomicFile
{
public:
    // Throws CHostError. nMode is used for a file that does not exist yet; an existing file keeps its mode.
    static void Write(const std::string& strPath, std::string_view bytes, unsigned nMode = 0644);

    // Throws CHostError unless this process may replace the existing file as Write does: the file itself
    // may be written (a write-protected file is not replaced behind its owner's back) and a new file may be
    // made in its folder. For a command that would otherwise learn it only after the user's work is done.
    static void CheckWritable(const std::string& strPath);

    // For tests: called before each write(2) with the number of bytes written so far and the number about
    // to be written, which it may lower; returning a non-zero errno makes that write fail with it. (The
    // platform's hook, AfxAtomicWriteFaultForTesting.)
    static std::function<int(std::size_t nDone, std::size_t& nCount)>& s_pfnWriteFault;
};
