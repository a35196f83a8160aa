// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Desktop.h"

#include "platform/PlatformLog.h"

#include <QGuiApplication>

// Builds the X11 services on Qt's own connection, or explains in Error why there is none.
std::unique_ptr<X11Desktop> X11Desktop::Create(QString &Error)
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        Error =
            QStringLiteral(
                "Quilltag needs an X11 display: global hot keys and typing into other programs are "
                "not available on this display (%1). Start a session on X11, or run Quilltag "
                "through XWayland with QT_QPA_PLATFORM=xcb.")
                .arg(QGuiApplication::platformName());
        qCCritical(lcPlatform, "no X11 connection on the platform \"%s\"",
                   qPrintable(QGuiApplication::platformName()));
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<X11Desktop>(new X11Desktop(x11->connection()));
}

// Members are built in the order the class declares them, and later ones keep references to
// earlier ones: Atoms must precede the clipboards, and each backend its swap.
X11Desktop::X11Desktop(xcb_connection_t *connection)
    : Atoms(X11Atoms::Intern(connection)), Keys(connection), Windows(connection, Atoms),
      BoardBackend(connection, Atoms), Board(BoardBackend),
      PrimaryBackend(connection, Atoms, QClipboard::Selection), Primary(PrimaryBackend),
      HotKeyGrabs(connection, Keys)
{}

PlatformServices X11Desktop::Services()
{
    // Primary goes in as a pointer to a member, so the result must not outlive this object.
    return {Keys, Windows, Board, HotKeyGrabs, Startup, &Primary};
}
