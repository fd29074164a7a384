#include "host/publish/PreviewServer.h"

#include "host/HostError.h"
#include "host/HostPaths.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
bool CanConnect(int nPort)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(nPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool bOk = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return bOk;
}

bool FindOnPath(const char* pszName)
{
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "/usr/bin:/bin";
    std::size_t nStart = 0;
    while (nStart <= strPath.size())
    {
        std::size_t nEnd = strPath.find(':', nStart);
        std::string strDir =
            strPath.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        std::string strFile = JoinPath(strDir.empty() ? std::string(".") : strDir, pszName);
        if (access(strFile.c_str(), X_OK) == 0)
            return true;
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    return false;
}

void Sleep(long nMilliseconds)
{
    timespec ts{nMilliseconds / 1000, (nMilliseconds % 1000) * 1000000};
    nanosleep(&ts, nullptr);
}

// How php ended, for messages: its exit status, or 128 and the number of the signal that ended it.
std::string PhpExitText(int nStatus)
{
    int nCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    return "(php exit status " + std::to_string(nCode) + ")";
}

// Stops the whole process group: politely first, then for good.
void StopGroup(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 50; ++i)
    {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            kill(-pid, SIGKILL); // workers that outlive their parent
            return;
        }
        Sleep(100);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
} // namespace

int CPreviewServer::FindFreePort()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw CHostError(std::string("cannot open a socket: ") + std::strerror(errno));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &nLength) != 0)
    {
        int nErrno = errno;
        close(fd);
        throw CHostError(std::string("cannot find a free port on 127.0.0.1: ") + std::strerror(nErrno));
    }
    close(fd);
    return ntohs(addr.sin_port);
}

int CPreviewServer::Serve(const std::string& strFolder, int nPort, const std::string& strStartPath,
                          std::ostream& out)
{
    if (!FindOnPath("php"))
        throw CHostError(
            "the preview needs PHP's command-line program `php`, which is not on PATH; install the "
            "Debian package php-cli (`./run setup` does)");
    if (CanConnect(nPort))
        throw CHostError("port " + std::to_string(nPort) +
                         " on 127.0.0.1 is already in use; choose another with --port");

    sigset_t stopSignals, oldMask;
    sigemptyset(&stopSignals);
    for (int nSignal : {SIGINT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&stopSignals, nSignal);
    sigprocmask(SIG_BLOCK, &stopSignals, &oldMask);

    std::string strAddress = "127.0.0.1:" + std::to_string(nPort);
    pid_t pid = fork();
    if (pid < 0)
    {
        int nErrno = errno;
        sigprocmask(SIG_SETMASK, &oldMask, nullptr);
        throw CHostError(std::string("cannot start the preview server: ") + std::strerror(nErrno));
    }
    if (pid == 0)
    {
        sigprocmask(SIG_SETMASK, &oldMask, nullptr);
        setsid();
        setenv("PHP_CLI_SERVER_WORKERS", "4", 1);
        execlp("php", "php", "-S", strAddress.c_str(), "-t", strFolder.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "orvelle-host: cannot run php: %s\n", std::strerror(errno));
        _exit(127);
    }

    auto ended = [&](int& nStatus) { return waitpid(pid, &nStatus, WNOHANG) == pid; };
    int nStatus = 0;
    bool bUp = false;
    for (int i = 0; i < 200 && !bUp; ++i)
    {
        if (ended(nStatus))
        {
            sigprocmask(SIG_SETMASK, &oldMask, nullptr);
            throw CHostError("the preview server stopped at once " + PhpExitText(nStatus));
        }
        bUp = CanConnect(nPort);
        if (!bUp)
            Sleep(50);
    }
    if (!bUp)
    {
        StopGroup(pid);
        sigprocmask(SIG_SETMASK, &oldMask, nullptr);
        throw CHostError("the preview server did not answer on " + strAddress + " within 10 seconds");
    }
    out << "Serving the preview at http://" << strAddress << "/" << strStartPath << "\n"
        << "Press Ctrl-C to stop." << std::endl;

    bool bStopped = false;
    bool bEnded = false;
    while (!bStopped && !bEnded)
    {
        int nSignal = 0;
        if (sigwait(&stopSignals, &nSignal) != 0)
            continue;
        if (nSignal == SIGCHLD)
            bEnded = ended(nStatus);
        else
            bStopped = true;
    }
    if (!bEnded)
        StopGroup(pid);
    else
        kill(-pid, SIGKILL);
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    if (bEnded)
        throw CHostError("the preview server stopped by itself " + PhpExitText(nStatus));
    out << "Preview stopped." << std::endl;
    return 0;
}
