// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QMetaObject>

#include <memory>

class QRasterWindow;

// The user's modifiers where GNOME shows a program the keys only in its own windows, and where
// keys played by the program cannot let go of a modifier that the user holds: a window of the
// program's, one transparent pixel, takes the focus for a moment, waits until Ctrl, Alt, Shift
// and the logo keys are up, and closes, so that mutter gives the focus back to the window
// behind it. Played keys then reach that window as they were meant, not as Ctrl+Alt+Insert.
class ModifierProbe
{
public:
    ModifierProbe();
    ~ModifierProbe();
    ModifierProbe(const ModifierProbe &) = delete;
    ModifierProbe &operator=(const ModifierProbe &) = delete;

    // Whether a window of the program's has the focus, or had it a moment ago and the user has
    // done nothing elsewhere since, so that it saw the keys the user holds: the picker that
    // just closed, or this probe.
    bool SeenLately() const;
    // The user acted outside the program's windows (a shortcut ran a trigger): until a window
    // of the program's has the focus again, it does not know which keys are held.
    void Forget() { Stale = true; }
    // Looks, and waits up to Milliseconds for the modifiers to go up; returns once the focus has
    // left the probe again. False when a modifier was still held or the probe got no focus.
    bool AwaitRelease(int Milliseconds);

private:
    std::unique_ptr<QRasterWindow> Window;
    QMetaObject::Connection FocusWatch;
    QElapsedTimer SinceOwnFocus;
    bool Stale = false;
};
