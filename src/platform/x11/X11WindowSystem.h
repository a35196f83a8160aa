#pragma once

#include "WindowSystem.h"

#include <xcb/xcb.h>

// Windows as the EWMH window manager lists them: the stacking list, the active window, window
// types and states; the input focus as the X server reports it.
class X11WindowSystem : public WindowSystem
{
public:
    explicit X11WindowSystem(xcb_connection_t *Connection);

    WindowId ForegroundWindow() const override;
    void SetForegroundWindow(WindowId Window) override;
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;

private:
    QList<xcb_atom_t> AtomList(xcb_window_t Window, xcb_atom_t Property) const;

    xcb_connection_t *Connection;
    xcb_window_t Root;
};
