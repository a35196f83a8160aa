// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses between the X11 and the Wayland backend for the session the program starts in.
#include "platform/NativePlatform.h"
#include "platform/PlatformLog.h"
#include "platform/gnome/GnomeDesktop.h"
#include "platform/kde/KdeDesktop.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/x11/X11Desktop.h"

#include <QFile>
#include <QGuiApplication>

namespace {

QString XWaylandLimits()
{
    return QStringLiteral("It can copy from and paste into only the programs that run through "
                          "XWayland, and its hot keys work only while such a program is in "
                          "front.");
}

// KWin lends its fake keyboard only to a program that an installed desktop file names by its
// absolute path: one started from elsewhere (a build tree) is told how to get it.
QString KWinRefusal()
{
    // Before the application exists: the path KWin itself reads.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QStringLiteral(
               "KWin lends its keyboard for pasting only to programs that an installed desktop "
               "file names, and none names %1. Install Quilltag (its package or \"cmake "
               "--install\"), or put a file %2 with the lines \"[Desktop Entry]\", "
               "\"Type=Application\", \"Name=Quilltag\", \"Exec=%1\" and "
               "\"X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_kwin_keystate\", then "
               "start Quilltag again")
        .arg(program, QStringLiteral("~/.local/share/applications/com.velmora.Quilltag.desktop"));
}

} // namespace

DisplayChoice ChooseDisplay()
{
    DisplayChoice choice;
    // An empty variable names no display.
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        choice.Error = QStringLiteral("Quilltag needs a graphical desktop session (X11 or "
                                      "Wayland), and none was found: neither DISPLAY nor "
                                      "WAYLAND_DISPLAY is set.");
        return choice;
    }
    // A user who asks Qt for X11 gets the XWayland program, as before the Wayland backend.
    const bool xcbAsked = qgetenv("QT_QPA_PLATFORM").startsWith("xcb");
    if (xcbAsked && !x11) {
        // Qt would stop the program on the spot without an X display.
        choice.Error = QStringLiteral("QT_QPA_PLATFORM asks for X11, and there is no X display: "
                                      "DISPLAY is not set.");
        return choice;
    }
    if (wayland && !xcbAsked) {
        QString error;
        const WaylandDesktop::Offered offered = WaylandDesktop::AskCompositor(error);
        const QStringList &missing = offered.MissingProtocols;
        if (error.isEmpty() && missing.isEmpty()) {
            // Qt's Wayland plugin is a package of its own; without it Qt goes on to X11.
            choice.QtPlatform = x11 ? "wayland;xcb" : "wayland";
            // Where the compositor draws the title bars, Qt's own would only be in the way, and
            // looking for them loads the GPU's whole driver (some 50 MB) into a program that
            // draws its windows in software.
            if (offered.DecoratesWindows &&
                !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
                qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
            return choice;
        }
        const bool kwinRefuses =
            error.isEmpty() && offered.KWin && missing.contains(u"org_kde_kwin_fake_input");
        const QString reason =
            kwinRefuses ? KWinRefusal()
            : error.isEmpty()
                ? QStringLiteral("this compositor does not offer %1").arg(missing.join(u", "))
                : error;
        qCWarning(lcPlatform, "no native Wayland backend: %s", qPrintable(reason));
        if (!x11) {
            choice.Error = QStringLiteral("Quilltag cannot work in this Wayland session: %1, "
                                          "and there is no XWayland display to fall back on.")
                               .arg(reason);
            return choice;
        }
        choice.Notice = QStringLiteral("Quilltag runs through XWayland in this Wayland session, "
                                       "since %1. %2")
                            .arg(reason, XWaylandLimits());
    } else if (wayland) {
        choice.Notice = QStringLiteral("Quilltag runs through XWayland in this Wayland session, "
                                       "as QT_QPA_PLATFORM asks. %1")
                            .arg(XWaylandLimits());
    }
    choice.QtPlatform = "xcb";
    return choice;
}

std::unique_ptr<NativePlatform> CreatePlatform(const QString &ProgramPath, QString &Error,
                                               QString &Notice)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::unique_ptr<WaylandConnection> connection = WaylandConnection::Connect(Error);
        if (!connection)
            return nullptr;
        if (connection->KWin())
            return KdeDesktop::Create(std::move(connection), Error);
        if (connection->Mutter())
            return GnomeDesktop::Create(std::move(connection), ProgramPath, Error, Notice);
        return WaylandDesktop::Create(std::move(connection), ProgramPath, Error);
    }
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && Notice.isEmpty()) {
        Notice = QStringLiteral("Quilltag runs through XWayland in this Wayland session, since "
                                "Qt's Wayland platform plugin (package qt6-wayland) is not "
                                "installed. %1")
                     .arg(XWaylandLimits());
        qCWarning(lcPlatform, "Qt started on \"%s\" in a Wayland session",
                  qPrintable(QGuiApplication::platformName()));
    }
    return X11Desktop::Create(Error);
}
