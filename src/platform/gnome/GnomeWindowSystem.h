// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QElapsedTimer>
#include <QMetaObject>

// Windows on GNOME: a plain program can neither learn which window is in front nor activate
// another one. The target is therefore "the window with the focus", whichever it is, as long
// as none of the program's own has it; mutter gives it the focus back by itself when the
// picker closes. The program's own windows are Qt's.
class GnomeWindowSystem : public WindowSystem
{
public:
    // The window with the focus outside the program, at the time it is asked.
    static constexpr WindowId FocusElsewhere = 1;
    // Qt lets go of the focus as a window of the program's hides, a moment before mutter has
    // handled the closing and given the focus to the window behind it; keys played before then
    // would be lost.
    static constexpr int FocusHandOver = 40;

    GnomeWindowSystem();
    ~GnomeWindowSystem() override;
    GnomeWindowSystem(const GnomeWindowSystem &) = delete;
    GnomeWindowSystem &operator=(const GnomeWindowSystem &) = delete;

    WindowId ForegroundWindow() const override;
    // Only the program's own windows can be brought forward; another gets the focus back from
    // mutter when the program's window in front of it closes.
    void SetForegroundWindow(WindowId Window) override;
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;

private:
    QMetaObject::Connection FocusWatch;
    // Since the program's windows lost the focus last.
    QElapsedTimer SinceFocusLeft;
};
