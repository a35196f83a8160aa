// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"
#include "platform/kde/KWinKeyState.h"
#include "platform/wayland/SeatKeymap.h"
#include "platform/wayland/SeenModifiers.h"

#include <QList>

class WaylandConnection;

// Keys played through KWin's fake input, as the keys of the seat's keymap. They mix with the
// keys the user holds. KWin 5 takes them as keys of the user's own keyboard, and tells no
// client which keys are held: every modifier counts as held and is let go before keys are
// played (letting go of a key that is up changes nothing). KWin 6 keeps each keyboard's keys
// apart, so the program cannot let go of the user's modifiers, but it tells which are held:
// the keys wait until the user has let go of them.
class KWinKeyboard : public Keyboard
{
public:
    explicit KWinKeyboard(WaylandConnection &Connection);
    ~KWinKeyboard() override;
    KWinKeyboard(const KWinKeyboard &) = delete;
    KWinKeyboard &operator=(const KWinKeyboard &) = delete;

    // False when KWin lends no fake input to this program or no keymap could be made.
    bool Ready() const;

    quint16 ScanCode(quint16 VirtualKey) const override;
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override;
    QList<quint16> HeldModifierKeys() const override;
    bool SeesUserKeys() const override { return false; }
    bool OtherKeyHeld() const override;
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override;
    // The keysym that the key of a virtual key types with Shift in the user's layout.
    quint32 ShiftedKeySym(quint16 VirtualKey) const { return Layout.ShiftedKeySym(VirtualKey); }

private:
    WaylandConnection &Connection;
    SeatKeymap Layout;
    QList<quint32> Pressed;
    SeenModifiers UserModifiers;
    KWinKeyState Seat;
};
