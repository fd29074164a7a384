// The application object GDI needs for fonts, when the program has not made one.
#include "platform/gdi/DeviceContextQt.h"

#include <QApplication>

#include <cstdlib>

namespace orvelle::gdi
{
namespace
{
QtMessageHandler s_previousHandler = nullptr;

// Qt's start-up notes on standard error (a runtime folder it had to choose itself) mean nothing to the user
// of a command that only draws into a bitmap; warnings that matter still get through.
void QuietStartUpHandler(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (type == QtWarningMsg && strMessage.startsWith(QLatin1String("QStandardPaths:")))
    {
        return;
    }
    if (s_previousHandler)
    {
        s_previousHandler(type, context, strMessage);
    }
}
} // namespace

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
    {
        return;
    }
    // Qt keeps argc and argv for the life of the application object.
    static int s_argc = 3;
    static char s_szName[] = "orvelle";
    static char s_szPlatformOption[] = "-platform";
    static char s_szOffscreen[] = "offscreen";
    static char* s_argv[] = {s_szName, s_szPlatformOption, s_szOffscreen, nullptr};
    s_previousHandler = qInstallMessageHandler(QuietStartUpHandler);
    // A QApplication rather than a QGuiApplication, so that the window layer can still start (off screen) in
    // the same process.
    static QApplication* s_pApplication = nullptr;
    s_pApplication = new QApplication(s_argc, s_argv);
    qInstallMessageHandler(s_previousHandler);
    // Kept until the process ends, so that fonts work to the last; it goes before the globals Qt made for it
    // (registered after them, the handler runs first), which gives the font configuration back.
    std::atexit(
        []
        {
            delete s_pApplication;
            s_pApplication = nullptr;
        });
}
} // namespace orvelle::gdi
