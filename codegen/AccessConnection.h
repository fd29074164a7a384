// How the module connects to a local Access database, for the table reader that runs while a page is
// generated and for the General page's list of tables: one connection string, and one rule for the paths it
// cannot carry. The path goes into the string unquoted, and the driver knows no quoting for it: a ";" would
// end the path there and make the rest another attribute of the connection.
#pragma once

#include "codegen/ReaderMessages.h"
#include "platform/base/String.h"
#include "platform/win/FileSystem.h"

// "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" and the path; FALSE (and no string) for a path with ";".
inline BOOL AccessConnectString(LPCWSTR pszPath, CString& strConnect)
{
    if (CString(pszPath).Find(u';') >= 0)
    {
        return FALSE;
    }
    strConnect.Format(u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=%s", pszPath);
    return TRUE;
}

// What the user is told about a path that AccessConnectString refuses.
inline CString AccessPathRefusedText(LPCWSTR pszPath)
{
    return u"The Access database \"" + CString(pszPath) +
           u"\" cannot be opened: the database driver cannot take a path that contains \";\". "
           u"Rename the file or its folder.";
}

// What is wrong with a database file that the driver would not open or list and said nothing about.
inline CString AccessUnopenableText(LPCWSTR pszPath)
{
    DWORD dwAttributes = GetFileAttributesW(pszPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return u"The Access database " + Quoted(pszPath) + u" does not exist.";
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Quoted(pszPath) + u" is a folder, not an Access database.";
    return u"The file " + Quoted(pszPath) + u" is not an Access database, or the driver cannot read it.";
}
