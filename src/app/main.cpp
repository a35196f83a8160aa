// SPDX-License-Identifier: GPL-3.0-or-later
// Quilltag: wraps the text selected in any program in HTML tags, from the tray.
#include "app/AppIcon.h"
#include "app/AppLog.h"
#include "app/QuilltagApp.h"
#include "app/TriggerChannel.h"
#ifdef Q_OS_UNIX
#include "app/UnixSignals.h"
#endif
#include "core/InstanceLock.h"
#include "core/Licence.h"
#include "core/TriggerRequest.h"
#include "platform/NativePlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>
#include <cstring>
#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// A Windows program without a console of its own prints nowhere: what its options print goes to
// the console it was started from, unless its output is redirected already.
void UseParentConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((output && output != INVALID_HANDLE_VALUE) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::FILE *stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
}
#endif

// "quilltag --trigger ...": hands the request to the running program and ends, without a
// window: the compositor runs it for each hot key.
int RunTrigger(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quilltag"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    const QStringList words = QCoreApplication::arguments().mid(2);
    QString message;
    const std::optional<TriggerRequest> request = TriggerRequest::Parse(words, message);
    if (!request) {
        std::fputs(qPrintable(message + u'\n'), stderr);
        return 2;
    }
    const int result = TriggerChannel::Send(*request, message);
    if (result != 0)
        std::fputs(qPrintable(message + u'\n'), stderr);
    return result;
}

const char *Usage()
{
    return "Usage: quilltag [--help | --version]\n"
           "       quilltag --trigger activate | group G | tag G T [--shift] | hotkey N [--shift]\n"
           "       quilltag --trigger properties\n"
           "\n"
           "Without options, starts Quilltag in the tray of the desktop session: select text in\n"
           "any program and press F12 (or click the tray icon) to wrap it in a tag.\n"
           "--trigger hands a hot key's request to the running Quilltag, for desktops whose\n"
           "compositor takes the hot keys; it ends with 0 when the request was taken, 1 when\n"
           "Quilltag refused it, 2 for unknown words and 3 when Quilltag is not running.\n"
           "See quilltag(1) and the help in the tray menu.\n";
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    if (argc > 1)
        UseParentConsole();
#endif
    RouteLogOutput();
    // Options that only print end at once, with or without a desktop or a running Quilltag.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("quilltag " QUILLTAG_VERSION "\n", stdout);
        std::fputs(LicenceNotice, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--trigger") == 0)
        return RunTrigger(argc, argv);

    const DisplayChoice display = ChooseDisplay();
    if (!display.Error.isEmpty()) {
        std::fputs(qPrintable(display.Error + u'\n'), stderr);
        return 1;
    }
    if (!display.QtPlatform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.QtPlatform);
    QApplication application(argc, argv);
    // Qt has taken its own options (-session from the session manager, -style, ...); any other
    // word is a mistake, and must not start a second program in the tray.
    if (const QStringList unknown = QCoreApplication::arguments().mid(1); !unknown.isEmpty()) {
        std::fputs(
            qPrintable(QStringLiteral("quilltag: unknown option \"%1\"\n").arg(unknown.first())),
            stderr);
        std::fputs(Usage(), stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Quilltag"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(AppIcon());
    // The app id of the program's windows on Wayland, and the desktop entry it belongs to.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmora.Quilltag"));

    InstanceLock lock;
    if (!lock.TryLock()) {
        std::fputs("Quilltag is already running.\n", stderr);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"),
                        QStringLiteral("Quilltag is already running."), QMessageBox::Ok);
        box.exec();
        return 0;
    }

    QString error;
    QString notice = display.Notice;
    const std::unique_ptr<NativePlatform> platform =
        CreatePlatform(QCoreApplication::applicationFilePath(), error, notice);
    if (!platform) {
        std::fputs(qPrintable(error + u'\n'), stderr);
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"), error, QMessageBox::Ok);
        box.exec();
        return 1;
    }
    if (!notice.isEmpty())
        std::fputs(qPrintable(notice + u'\n'), stderr);

    QuilltagApp quilltag(platform->Services(), QCoreApplication::applicationFilePath());

#ifdef Q_OS_UNIX
    // SIGTERM, SIGINT and SIGHUP end the run as Exit does, so the run's changes are stored.
    UnixSignals signals;
    QObject::connect(&signals, &UnixSignals::Received, [] { QCoreApplication::quit(); });
#endif
    // The end of the desktop session stores the run; the session manager ends the program
    // afterwards, and a cancelled logout leaves it working.
    QObject::connect(&application, &QGuiApplication::commitDataRequest,
                     [&quilltag](QSessionManager &) { quilltag.SessionEnding(); });
    platform->WhenSessionEnds([&quilltag] { quilltag.SessionEnding(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&quilltag] { quilltag.Shutdown(); });

    // Where the compositor takes the hot keys, they reach the program through this channel.
    TriggerChannel triggers(
        [&quilltag](const TriggerRequest &Request) { return quilltag.Trigger(Request); });
    if (!triggers.Listen(error))
        notice += (notice.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                  QStringLiteral("Quilltag cannot take requests from \"quilltag --trigger\": %1")
                      .arg(error);

    quilltag.Start(notice);
    return application.exec();
}
