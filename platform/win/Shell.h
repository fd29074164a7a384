// The shell's "open" verb: the desktop's opener (xdg-open) is started directly, without a shell, with the
// file or address as its one argument; the call does not wait for it.
#pragma once

#include "platform/win/WinTypes.h"

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// lpOperation "open" or nullptr; lpParameters and lpDirectory are not used by "open" of a document. A result
// above 32 means the opener was started; SE_ERR_FNF when a file path names nothing, SE_ERR_NOASSOC when there
// is no opener or the verb is another.
ORVELLE_EXPORT HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                                       LPCWSTR lpDirectory, int nShowCmd);

// The program started for "open" (default "xdg-open", found on PATH); nullptr restores the default. Tests
// point it at a program that records its arguments.
ORVELLE_EXPORT void OrvelleSetShellOpenProgramForTesting(const char* pszProgram);
