// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"
#include "platform/wayland/ForeignToplevel.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class WaylandConnection;

// The compositor's toplevel windows through the foreign toplevel protocol: which one is
// activated (it has the keyboard focus), and a request to activate one. Wayland keeps no
// stacking order that clients can read, so the windows are listed from the most recently
// activated down.
class WaylandWindowSystem : public WindowSystem, private ForeignToplevel::Watcher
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
    // A window and when it was last activated (a count of activations).
    struct Known
    {
        std::unique_ptr<ForeignToplevel> Window;
        quint64 ActivatedOrder = 0;
    };

    void ToplevelChanged(ForeignToplevel &Window, bool Activated) override;
    void ToplevelClosed(ForeignToplevel &Window) override;
    const ForeignToplevel *Find(WindowId Id) const;

    WaylandConnection &Connection;
    QString OwnAppId;
    // By id, in the order the compositor announced them.
    std::map<WindowId, Known> Windows;
    WindowId NextId = 1;
    quint64 Activations = 0;
    bool Listening = false;
};
