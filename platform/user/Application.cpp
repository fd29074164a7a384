#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/user/Windowing.h"

#include <QDir>
#include <QLibraryInfo>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvelle::user
{
void StartMessageBoxes();

namespace
{
QApplication* s_pApplication = nullptr;
bool s_bStartFailed = false;

// Qt keeps pointers to the arguments for the life of the application.
int s_argc = 1;
char s_szProgram[] = "orvelle";
char s_szPlatformOption[] = "-platform";
char s_szPlatform[64] = "";
char* s_argv[] = {s_szProgram, s_szPlatformOption, s_szPlatform, nullptr};

bool ConnectsWithin(int fd, const sockaddr* pAddress, socklen_t nLength, int nMilliseconds)
{
    int nFlags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, nFlags | O_NONBLOCK);
    if (connect(fd, pAddress, nLength) == 0)
    {
        return true;
    }
    if (errno != EINPROGRESS)
    {
        return false;
    }
    pollfd pfd{fd, POLLOUT, 0};
    if (poll(&pfd, 1, nMilliseconds) != 1)
    {
        return false;
    }
    int nError = 0;
    socklen_t nSize = sizeof(nError);
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nSize) == 0 && nError == 0;
}

bool UnixSocketAnswers(const std::string& strPath, bool bAbstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t nOffset = bAbstract ? 1 : 0;
    if (strPath.size() + nOffset >= sizeof(address.sun_path))
    {
        return false;
    }
    std::memcpy(address.sun_path + nOffset, strPath.data(), strPath.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return false;
    }
    auto nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + nOffset + strPath.size());
    bool bAnswers = ConnectsWithin(fd, reinterpret_cast<sockaddr*>(&address), nLength, 1000);
    close(fd);
    return bAnswers;
}

bool TcpAnswers(const std::string& strHost, int nPort)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pResults = nullptr;
    if (getaddrinfo(strHost.c_str(), std::to_string(nPort).c_str(), &hints, &pResults) != 0)
    {
        return false;
    }
    bool bAnswers = false;
    for (addrinfo* p = pResults; p && !bAnswers; p = p->ai_next)
    {
        int fd = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
        if (fd >= 0)
        {
            bAnswers = ConnectsWithin(fd, p->ai_addr, p->ai_addrlen, 1000);
            close(fd);
        }
    }
    freeaddrinfo(pResults);
    return bAnswers;
}

// DISPLAY is "[host]:number[.screen]"; without a host (or "unix") the server listens on a local socket.
bool XServerAnswers()
{
    const char* pszDisplay = std::getenv("DISPLAY");
    if (!pszDisplay || !*pszDisplay)
    {
        return false;
    }
    std::string strDisplay = pszDisplay;
    size_t nColon = strDisplay.rfind(':');
    if (nColon == std::string::npos)
    {
        return false;
    }
    std::string strHost = strDisplay.substr(0, nColon);
    int nNumber = std::atoi(strDisplay.c_str() + nColon + 1);
    if (strHost.empty() || strHost == "unix")
    {
        std::string strSocket = "/tmp/.X11-unix/X" + std::to_string(nNumber);
        return UnixSocketAnswers(strSocket, false) || UnixSocketAnswers(strSocket, true);
    }
    return TcpAnswers(strHost, 6000 + nNumber);
}

bool PlatformPluginInstalled(const char* pszPrefix)
{
    QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QString::fromLatin1(pszPrefix) + QStringLiteral("*")}, QDir::Files)
                .isEmpty();
}

bool WaylandAnswers()
{
    const char* pszDisplay = std::getenv("WAYLAND_DISPLAY");
    if (!pszDisplay || !*pszDisplay || !PlatformPluginInstalled("libqwayland"))
    {
        return false;
    }
    std::string strSocket = pszDisplay;
    if (strSocket[0] != '/')
    {
        const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
        if (!pszRuntime)
        {
            return false;
        }
        strSocket = std::string(pszRuntime) + "/" + strSocket;
    }
    return UnixSocketAnswers(strSocket, false);
}

// The platforms Qt tries in order; offscreen always comes last, so a display that answers our probe but
// then refuses Qt still leaves working windows.
std::string ChoosePlatforms(DWORD dwFlags)
{
    if (dwFlags & ORVELLE_WINDOWING_OFFSCREEN)
    {
        return "offscreen";
    }
    const char* pszChosen = std::getenv("QT_QPA_PLATFORM");
    if (pszChosen && *pszChosen)
    {
        return std::string(pszChosen);
    }
    std::string strPlatforms;
    if (WaylandAnswers())
    {
        strPlatforms += "wayland;";
    }
    if (XServerAnswers())
    {
        strPlatforms += "xcb;";
    }
    return strPlatforms + "offscreen";
}

QtMessageHandler s_pfnPreviousHandler = nullptr;

// The offscreen platform reports every window manager request it cannot follow (raising a window, size
// hints), and Qt notes the runtime folder it had to choose itself; neither means anything to our user.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (type == QtWarningMsg && (strMessage.startsWith(QLatin1String("This plugin does not support")) ||
                                 strMessage.startsWith(QLatin1String("QStandardPaths:"))))
    {
        return;
    }
    if (s_pfnPreviousHandler)
    {
        s_pfnPreviousHandler(type, context, strMessage);
    }
    else
    {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, strMessage)));
    }
}

QApplication* Start(DWORD dwFlags)
{
    if (s_pApplication)
    {
        return s_pApplication;
    }
    if (auto* pExisting = qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        s_pApplication = pExisting;
    }
    else if (QCoreApplication::instance())
    {
        std::fprintf(stderr, "windows cannot start: the process already has an application object without "
                             "widgets\n");
        s_bStartFailed = true;
        return nullptr;
    }
    else
    {
        std::string strPlatforms = ChoosePlatforms(dwFlags);
        std::snprintf(s_szPlatform, sizeof(s_szPlatform), "%s", strPlatforms.c_str());
        s_argc = 3;
        s_pfnPreviousHandler = qInstallMessageHandler(QuietMessages);
        s_pApplication = new QApplication(s_argc, s_argv);
    }
    s_pApplication->setQuitOnLastWindowClosed(false);
    InstallInputBridge(s_pApplication);
    StartQueue();
    StartMessageBoxes();
    return s_pApplication;
}
} // namespace

QApplication* EnsureApplication()
{
    if (!s_pApplication && !s_bStartFailed)
    {
        Start(0);
    }
    return s_pApplication;
}

bool IsGuiThread()
{
    return !s_pApplication || QThread::currentThread() == s_pApplication->thread();
}
} // namespace orvelle::user

using namespace orvelle::user;

BOOL OrvelleInitWindowing(DWORD dwFlags)
{
    return Start(dwFlags) != nullptr;
}

BOOL OrvelleIsWindowingStarted()
{
    return s_pApplication != nullptr;
}

BOOL OrvelleHasDisplay()
{
    if (!s_pApplication)
    {
        return FALSE;
    }
    QString strPlatform = QGuiApplication::platformName();
    return strPlatform != QStringLiteral("offscreen") && strPlatform != QStringLiteral("minimal");
}

void OrvelleShutdownWindowing()
{
    if (!s_pApplication)
    {
        return;
    }
    for (CWindowRecord* pTop : std::vector<CWindowRecord*>(TopLevelWindows()))
    {
        if (WindowPtr pRecord = FindWindowRecord(pTop->m_hWnd))
        {
            DestroyWindow(pRecord->m_hWnd);
        }
    }
    DeleteBuriedWidgets();
}
