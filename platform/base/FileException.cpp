/*
 * Maps errno values to the framework's causes, words the message and throws the exception.
 * CFileException::ThrowErrno passes through ThrowOsError, which picks the cause, to
 * AfxThrowFileException, which allocates the object; callers that already know the cause go
 * straight to the last. Cause and system error are both kept, since handlers can test the broad
 * cause while the message prefers the exact system reason.
 */
#include "platform/base/FileException.h"

#include <cerrno>
#include <cstring>

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

namespace
{
// Used for the message only when there is no system error number. genericException has no case of
// its own and gets the default text.
LPCWSTR CauseText(int cause)
{
    switch (cause)
    {
        case CFileException::none: return u"No error occurred";
        case CFileException::fileNotFound: return u"The file could not be found";
        case CFileException::badPath: return u"The path is invalid";
        case CFileException::tooManyOpenFiles: return u"Too many files are open";
        case CFileException::accessDenied: return u"Access to the file was denied";
        case CFileException::invalidFile: return u"The file handle is invalid";
        case CFileException::removeCurrentDir: return u"The current folder cannot be removed";
        case CFileException::directoryFull: return u"The folder is full";
        case CFileException::badSeek: return u"The file position could not be set";
        case CFileException::hardIO: return u"A hardware error occurred";
        case CFileException::sharingViolation: return u"The file is in use";
        case CFileException::lockViolation: return u"The file is locked";
        case CFileException::diskFull: return u"The disk is full";
        case CFileException::endOfFile: return u"The end of the file was reached";
        default: return u"An unknown error occurred while accessing a file";
    }
}
} // namespace

CString CFileException::GetErrorText() const
{
    CString strReason;
    if (m_lOsError > 0)
    {
        char szBuffer[256];
        // The GNU strerror_r returns its text, in szBuffer or a static string.
        const char* pszReason = strerror_r(static_cast<int>(m_lOsError), szBuffer, sizeof(szBuffer));
        // Converted at once, because pszReason may point into szBuffer, which ends with this
        // block.
        strReason = CString::FromUtf8(pszReason);
    }
    else
    {
        strReason = CauseText(m_cause);
    }
    // For "a.txt", diskFull and no system error the text is "a.txt: The disk is full."; without a
    // name it is "The disk is full."
    if (m_strFileName.IsEmpty())
        return strReason + u'.';
    return m_strFileName + u": " + strReason + u'.';
}

// Several errors share one cause, so the cause cannot be turned back into errno: ENOSPC, EDQUOT
// and EFBIG all become diskFull. Values not listed become genericException.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno)
    {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST: return accessDenied;
        case EBADF: return invalidFile;
        case ENOTEMPTY: return removeCurrentDir;
        case ESPIPE:
        case EOVERFLOW: return badSeek;
        case EIO:
        case ENXIO:
        case ENODEV: return hardIO;
        case ETXTBSY:
        case EBUSY: return sharingViolation;
        case EDEADLK:
        case ENOLCK: return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        default: return genericException;
    }
}

int CFileException::OsErrorToException(LONG lOsError)
{
    return ErrnoToException(static_cast<int>(lOsError));
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // Zero would map to none, and the thrown exception would then say that no error occurred; it
    // is thrown as genericException instead.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
    AfxThrowFileException(genericException, lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    ThrowOsError(nErrno, lpszFileName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    // Must be created with new: CException's operator new marks the block as heap memory, and
    // without that mark the catcher's Delete() would do nothing.
    throw new CFileException(cause, lOsError, lpszFileName);
}
