// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardSwap.h"
#include "platform/NativePlatform.h"
#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandHotKeys.h"
#include "platform/wayland/WaylandKeyboard.h"
#include "platform/wayland/WaylandWindowSystem.h"
#include "platform/xdg/XdgAutostart.h"

#include <QString>
#include <QStringList>

#include <memory>

// The Wayland implementations of the platform interfaces for wlroots compositors, on a
// connection of the program's own; the start-up entry is the XDG autostart file.
class WaylandDesktop : public NativePlatform
{
public:
    // What the session's compositor offers: the protocols this backend needs that it lacks,
    // and whether it draws the windows' decorations itself; Error is set instead when there is
    // no compositor to ask.
    struct Offered
    {
        QStringList MissingProtocols;
        bool DecoratesWindows = false;
        // KWin, which has a backend of its own.
        bool KWin = false;
    };
    static Offered AskCompositor(QString &Error);
    // Nothing, with Error set, when the compositor lacks what the backend needs.
    static std::unique_ptr<WaylandDesktop> Create(std::unique_ptr<WaylandConnection> Connection,
                                                  const QString &ProgramPath, QString &Error);

    PlatformServices Services() override;

private:
    WaylandDesktop(std::unique_ptr<WaylandConnection> Connection, const QString &ProgramPath);

    std::unique_ptr<WaylandConnection> Connection;
    WaylandKeyboard Keys;
    WaylandWindowSystem Windows;
    // Made once the compositor is known to offer a seat and a data control.
    std::unique_ptr<WaylandClipboard> BoardBackend;
    ClipboardSwap Board;
    WaylandHotKeys HotKeyBindings;
    XdgAutostart Startup;
};
