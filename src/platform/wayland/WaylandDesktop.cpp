// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandDesktop.h"

#include "platform/PlatformLog.h"

#include <QGuiApplication>

// Joins the Wayland services on one connection. AskCompositor probes over a connection that closes
// on return; a failed one gives an empty list of missing protocols, so callers must look at Error.
// Create takes a connection over, checks its protocols, builds the services and hands out the
// desktop only when all are ready.
WaylandDesktop::Offered WaylandDesktop::AskCompositor(QString &Error)
{
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::Connect(Error);
    if (!connection)
        return {};
    return {connection->MissingProtocols(), connection->DecoratesWindows(), connection->KWin()};
}

std::unique_ptr<WaylandDesktop>
WaylandDesktop::Create(std::unique_ptr<WaylandConnection> connection, const QString &ProgramPath,
                       QString &Error)
{
    const QStringList missing = connection->MissingProtocols();
    if (!missing.isEmpty()) {
        Error = QStringLiteral("This Wayland compositor does not offer what Quilltag needs: %1.")
                    .arg(missing.join(QStringLiteral(", ")));
        return nullptr;
    }
    std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop(std::move(connection), ProgramPath));
    // Being announced is not enough: the compositor can still refuse a request, which shows only
    // after the services are built.
    if (!desktop->Keys.Ready() || !desktop->BoardBackend->Ready() || !desktop->Windows.Ready()) {
        Error = QStringLiteral("The Wayland compositor refused Quilltag its virtual keyboard, "
                               "the clipboard or the list of windows.");
        qCCritical(lcPlatform,
                   "the Wayland backend could not start (keyboard %d, clipboard %d, "
                   "windows %d)",
                   desktop->Keys.Ready(), desktop->BoardBackend->Ready(), desktop->Windows.Ready());
        return nullptr;
    }
    return desktop;
}

// Connection is declared first: the services take references to it, so it must be built before
// them and destroyed after them. Likewise BoardBackend comes before Board.
WaylandDesktop::WaylandDesktop(std::unique_ptr<WaylandConnection> connection,
                               const QString &programPath)
    : Connection(std::move(connection)), Keys(*Connection),
      Windows(*Connection, QGuiApplication::desktopFileName()),
      BoardBackend(WaylandClipboard::Create(*Connection)), Board(*BoardBackend),
      HotKeyBindings(programPath)
{}

PlatformServices WaylandDesktop::Services()
{
    return {Keys, Windows, Board, HotKeyBindings, Startup};
}
