// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"

#include <QList>

#include <xcb/xcb.h>

struct _XCBKeySymbols;

// Keys played with XTest and key states read from the X server, on Qt's own connection.
class X11Keyboard : public Keyboard
{
public:
    explicit X11Keyboard(xcb_connection_t *Connection);
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard &) = delete;
    X11Keyboard &operator=(const X11Keyboard &) = delete;

    quint16 ScanCode(quint16 VirtualKey) const override;
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override;
    QList<quint16> HeldModifierKeys() const override;
    bool OtherKeyHeld() const override;
    void HoldOtherInput(bool Hold) override;
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override;

    // Every keycode that types the virtual key (both sides for Shift, Ctrl and Alt).
    QList<xcb_keycode_t> KeyCodes(quint16 VirtualKey) const;
    // The virtual key of a keycode, 0 when it has none.
    quint16 VirtualKeyOf(xcb_keycode_t KeyCode) const;
    // Reads the key table and the modifier keys again, after the layout or mapping changed.
    void RefreshMapping();

private:
    void ReadModifierKeys();

    xcb_connection_t *Connection;
    _XCBKeySymbols *Symbols;
    // The keycodes of the modifiers that a played key must not meet, in releasing order.
    QList<xcb_keycode_t> ModifierKeys;
};
