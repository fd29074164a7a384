// Modules: the handle of a shared object is its base address; the loader runs the module's entry point and
// refuses a module whose entry point reports failure.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define ERROR_BAD_EXE_FORMAT 193L

// nullptr names the program; otherwise a loaded shared object whose file name (without folder) matches,
// ignoring case. The Windows names of the system libraries the platform provides ("UxTheme.dll") name our
// files for them (see SystemLibraries.h).
ORVELLE_EXPORT HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
// The module's absolute path. A path longer than the buffer is cut to nSize - 1 characters, terminated, and
// nSize is returned with ERROR_INSUFFICIENT_BUFFER.
ORVELLE_EXPORT DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// Loads a module (dlopen, all symbols bound now, kept local). Its resources are registered and its entry
// point (see DllEntryPoint.h) runs with DLL_PROCESS_ATTACH while it loads; when the entry point reports
// failure the module is unloaded at once and nullptr is returned with ERROR_DLL_INIT_FAILED. Other failures:
// ERROR_MOD_NOT_FOUND (no such file), ERROR_BAD_EXE_FORMAT (not a loadable module). The reason in words is in
// OrvelleGetLoadErrorText(). A Windows system library's name without a folder ("UxTheme.dll") loads our file
// for it from the platform library's folder (see SystemLibraries.h).
ORVELLE_EXPORT HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
// Drops one reference taken by LoadLibraryW; the last one unloads the module (DLL_PROCESS_DETACH runs, then
// its resources are unregistered).
ORVELLE_EXPORT BOOL FreeLibrary(HMODULE hLibModule);
// An exported symbol of that module itself (not of the libraries it depends on).
ORVELLE_EXPORT FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// The module that holds an address (code or data), or nullptr.
ORVELLE_EXPORT HMODULE OrvelleModuleFromAddress(const void* pAddress);
// Why the calling thread's last LoadLibraryW or OrvelleCheckLoadedModule failed, in words (empty after
// success).
ORVELLE_EXPORT LPCWSTR OrvelleGetLoadErrorText();
// For a host that loads modules with dlopen itself: the module handle of a dlopen handle, and whether the
// module's entry point accepted the attach. Returns ERROR_SUCCESS, or ERROR_DLL_INIT_FAILED (the caller then
// dlcloses the module), or ERROR_INVALID_HANDLE; the text is in OrvelleGetLoadErrorText().
ORVELLE_EXPORT DWORD OrvelleCheckLoadedModule(void* pDlHandle, HMODULE* phModule);
