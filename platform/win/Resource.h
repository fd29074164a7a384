// Module resources: found by type and name in the table of one module. Names and types written as text match
// ignoring case ("#123" stands for the number 123); numeric ones match by value.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
// The initial list entries of a dialog's controls, under the dialog's own name (the framework's type).
#define RT_DLGINIT MAKEINTRESOURCEW(240)

// hModule nullptr is the program. Fails with ERROR_RESOURCE_DATA_NOT_FOUND (the module has no table),
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND.
ORVELLE_EXPORT HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// The data stays where the module holds it, for as long as the module is loaded; nothing needs freeing.
ORVELLE_EXPORT HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
ORVELLE_EXPORT LPVOID LockResource(HGLOBAL hResData);
ORVELLE_EXPORT DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
ORVELLE_EXPORT BOOL FreeResource(HGLOBAL hResData);
