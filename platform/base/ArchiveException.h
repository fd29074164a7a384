// Errors of CArchive: reading past the end of the stream, using an archive in the wrong direction.
#pragma once

#include "platform/base/Exception.h"
#include "platform/base/String.h"

class CArchiveException : public CException
{
public:
    enum
    {
        none = 0,
        generic = 1,
        genericException = generic,
        readOnly = 2,  // tried to write into an archive opened for loading
        endOfFile = 3, // reached the end of the stream while reading an item
        writeOnly = 4, // tried to read from an archive opened for storing
        badIndex = 5,
        badClass = 6,
        badSchema = 7
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    CString GetErrorText() const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
