// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KdeDesktop.h"

#include "platform/PlatformLog.h"

// Starts the KDE backend whole or not at all. The constructor builds the parts, and then the
// keyboard, clipboard, windows and hot keys are each asked whether they are ready. If one is not,
// Error gets one text for the user, the log tells which part failed, and the desktop is destroyed
// on return with the connection it took over.
std::unique_ptr<KdeDesktop> KdeDesktop::Create(std::unique_ptr<WaylandConnection> Connection,
                                               QString &Error)
{
    std::unique_ptr<KdeDesktop> desktop(new KdeDesktop(std::move(Connection)));
    if (!desktop->Keys.Ready() || !desktop->BoardBackend->Ready() || !desktop->Windows.Ready() ||
        !desktop->HotKeyBindings.Ready()) {
        Error = QStringLiteral("KWin refused Quilltag its fake keyboard, the clipboard, its "
                               "scripts or the global shortcuts.");
        qCCritical(lcPlatform,
                   "the KDE backend could not start (keyboard %d, clipboard %d, windows %d, "
                   "hot keys %d)",
                   desktop->Keys.Ready(), desktop->BoardBackend->Ready(), desktop->Windows.Ready(),
                   desktop->HotKeyBindings.Ready());
        return nullptr;
    }
    return desktop;
}

// Members are built in the order the header declares them: Connection must precede Keys and
// BoardBackend, which are made from it, and Keys precedes HotKeyBindings, whose callback reads it.
KdeDesktop::KdeDesktop(std::unique_ptr<WaylandConnection> connection)
    : Connection(std::move(connection)), Keys(*Connection),
      BoardBackend(WaylandClipboard::Create(*Connection)), Board(*BoardBackend),
      HotKeyBindings([this](quint16 VirtualKey) { return Keys.ShiftedKeySym(VirtualKey); })
{}

PlatformServices KdeDesktop::Services()
{
    return {Keys, Windows, Board, HotKeyBindings, Startup};
}
