// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QList>
#include <QString>

struct zwlr_foreign_toplevel_handle_v1;
class WaylandConnection;

// The compositor's toplevel windows through the foreign toplevel protocol: which one is
// activated (it has the keyboard focus), and a request to activate one. Wayland keeps no
// stacking order that clients can read, so the windows are listed from the most recently
// activated down.
class WaylandWindowSystem : public WindowSystem
{
public:
    // AppId names the program's own windows (the app id Qt gives them).
    WaylandWindowSystem(WaylandConnection &Connection, const QString &AppId);
    ~WaylandWindowSystem() override;
    WaylandWindowSystem(const WaylandWindowSystem &) = delete;
    WaylandWindowSystem &operator=(const WaylandWindowSystem &) = delete;

    bool Ready() const { return Listening; }

    WindowId ForegroundWindow() const override;
    void SetForegroundWindow(WindowId Window) override;
    // The program's own windows take the focus when they are shown; Qt asks for it.
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;

private:
    struct Toplevel
    {
        zwlr_foreign_toplevel_handle_v1 *Handle = nullptr;
        WindowId Id = 0;
        QString AppId;
        bool Activated = false;
        bool Minimized = false;
        // Taken at "done", so a window's state is seen whole.
        bool PendingActivated = false;
        bool PendingMinimized = false;
        QString PendingAppId;
        quint64 ActivatedOrder = 0;
    };

    static void OnToplevel(void *Self, struct zwlr_foreign_toplevel_manager_v1 *Manager,
                           zwlr_foreign_toplevel_handle_v1 *NewHandle);
    Toplevel *Find(zwlr_foreign_toplevel_handle_v1 *Handle);
    const Toplevel *Find(WindowId Id) const;

    WaylandConnection &Connection;
    QString OwnAppId;
    QList<Toplevel> Windows;
    WindowId NextId = 1;
    quint64 Activations = 0;
    bool Listening = false;
};
