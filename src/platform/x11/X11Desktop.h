#pragma once

#include "X11Clipboard.h"
#include "X11HotKeys.h"
#include "X11Keyboard.h"
#include "X11WindowSystem.h"

#include <QString>

#include <memory>

// The X11 implementations of the platform interfaces, on the connection of the running
// QGuiApplication.
class X11Desktop
{
public:
    // Nothing, with Error set, when the program does not run on X11 (a Wayland session without
    // XWayland, for instance).
    static std::unique_ptr<X11Desktop> Create(QString &Error);

    X11Keyboard Keys;
    X11WindowSystem Windows;
    X11Clipboard Board;
    X11HotKeys HotKeyGrabs;

private:
    explicit X11Desktop(xcb_connection_t *Connection);
};
