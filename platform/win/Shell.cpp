#include "platform/win/Shell.h"

#include "platform/base/TextConversion.h"
#include "platform/win/WinError.h"
#include "platform/win/WinText.h"

#include <cerrno>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
std::mutex s_mutex;
std::string s_strProgram = "xdg-open";

HINSTANCE ShellResult(INT_PTR nCode)
{
    return reinterpret_cast<HINSTANCE>(nCode);
}

bool IsAddress(const std::string& strTarget)
{
    // A URI scheme: letters, digits, "+", "-", "." and then "://" or "mailto:"-like ":" before any "/".
    size_t colon = strTarget.find(':');
    if (colon == std::string::npos || colon < 2)
    {
        return false;
    }
    for (size_t i = 0; i < colon; ++i)
    {
        char ch = strTarget[i];
        bool bSchemeChar = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (i > 0 && ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.'));
        if (!bSchemeChar)
        {
            return false;
        }
    }
    return true;
}
} // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR, LPCWSTR, int)
{
    std::u16string_view verb = lpOperation ? lpOperation : u"open";
    if (!orvelle::win::EqualNoCase(verb, u"open") || !lpFile || !*lpFile)
    {
        SetLastError(!lpFile || !*lpFile ? ERROR_FILE_NOT_FOUND : ERROR_NO_ASSOCIATION);
        return ShellResult(!lpFile || !*lpFile ? SE_ERR_FNF : SE_ERR_NOASSOC);
    }
    std::string strTarget = Utf16ToUtf8(lpFile);
    if (!IsAddress(strTarget))
    {
        struct stat st
        {
        };
        if (stat(strTarget.c_str(), &st) != 0)
        {
            DWORD dwError = OrvelleSetLastErrorFromErrno(errno);
            return ShellResult(dwError == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
        }
        // The opener would read a leading "-" as an option of its own.
        if (strTarget[0] == '-')
        {
            strTarget = "./" + strTarget;
        }
    }
    std::string strProgram;
    {
        std::lock_guard lock(s_mutex);
        strProgram = s_strProgram;
    }
    char* argv[] = {strProgram.data(), strTarget.data(), nullptr};
    pid_t pid = 0;
    int nError = posix_spawnp(&pid, strProgram.c_str(), nullptr, nullptr, argv, environ);
    if (nError != 0)
    {
        SetLastError(nError == ENOENT ? ERROR_NO_ASSOCIATION : OrvelleErrnoToWin32(nError));
        return ShellResult(nError == ENOENT   ? SE_ERR_NOASSOC
                           : nError == ENOMEM ? SE_ERR_OOM
                                              : SE_ERR_ACCESSDENIED);
    }
    // The caller does not wait; a thread of our own collects the opener's exit so that it leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return ShellResult(42);
}

void OrvelleSetShellOpenProgramForTesting(const char* pszProgram)
{
    std::lock_guard lock(s_mutex);
    s_strProgram = pszProgram ? pszProgram : "xdg-open";
}
