#include "platform/win/WinError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace
{
thread_local DWORD t_dwLastError = ERROR_SUCCESS;

struct ErrorText
{
    DWORD dwCode;
    const char16_t* pszText;
};

// The texts the system gives for the codes this layer sets.
const ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, u"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, u"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, u"The system cannot open the file."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Not enough memory resources are available to process this command."},
    {ERROR_BAD_FORMAT, u"An attempt was made to load a program with an incorrect format."},
    {ERROR_INVALID_DATA, u"The data is invalid."},
    {ERROR_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {ERROR_WRITE_PROTECT, u"The media is write protected."},
    {ERROR_NOT_READY, u"The device is not ready."},
    {ERROR_GEN_FAILURE, u"A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     u"The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, u"Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, u"The pipe has been ended."},
    {ERROR_DISK_FULL, u"There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, u"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, u"The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
    {ERROR_BUSY, u"The requested resource is in use."},
    {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The filename or extension is too long."},
    {ERROR_MORE_DATA, u"More data is available."},
    {ERROR_NO_MORE_ITEMS, u"No more data is available."},
    {ERROR_DIRECTORY, u"The directory name is invalid."},
    {ERROR_BADDB, u"The configuration registry database is corrupt."},
    {ERROR_BADKEY, u"The configuration registry key is invalid."},
    {ERROR_CANTOPEN, u"The configuration registry key could not be opened."},
    {ERROR_CANTREAD, u"The configuration registry key could not be read."},
    {ERROR_CANTWRITE, u"The configuration registry key could not be written."},
    {ERROR_DLL_INIT_FAILED, u"A dynamic link library (DLL) initialization routine failed."},
    {ERROR_IO_DEVICE, u"The request could not be performed because of an I/O device error."},
    {ERROR_NO_ASSOCIATION, u"No application is associated with the specified file for this operation."},
    {ERROR_INVALID_WINDOW_HANDLE, u"Invalid window handle."},
    {ERROR_INVALID_MENU_HANDLE, u"Invalid menu handle."},
    {ERROR_INVALID_CURSOR_HANDLE, u"Invalid cursor handle."},
    {ERROR_NO_TIMER_RESOURCES, u"No timers are available."},
    {ERROR_TLW_WITH_WSCHILD, u"Cannot create a top-level child window."},
    {ERROR_CANNOT_FIND_WND_CLASS, u"Cannot find window class."},
    {ERROR_WINDOW_OF_OTHER_THREAD, u"Invalid window; it belongs to other thread."},
    {ERROR_CLASS_ALREADY_EXISTS, u"Class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"Class does not exist."},
    {ERROR_CLASS_HAS_WINDOWS, u"Class still has open windows."},
    {ERROR_INVALID_INDEX, u"Invalid index."},
    {ERROR_CONTROL_ID_NOT_FOUND, u"Control ID not found."},
    {ERROR_CHILD_WINDOW_MENU, u"Child windows cannot have menus."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"The specified resource name cannot be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, u"The specified resource language ID cannot be found in the image file."},
};
} // namespace

DWORD GetLastError()
{
    return t_dwLastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_dwLastError = dwErrCode;
}

DWORD OrvelleErrnoToWin32(int nErrno)
{
    switch (nErrno)
    {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EBUSY:
        case ETXTBSY: return ERROR_BUSY;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EIO: return ERROR_IO_DEVICE;
        case EPIPE: return ERROR_BROKEN_PIPE;
        case ELOOP: return ERROR_INVALID_NAME;
        case ENOTSUP: return ERROR_NOT_SUPPORTED;
        default: return ERROR_GEN_FAILURE;
    }
}

DWORD OrvelleSetLastErrorFromErrno(int nErrno)
{
    DWORD dwCode = OrvelleErrnoToWin32(nErrno);
    SetLastError(dwCode);
    return dwCode;
}

DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize, void*)
{
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (const ErrorText& entry : kErrorTexts)
    {
        if (entry.dwCode != dwMessageId)
        {
            continue;
        }
        std::u16string_view text(entry.pszText);
        // Without a width limit the system ends its texts with CR LF; with one, the line break is left out.
        bool bLineBreak = (dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == 0;
        size_t nLength = text.size() + (bLineBreak ? 2 : 0);
        if (nSize < nLength + 1)
        {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::copy(text.begin(), text.end(), lpBuffer);
        if (bLineBreak)
        {
            lpBuffer[text.size()] = u'\r';
            lpBuffer[text.size() + 1] = u'\n';
        }
        lpBuffer[nLength] = 0;
        return static_cast<DWORD>(nLength);
    }
    SetLastError(317); // ERROR_MR_MID_NOT_FOUND: no text for this code
    return 0;
}
