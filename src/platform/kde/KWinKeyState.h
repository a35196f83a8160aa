// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class WaylandConnection;
struct org_kde_kwin_keystate;

// The modifiers held on KWin's seat, every keyboard's together, as KWin tells them to a program
// that its desktop entry lets see them. KWin 6 keeps each keyboard's keys apart, so keys played
// by the program cannot let go of a modifier that the user holds: this is how the program knows
// when the user has let go. KWin 5 tells only the lock keys, and lets played keys let go.
class KWinKeyState
{
public:
    explicit KWinKeyState(WaylandConnection &Connection);
    KWinKeyState(const KWinKeyState &) = delete;
    KWinKeyState &operator=(const KWinKeyState &) = delete;

    // Whether KWin tells which modifiers are held.
    bool TellsHeldModifiers() const;
    // Ctrl, Alt, Shift, AltGr and the logo keys held now, as KWin has just told them.
    Qt::KeyboardModifiers HeldModifiers();
    // The same as KWin told them last: it tells every change as it happens, and the
    // connection's events are read in the event loop.
    Qt::KeyboardModifiers LastTold() const { return Held; }

private:
    static void StateChanged(void *Self, org_kde_kwin_keystate *KeyState, uint32_t Key,
                             uint32_t State);

    WaylandConnection &Connection;
    Qt::KeyboardModifiers Held;
};
