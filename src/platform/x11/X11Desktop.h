// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardSwap.h"
#include "platform/NativePlatform.h"
#include "platform/x11/X11Atoms.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/X11WindowSystem.h"
#include "platform/xdg/XdgAutostart.h"

#include <QString>

#include <memory>

// The X11 implementations of the platform interfaces, on the connection of the running
// QGuiApplication; the start-up entry is the XDG autostart file of Linux desktops.
class X11Desktop : public NativePlatform
{
public:
    // Nothing, with Error set, when the program does not run on X11 (a Wayland session without
    // XWayland, for instance).
    static std::unique_ptr<X11Desktop> Create(QString &Error);

    PlatformServices Services() override;

    const X11Atoms Atoms;
    X11Keyboard Keys;
    X11WindowSystem Windows;
    X11Clipboard BoardBackend;
    ClipboardSwap Board;
    // Borrowed like the clipboard for terminals that copy to and paste from it (xterm).
    X11Clipboard PrimaryBackend;
    ClipboardSwap Primary;
    X11HotKeys HotKeyGrabs;
    XdgAutostart Startup;

private:
    explicit X11Desktop(xcb_connection_t *Connection);
};
