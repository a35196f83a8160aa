// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"
#include "platform/x11/X11Atoms.h"

#include <xcb/xcb.h>

// Windows as the EWMH window manager lists them: the stacking list, the active window, window
// types and states; the input focus as the X server reports it.
class X11WindowSystem : public WindowSystem
{
public:
    X11WindowSystem(xcb_connection_t *Connection, const X11Atoms &Atoms);

    WindowId ForegroundWindow() const override;
    void SetForegroundWindow(WindowId Window) override;
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;

private:
    // True for a window that this program's own connection created.
    bool IsOwn(xcb_window_t Window) const;

    xcb_connection_t *Connection;
    const X11Atoms &Atoms;
    xcb_window_t Root;
};
