// Files and directories. Paths are used as given, converted from UTF-16 to UTF-8; no separator is translated.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(-1))
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Creates one directory (its parent must exist): ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED.
ORVELLE_EXPORT BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL, with FILE_ATTRIBUTE_READONLY for a file this user may
// not write; INVALID_FILE_ATTRIBUTES with the last error when the path names nothing.
ORVELLE_EXPORT DWORD GetFileAttributesW(LPCWSTR lpFileName);
// Deletes a file; a directory is refused with ERROR_ACCESS_DENIED.
ORVELLE_EXPORT BOOL DeleteFileW(LPCWSTR lpFileName);
