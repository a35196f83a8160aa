// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A top-level window as the window manager lists it.
using WindowId = quintptr;

struct TopLevelWindow
{
    WindowId Id = 0;
    QString ClassName;
    bool Visible = false;
    // A dock or panel (the taskbar, a tray host): never a target.
    bool Dock = false;
    // The desktop's own background window (icons on the desktop): never a target.
    bool Desktop = false;
    // A window of this program (the picker, a message box, a dialog): never a target.
    bool Own = false;
};

// Windows, the foreground and the input focus, as the program uses them.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // The active top-level window, 0 when there is none.
    virtual WindowId ForegroundWindow() const = 0;
    // Asks for the window to become active; the window manager may refuse.
    virtual void SetForegroundWindow(WindowId Window) = 0;
    // Gives the keyboard focus to a window of the program in front.
    virtual void SetInputFocus(WindowId Window) = 0;
    // True when the input focus is in the window or one of its children.
    virtual bool HasInputFocus(WindowId Window) const = 0;
    // The top-level windows from the top of the stacking order down.
    virtual QList<TopLevelWindow> TopLevelWindows() const = 0;
    // The system's warning sound.
    virtual void Beep() = 0;
    // Why the window takes no keys that this program plays, for the user; empty when it takes
    // them. Windows drops them, without a word, for a program that runs as administrator while
    // this one does not.
    virtual QString RefusesPlayedKeys(WindowId Window) const
    {
        Q_UNUSED(Window)
        return {};
    }
};
