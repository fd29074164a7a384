#include "platform/odbc/DriverOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace orvelle::odbc
{
namespace
{
const std::size_t kMaxCapturedBytes = 64 * 1024;

std::recursive_mutex& CaptureMutex()
{
    // Never destroyed: a recordset in a static object may still close while the program exits.
    static std::recursive_mutex* s_pMutex = new std::recursive_mutex;
    return *s_pMutex;
}

int g_nDepth = 0;
int g_nSavedStderr = -1;
int g_nCaptureFile = -1;

bool PassThrough()
{
    const char* pszMode = std::getenv("ORVELLE_ODBC_DRIVER_OUTPUT");
    return pszMode != nullptr && std::strcmp(pszMode, "stderr") == 0;
}

int OpenCaptureFile()
{
    int fd = memfd_create("orvelle-odbc-driver-output", MFD_CLOEXEC);
    if (fd < 0)
    {
        // Without memfd (old kernels, seccomp): an unnamed file in the temporary folder, else silence.
        fd = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    return fd;
}

// One capture file for the process, emptied for each capture: making and dropping a file for every driver
// call cost more than the call itself on a small database.
int CaptureFile()
{
    static int s_fd = -1;
    if (s_fd < 0)
    {
        s_fd = OpenCaptureFile();
        // With standard error closed the file would become it and keep what the host writes between
        // captures.
        if (s_fd >= 0 && s_fd <= STDERR_FILENO)
        {
            const int nMoved = fcntl(s_fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            close(s_fd);
            s_fd = nMoved;
        }
    }
    return s_fd;
}

// What was written since the file was emptied, and the file emptied again: standard error shares the
// file's offset, which is where writing stopped.
CString ReadCaptured(int fd)
{
    const off_t nEnd = lseek(fd, 0, SEEK_CUR);
    if (nEnd <= 0)
        return CString();
    struct CEmptyAfterwards
    {
        int fd;
        ~CEmptyAfterwards()
        {
            if (ftruncate(fd, 0) == 0)
                lseek(fd, 0, SEEK_SET);
        }
    } emptyAfterwards{fd};
    std::string text(std::min(static_cast<std::size_t>(nEnd), kMaxCapturedBytes), '\0');
    std::size_t nRead = 0;
    while (nRead < text.size())
    {
        ssize_t n = pread(fd, text.data() + nRead, text.size() - nRead, static_cast<off_t>(nRead));
        if (n <= 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    text.resize(nRead);
    return CString::FromUtf8(text);
}
} // namespace

CDriverOutputCapture::CDriverOutputCapture() : m_bHeld(true), m_bRedirected(false)
{
    CaptureMutex().lock();
    if (g_nDepth++ > 0 || PassThrough())
        return;
    std::fflush(stderr);
    int nCapture = CaptureFile();
    if (nCapture < 0)
        return;
    int nSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (nSaved < 0 || dup2(nCapture, STDERR_FILENO) < 0)
    {
        // No standard error to take (closed by the host): nothing to keep from the terminal either.
        if (nSaved >= 0)
            close(nSaved);
        return;
    }
    g_nSavedStderr = nSaved;
    g_nCaptureFile = nCapture;
    m_bRedirected = true;
}

CDriverOutputCapture::~CDriverOutputCapture()
{
    Stop();
}

CString CDriverOutputCapture::Stop()
{
    if (!m_bHeld)
        return CString();
    CString strOutput;
    if (m_bRedirected)
    {
        std::fflush(stderr);
        dup2(g_nSavedStderr, STDERR_FILENO);
        close(g_nSavedStderr);
        strOutput = ReadCaptured(g_nCaptureFile);
        g_nSavedStderr = -1;
        g_nCaptureFile = -1;
        m_bRedirected = false;
    }
    --g_nDepth;
    m_bHeld = false;
    CaptureMutex().unlock();
    return strOutput;
}
} // namespace orvelle::odbc
