// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardSwap.h"
#include "platform/NativePlatform.h"
#include "platform/kde/KGlobalAccelHotKeys.h"
#include "platform/kde/KWinKeyboard.h"
#include "platform/kde/KWinWindowSystem.h"
#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/xdg/XdgAutostart.h"

#include <memory>

// The platform on KDE Plasma's Wayland session: keys through KWin's fake input, the clipboard
// through the data control that KWin offers every client (the wlroots backend's), the windows
// through KWin's scripts and the hot keys through KDE's global shortcuts service.
class KdeDesktop : public NativePlatform
{
public:
    // Nothing, with Error set, when KWin lacks what the backend needs.
    static std::unique_ptr<KdeDesktop> Create(std::unique_ptr<WaylandConnection> Connection,
                                              QString &Error);

    PlatformServices Services() override;

private:
    explicit KdeDesktop(std::unique_ptr<WaylandConnection> Connection);

    std::unique_ptr<WaylandConnection> Connection;
    KWinKeyboard Keys;
    KWinWindowSystem Windows;
    std::unique_ptr<WaylandClipboard> BoardBackend;
    ClipboardSwap Board;
    KGlobalAccelHotKeys HotKeyBindings;
    XdgAutostart Startup;
};
