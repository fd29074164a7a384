#include "platform/base/ArchiveException.h"

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

CString CArchiveException::GetErrorText() const
{
    LPCWSTR pszWhat;
    switch (m_cause)
    {
        case none: pszWhat = u"No error occurred"; break;
        case readOnly: pszWhat = u"Tried to write into an archive opened for loading"; break;
        case endOfFile: pszWhat = u"Unexpected end of file while reading"; break;
        case writeOnly: pszWhat = u"Tried to read from an archive opened for storing"; break;
        case badIndex: pszWhat = u"Invalid file format"; break;
        case badClass: pszWhat = u"Unexpected object type while reading"; break;
        case badSchema: pszWhat = u"Unsupported format version while reading"; break;
        default: pszWhat = u"An unknown error occurred while accessing an archive"; break;
    }
    CString strText(pszWhat);
    if (!m_strFileName.IsEmpty())
        strText += u" \"" + m_strFileName + u"\"";
    strText += u'.';
    return strText;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
