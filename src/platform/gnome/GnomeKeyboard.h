// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"
#include "platform/gnome/ModifierProbe.h"
#include "platform/wayland/SeatKeymap.h"
#include "platform/wayland/SeenModifiers.h"

#include <QList>

class MutterRemoteDesktop;
class WaylandConnection;

// Keys played through a remote-desktop session of mutter, as the keys of the seat's keymap.
// Mutter counts every key over all keyboards and drops a release of a key that this one did
// not press, so a modifier the user holds cannot be let go: before keys are played, the user's
// modifiers must be up, which a window of the program's own looks at (the settings daemon runs
// a shortcut the moment its key goes down, while Ctrl and Alt are still held).
class GnomeKeyboard : public Keyboard
{
public:
    GnomeKeyboard(WaylandConnection &Connection, MutterRemoteDesktop &Session);
    ~GnomeKeyboard() override;
    GnomeKeyboard(const GnomeKeyboard &) = delete;
    GnomeKeyboard &operator=(const GnomeKeyboard &) = delete;

    // False when no keymap could be made.
    bool Ready() const { return Layout.Keymap() != nullptr; }

    quint16 ScanCode(quint16 VirtualKey) const override;
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override;
    QList<quint16> HeldModifierKeys() const override { return {}; }
    bool SeesUserKeys() const override { return false; }
    // Mutter hands a shortcut's key to no window, so a user's key swallows none of these.
    bool OtherKeyHeld() const override { return false; }
    void UserActedElsewhere() override { Probe.Forget(); }
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override;

private:
    MutterRemoteDesktop &Session;
    SeatKeymap Layout;
    QList<quint32> Pressed;
    SeenModifiers UserModifiers;
    ModifierProbe Probe;
};
