// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyEvent.h"

#include <QList>

#include <vector>

// The keyboard as the program uses it: keys played into whatever window has the focus, and the
// state of the keys as the display server sees it.
class Keyboard
{
public:
    virtual ~Keyboard() = default;

    // The scan code of a virtual key on this keyboard, 0 when it has no such key.
    virtual quint16 ScanCode(quint16 VirtualKey) const = 0;
    // Plays the events in order and returns once the display server has taken all of them;
    // false when nothing could be played.
    virtual bool Play(const std::vector<TEventNode> &Events) = 0;
    // True while the key is held down (either hand's key, for Shift, Ctrl and Alt).
    virtual bool IsKeyDown(quint16 VirtualKey) const = 0;
    // The scan codes of every modifier key held down now, both hands' keys, AltGr and the logo
    // keys among them: Ctrl first, then Shift, then Alt, then the others. Lock keys are left out.
    virtual QList<quint16> HeldModifierKeys() const = 0;
    // True where the display server tells the state of every key (X11); false where the program
    // sees only the keys it played and what its own windows were sent.
    virtual bool SeesUserKeys() const { return true; }
    // True while a key that is no modifier is held down, as far as the display server tells:
    // a user's second hot key, say, whose grab would swallow keys played meanwhile.
    virtual bool OtherKeyHeld() const = 0;
    // While Hold is true, holds back every other program's requests to the display server, so
    // that a look at the held keys and the keys played after it are one step: another program's
    // played Ctrl or hot key cannot come in between. Where the display server has no such hold,
    // nothing happens. Never kept over a wait.
    virtual void HoldOtherInput(bool Hold) { static_cast<void>(Hold); }
    // The user acted outside the program's windows (a hot key, a desktop shortcut that ran a
    // trigger, a click on the tray icon): where the program learns the held keys only from
    // what its own windows were sent, that is out of date until they look again.
    virtual void UserActedElsewhere() {}
    // The virtual key of a key event's scan code, whatever the modifiers made it type (Shift+0
    // is still the 0 key); 0 when unknown.
    virtual quint16 VirtualKeyOfScanCode(quint32 ScanCode) const = 0;
};
