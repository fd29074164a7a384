// Version information of a module file. The version resource has the VS_VERSIONINFO layout of Windows; the
// resource compiler also places it in the module's section ".orvelle.version", so that it is read from the
// file on disk without loading the module or running any of its code.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#define ORVELLE_VERSION_SECTION ".orvelle.version"

struct VS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "Windows layout");

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VOS__WINDOWS32 0x00000004L
#define VOS_NT_WINDOWS32 0x00040004L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L

// The size of the file's version block, or 0: ERROR_FILE_NOT_FOUND, ERROR_BAD_FORMAT (not a module file),
// ERROR_RESOURCE_TYPE_NOT_FOUND (no version resource). *lpdwHandle is set to 0.
ORVELLE_EXPORT DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
// Copies the version block; fails with ERROR_INSUFFICIENT_BUFFER when dwLen is smaller than the block.
ORVELLE_EXPORT BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// "\" gives the VS_FIXEDFILEINFO (length in bytes); "\StringFileInfo\040904b0\ProductName" a text (length in
// characters, the terminating zero included); "\VarFileInfo\Translation" the language and code page pairs
// (length in bytes). Keys match ignoring case.
ORVELLE_EXPORT BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen);
