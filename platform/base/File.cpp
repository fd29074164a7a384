/*
 * Wraps a POSIX descriptor and turns failed system calls into CFileException objects. Open
 * translates the flags, refuses folders and only then takes over the descriptor and the names;
 * reading, writing and positioning check that a descriptor is held before they use it. Read and
 * Write share a loop that carries on after short transfers and interruptions. m_hFile says whether
 * a file is held and m_bCloseOnDelete whether this object must close it, so the two change
 * together when a file is opened or released.
 */
#include "platform/base/File.h"

#include "platform/base/FileException.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
int OpenFlagsToPosix(UINT nOpenFlags)
{
    // Set for each open, so the descriptor does not survive an exec in a child process.
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 3)
    {
        case CFile::modeWrite: flags |= O_WRONLY; break;
        case CFile::modeReadWrite: flags |= O_RDWR; break;
        default: flags |= O_RDONLY; break;
    }
    if (nOpenFlags & CFile::modeCreate)
    {
        // modeNoTruncate has an effect only together with modeCreate: the pair opens an existing
        // file with its contents kept, or creates a missing one.
        flags |= O_CREAT;
        if (!(nOpenFlags & CFile::modeNoTruncate))
            flags |= O_TRUNC;
    }
    return flags;
}

CString LastComponent(const CString& strPath)
{
    // With neither separator present both searches give -1, so Mid starts at 0 and returns the
    // whole name.
    int n = std::max(strPath.ReverseFind(u'/'), strPath.ReverseFind(u'\\'));
    return strPath.Mid(n + 1);
}

// Puts the current folder in front and resolves nothing: "..", "." and links stay as given. If the
// current folder cannot be read, the path comes back relative.
CString AbsolutePath(LPCWSTR lpszFileName)
{
    CString strPath(lpszFileName);
    if (strPath.IsEmpty() || strPath[0] == u'/')
        return strPath;
    std::string cwd(PATH_MAX, '\0');
    if (getcwd(cwd.data(), cwd.size()) == nullptr)
        return strPath;
    cwd.resize(std::char_traits<char>::length(cwd.c_str()));
    CString strAbs = CString::FromUtf8(cwd);
    // The root folder already ends in '/', so "/" and "a" give "/a", not "//a".
    if (strAbs.IsEmpty() || strAbs[strAbs.GetLength() - 1] != u'/')
        strAbs += u'/';
    return strAbs + strPath;
}
} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(int hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    // This exception only collects the details on the stack. What is thrown is a new heap object,
    // which the catcher can free with Delete().
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Abort closes a descriptor that Open obtained, but only lets go of one attached through the
    // constructor. The old file is given up even if the new one then fails to open.
    if (m_hFile != hFileNull)
        Abort();
    auto fail = [&](int nErrno)
    {
        if (pError != nullptr)
        {
            pError->m_cause = CFileException::ErrnoToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    };
    if (lpszFileName == nullptr || *lpszFileName == 0)
        return fail(ENOENT);
    std::string path = CString(lpszFileName).ToUtf8();
    if (path.find('\0') != std::string::npos)
        return fail(EINVAL);
    int fd;
    do
    {
        // 0666 matters only when the call creates the file, and the process's umask then takes
        // bits away from it.
        fd = ::open(path.c_str(), OpenFlagsToPosix(nOpenFlags), 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    // The system opens a folder for reading; the framework's files are never folders.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        ::close(fd);
        return fail(EISDIR);
    }
    // Reached only on success, so a failed Open leaves no descriptor behind and does not change
    // the stored names.
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    m_strFilePath = AbsolutePath(lpszFileName);
    return TRUE;
}

void CFile::ThrowErrno(int nErrno) const
{
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

void CFile::CheckOpen() const
{
    if (m_hFile == hFileNull)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
}

namespace
{
// Repeats op (a read or write of the rest) until nCount bytes are done, retrying interruptions. A call
// that moves nothing ends the loop; nErrnoOnZero, when not 0, makes that an error.
template <class Op> UINT Transfer(UINT nCount, int nErrnoOnZero, int& nErrno, Op op)
{
    UINT nDone = 0;
    nErrno = 0;
    while (nDone < nCount)
    {
        // op gets the bytes done so far and must transfer from there. For 100 bytes, a first call
        // that moves 60 is followed by op(60) for the other 40.
        ssize_t n = op(nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            nErrno = n < 0 ? errno : nErrnoOnZero;
            break;
        }
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}
} // namespace

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    BYTE* p = static_cast<BYTE*>(lpBuf);
    int nErrno;
    // The 0 makes end of file a plain short count. An error after some bytes throws instead, and
    // the count already read is lost to the caller.
    UINT nDone =
        Transfer(nCount, 0, nErrno, [&](UINT nAt) { return ::read(m_hFile, p + nAt, nCount - nAt); });
    if (nErrno != 0)
        ThrowErrno(nErrno);
    return nDone;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    int nErrno;
    // A write that takes nothing and gives no reason means the device is full.
    Transfer(nCount, ENOSPC, nErrno, [&](UINT nAt) { return ::write(m_hFile, p + nAt, nCount - nAt); });
    if (nErrno != 0)
        ThrowErrno(nErrno);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    CheckOpen();
    // A value of nFrom other than current or end counts as begin.
    int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    if (pos < 0)
    {
        int nErrno = errno;
        // The cause is given directly, because lseek reports a position before the start as
        // EINVAL, which ErrnoToException would turn into badPath.
        AfxThrowFileException(CFileException::badSeek, nErrno, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    struct stat st;
    if (fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
    {
        int nErrno = errno;
        AfxThrowFileException(CFileException::badSeek, nErrno, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    CheckOpen();
    // A larger value would turn negative as off_t. EFBIG reaches the caller with the cause
    // diskFull.
    if (dwNewLen > static_cast<ULONGLONG>(LLONG_MAX))
        ThrowErrno(EFBIG);
    int r;
    do
    {
        r = ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen));
    } while (r != 0 && errno == EINTR);
    if (r != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // Devices and pipes cannot be synchronised; that is no error for them.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    int fd = m_hFile;
    // Forgotten before the close, so that if the error below is thrown, the destructor does not
    // close the same number again, which may by then belong to another file.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // close() frees the descriptor even when it fails; the error (EIO, ENOSPC on some file systems)
    // means written data may be lost, so it is reported. EINTR is not a failure here.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    // An attached descriptor stays open for its owner; Close(), in contrast, closes it as well.
    if (m_bCloseOnDelete)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFilePath() const
{
    return m_strFilePath;
}

CString CFile::GetFileName() const
{
    return LastComponent(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    CString strName = GetFileName();
    int nDot = strName.ReverseFind(u'.');
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    return nDot > 0 ? strName.Left(nDot) : strName;
}

// Changes only the stored names; an open descriptor and the file on disk are untouched.
void CFile::SetFilePath(LPCWSTR lpszNewName)
{
    m_strFileName = lpszNewName;
    m_strFilePath = AbsolutePath(lpszNewName);
}

void CFile::Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName)
{
    std::string from = CString(lpszOldName).ToUtf8();
    std::string to = CString(lpszNewName).ToUtf8();
    // POSIX rename replaces an existing target file. It cannot cross file systems: that fails with
    // EXDEV, which is reported as genericException.
    if (::rename(from.c_str(), to.c_str()) != 0)
        CFileException::ThrowErrno(errno, lpszOldName);
}

void CFile::Remove(LPCWSTR lpszFileName)
{
    std::string path = CString(lpszFileName).ToUtf8();
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}
