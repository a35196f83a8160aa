// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

// Windows as user32 tells them: the Z order, the foreground window, and each thread's focus.
// A WindowId is the window's HWND. Windows gives the foreground only to a process it allows
// to take it (the one that had the last input, or one attached to the foreground thread's
// input); a refusal is logged, and HasInputFocus then stays false.
class WindowsWindowSystem : public WindowSystem
{
public:
    WindowsWindowSystem() = default;

    WindowId ForegroundWindow() const override;
    void SetForegroundWindow(WindowId Window) override;
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;
    QString RefusesPlayedKeys(WindowId Window) const override;

    // True when the window's process runs at a higher integrity level than this one (a program
    // run as administrator while this one is not): Windows drops the keys played at it without
    // a word, and SendInput still counts them as inserted. Also true when Windows denies even a
    // look at the process, which it does for such processes; false when the levels are equal
    // or lower, or could not be read for another reason.
    bool RunsAboveUs(WindowId Window) const;
};
