#pragma once

#include "NativePlatform.h"
#include "X11Atoms.h"
#include "X11Clipboard.h"
#include "X11HotKeys.h"
#include "X11Keyboard.h"
#include "X11WindowSystem.h"
#include "XdgAutostart.h"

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
    X11Clipboard Board;
    X11HotKeys HotKeyGrabs;
    XdgAutostart Startup;

private:
    explicit X11Desktop(xcb_connection_t *Connection);
};
