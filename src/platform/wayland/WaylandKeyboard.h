// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"
#include "platform/wayland/SeatKeymap.h"
#include "platform/wayland/SeenModifiers.h"
#include "platform/wayland/WaylandProxy.h"

#include <QList>

#include <xkbcommon/xkbcommon.h>

struct zwp_virtual_keyboard_v1;
class WaylandConnection;

// Keys played through a virtual keyboard of the program's own in the compositor's seat, with
// the keymap the seat's keyboard uses. The compositor reads each keyboard's keys with that
// keyboard's own modifiers, so keys the user holds never mix into the played ones: held keys
// are those of this keyboard, and the modifiers the program's own windows last saw.
class WaylandKeyboard : public Keyboard
{
public:
    explicit WaylandKeyboard(WaylandConnection &Connection);
    ~WaylandKeyboard() override;
    WaylandKeyboard(const WaylandKeyboard &) = delete;
    WaylandKeyboard &operator=(const WaylandKeyboard &) = delete;

    // False when the compositor refused the virtual keyboard or no keymap could be made.
    bool Ready() const { return Device && State; }

    quint16 ScanCode(quint16 VirtualKey) const override;
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override;
    QList<quint16> HeldModifierKeys() const override;
    bool SeesUserKeys() const override { return false; }
    bool OtherKeyHeld() const override;
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override;

private:
    // Starts the played keys' state afresh on the seat's keymap.
    void TakeKeymap();
    // Hands the keymap of the played keys to the compositor.
    void HandKeymapOver();
    void SendModifiers();

    static void DestroyDevice(zwp_virtual_keyboard_v1 *Device);

    WaylandConnection &Connection;
    SeatKeymap Layout;
    std::unique_ptr<xkb_state, ReleaseWith<xkb_state_unref>> State;
    WaylandProxy<zwp_virtual_keyboard_v1, DestroyDevice> Device;
    QList<quint32> Pressed;
    quint32 SentModifiers[4] = {0, 0, 0, 0};
    SeenModifiers UserModifiers;
};
