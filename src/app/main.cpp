// Quilltag: wraps the text selected in any program in HTML tags, from the tray.
#include "AppIcon.h"
#include "InstanceLock.h"
#include "QuilltagApp.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};

void ForwardSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

// The hot keys and the typing into other programs need X11; under Wayland they work through
// XWayland. Nothing to show on: say so instead of failing later.
bool ChooseDisplay()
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
    if (wayland)
        std::fputs("Quilltag runs through XWayland in this Wayland session.\n", stderr);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!ChooseDisplay())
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
    const std::unique_ptr<X11Desktop> desktop = X11Desktop::Create(error);
    if (!desktop) {
        std::fputs(qPrintable(error + u'\n'), stderr);
        return 1;
    }

    QuilltagApp quilltag(*desktop, QCoreApplication::applicationFilePath());

    // SIGTERM, SIGINT and SIGHUP end the run as Exit does, so the run's changes are stored.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) == 0) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            std::signal(signal, ForwardSignal);
    }
    QSocketNotifier signals(SignalPipe[1], QSocketNotifier::Read);
    QObject::connect(&signals, &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    // The end of the desktop session too.
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&quilltag](QSessionManager &) { quilltag.Shutdown(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&quilltag] { quilltag.Shutdown(); });

    quilltag.Start();
    return application.exec();
}
