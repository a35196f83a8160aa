// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardSwap.h"
#include "platform/NativePlatform.h"
#include "platform/gnome/GnomeClipboard.h"
#include "platform/gnome/GnomeKeyboard.h"
#include "platform/gnome/GnomeShortcutHotKeys.h"
#include "platform/gnome/GnomeWindowSystem.h"
#include "platform/gnome/MutterRemoteDesktop.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/xdg/XdgAutostart.h"

#include <memory>

// The platform on GNOME's Wayland session: keys and the clipboard through a remote-desktop
// session of mutter, opened for an activation; the focus as Qt sees it for the program's own
// windows; the hot keys as custom shortcuts of GNOME's settings daemon.
class GnomeDesktop : public NativePlatform
{
public:
    // Nothing, with Error set, when mutter lends no remote desktop; Notice gains what the user
    // must know about the hot keys.
    static std::unique_ptr<GnomeDesktop> Create(std::unique_ptr<WaylandConnection> Connection,
                                                const QString &ProgramPath, QString &Error,
                                                QString &Notice);

    PlatformServices Services() override;

private:
    GnomeDesktop(std::unique_ptr<WaylandConnection> Connection, const QString &ProgramPath);

    std::unique_ptr<WaylandConnection> Connection;
    MutterRemoteDesktop Session;
    GnomeKeyboard Keys;
    GnomeWindowSystem Windows;
    GnomeClipboard BoardBackend;
    ClipboardSwap Board;
    GnomeShortcutHotKeys HotKeyBindings;
    XdgAutostart Startup;
};
