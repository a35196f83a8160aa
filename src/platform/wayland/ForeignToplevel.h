// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"
#include "platform/wayland/WaylandProxy.h"

#include <QString>

struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;

// Another client's toplevel window as the compositor tells it: its app id and whether it is
// activated or minimized, each state taken whole at the compositor's "done".
class ForeignToplevel
{
public:
    // Hears what happens to the windows it watches.
    class Watcher
    {
    public:
        // The window's state changed (told once it is whole); Activated when it became the
        // activated window.
        virtual void ToplevelChanged(ForeignToplevel &Window, bool Activated) = 0;
        // The window closed; the watcher may let it go from here.
        virtual void ToplevelClosed(ForeignToplevel &Window) = 0;

    protected:
        ~Watcher() = default;
    };

    ForeignToplevel(zwlr_foreign_toplevel_handle_v1 *Announced, WindowId Id, Watcher &Owner);
    ForeignToplevel(const ForeignToplevel &) = delete;
    ForeignToplevel &operator=(const ForeignToplevel &) = delete;

    WindowId Id() const { return WindowNumber; }
    const QString &AppId() const { return Current.AppId; }
    bool Activated() const { return Current.Activated; }
    bool Minimized() const { return Current.Minimized; }
    // Asks the compositor to activate the window for the seat.
    void Activate(wl_seat *Seat) const;

private:
    struct State
    {
        QString AppId;
        bool Activated = false;
        bool Minimized = false;
    };

    static void Destroy(zwlr_foreign_toplevel_handle_v1 *Handle);

    WaylandProxy<zwlr_foreign_toplevel_handle_v1, Destroy> Handle;
    const WindowId WindowNumber;
    Watcher &Owner;
    State Current;
    State Pending;
};
