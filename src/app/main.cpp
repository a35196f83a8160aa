// Quilltag: wraps the text selected in any program in HTML tags, from the tray.
#include "AppIcon.h"
#include "AppLog.h"
#include "InstanceLock.h"
#include "NativePlatform.h"
#include "QuilltagApp.h"
#include "UnixSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>

namespace {

// The hot keys and the typing into other programs need X11; under Wayland they work through
// XWayland, for the programs that run through it. Nothing to show on: say so instead of
// failing later. Gives false when the program cannot run; Notice is what the user must know.
bool ChooseDisplay(QString &Notice)
{
    const bool x11 = qEnvironmentVariableIsSet("DISPLAY");
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fputs("Quilltag needs a graphical desktop session (X11), and none was found: "
                   "DISPLAY is not set.\n",
                   stderr);
        return false;
    }
    if (!x11) {
        std::fputs("Quilltag needs X11 for its hot keys and for typing into other programs; "
                   "this Wayland session offers no XWayland display.\n",
                   stderr);
        return false;
    }
    if (wayland) {
        Notice = QStringLiteral(
            "Quilltag runs through XWayland in this Wayland session. It can copy from and paste "
            "into only the programs that run through XWayland, and its hot keys work only while "
            "such a program is in front.");
        std::fputs(qPrintable(Notice + u'\n'), stderr);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QString waylandNotice;
    if (!ChooseDisplay(waylandNotice))
        return 1;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilltag"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(AppIcon());

    InstanceLock lock;
    if (!lock.TryLock()) {
        std::fputs("Quilltag is already running.\n", stderr);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"),
                        QStringLiteral("Quilltag is already running."), QMessageBox::Ok);
        box.exec();
        return 0;
    }

    QString error;
    const std::unique_ptr<NativePlatform> platform = CreatePlatform(error);
    if (!platform) {
        std::fputs(qPrintable(error + u'\n'), stderr);
        return 1;
    }

    QuilltagApp quilltag(platform->Services(), QCoreApplication::applicationFilePath());

    // SIGTERM, SIGINT and SIGHUP end the run as Exit does, so the run's changes are stored.
    UnixSignals signals;
    QObject::connect(&signals, &UnixSignals::Received, [] { QCoreApplication::quit(); });
    // The end of the desktop session stores the run; the session manager ends the program
    // afterwards, and a cancelled logout leaves it working.
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&quilltag](QSessionManager &) { quilltag.SessionEnding(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&quilltag] { quilltag.Shutdown(); });

    quilltag.Start(waylandNotice);
    return application.exec();
}
