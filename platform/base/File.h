// CFile: an unbuffered file over a POSIX descriptor. Paths are UTF-16 and are handed to the system as
// UTF-8, exactly as given (no '\' translation: callers normalise). Every failure throws CFileException
// with the framework's cause, errno as m_lOsError and the file name; Open reports into a caller's
// exception instead. A write is complete or throws: short writes are retried, and a full disk (ENOSPC)
// throws diskFull.
//
// On this platform: the share flags are accepted and ignored (POSIX has no mandatory sharing modes);
// descriptors are never inherited by child processes (as if modeNoInherit were always given); typeText
// and typeBinary are the same; a folder cannot be opened (accessDenied, EISDIR).
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

class CFileException;

class CFile : public CObject
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition : UINT
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };
    static const int hFileNull = -1;

    CFile();
    // Attaches an open descriptor, which the CFile does not close when it is destroyed.
    explicit CFile(int hFile);
    // Opens the file or throws CFileException.
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the descriptor; an error at that point cannot be reported, so call Close() to see it.
    ~CFile() override;

    // Opens the file; on failure returns FALSE and, when pError is given, fills it. A CFile that is
    // already open is closed first.
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    // Writes the file's data through to the device (fsync).
    virtual void Flush();
    // Closes the file, throwing when the system reports an error on closing.
    virtual void Close();
    // Closes the file and ignores any error.
    virtual void Abort();

    // The full path (the given path made absolute), the last path component, and that without extension.
    virtual CString GetFilePath() const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCWSTR lpszNewName);

    static void Rename(LPCWSTR lpszOldName, LPCWSTR lpszNewName);
    static void Remove(LPCWSTR lpszFileName);

    int m_hFile;

protected:
    [[noreturn]] void ThrowErrno(int nErrno) const;
    void CheckOpen() const;

    BOOL m_bCloseOnDelete;
    CString m_strFileName; // the path as given, for error messages
    CString m_strFilePath; // made absolute
};
