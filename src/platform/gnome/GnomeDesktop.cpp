// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeDesktop.h"

#include "platform/PlatformLog.h"

// Builds the GNOME backend and hands out its parts as one set of services. Create asks for
// mutter's remote desktop before it constructs anything, and can check the keymap only afterwards,
// because the keyboard makes it while being constructed. Either failure sets Error and returns
// null; missing custom shortcuts only add to Notice, and the desktop is still returned. Keys and
// clipboard work through the one Session member.
std::unique_ptr<GnomeDesktop> GnomeDesktop::Create(std::unique_ptr<WaylandConnection> Connection,
                                                   const QString &ProgramPath, QString &Error,
                                                   QString &Notice)
{
    if (!MutterRemoteDesktop::Available()) {
        Error = QStringLiteral(
            "GNOME lends no remote desktop to Quilltag (org.gnome.Mutter.RemoteDesktop is not on "
            "the session bus), so it can neither paste nor use the clipboard in GNOME's windows. "
            "Start it with QT_QPA_PLATFORM=xcb to work through XWayland, in X11 programs only.");
        qCCritical(lcPlatform, "mutter's remote desktop is missing");
        return nullptr;
    }
    std::unique_ptr<GnomeDesktop> desktop(new GnomeDesktop(std::move(Connection), ProgramPath));
    if (!desktop->Keys.Ready()) {
        Error = QStringLiteral("Quilltag found no keyboard layout in this GNOME session.");
        qCCritical(lcPlatform, "the GNOME backend has no keymap");
        return nullptr;
    }
    QString why;
    if (!GnomeShortcutHotKeys::Available(why)) {
        qCWarning(lcPlatform, "no GNOME custom shortcuts: %s", qPrintable(why));
        Notice += (Notice.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                  QStringLiteral("Quilltag's hot keys cannot work in this GNOME session: %1. "
                                 "GNOME lets no program take keys itself.")
                      .arg(why);
    }
    return desktop;
}

// Members are built in the order the class declares them, so Connection and Session exist before
// Keys and BoardBackend take references to them. Destruction runs backwards, which lets the
// keyboard's destructor still release its keys through Session.
GnomeDesktop::GnomeDesktop(std::unique_ptr<WaylandConnection> connection,
                           const QString &ProgramPath)
    : Connection(std::move(connection)), Keys(*Connection, Session), BoardBackend(Session),
      Board(BoardBackend), HotKeyBindings(ProgramPath)
{}

PlatformServices GnomeDesktop::Services()
{
    return {Keys, Windows, Board, HotKeyBindings, Startup};
}
