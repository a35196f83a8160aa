// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"

#include <QList>

// Keys played with SendInput and key states read with GetAsyncKeyState, which sees the whole
// session's keyboard, the user's own keys among them.
//
// Scan codes are those of the active keyboard layout as MapVirtualKey gives them, with the
// extended keys' prefix in the high byte: 0xE01D is the right Ctrl, 0x1D the left one. Qt's
// native scan codes (the key message's bit 24 as 0x100: 0x11D) are understood too.
class WindowsKeyboard : public Keyboard
{
public:
    WindowsKeyboard() = default;

    quint16 ScanCode(quint16 VirtualKey) const override;
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override;
    QList<quint16> HeldModifierKeys() const override;
    bool SeesUserKeys() const override { return true; }
    bool OtherKeyHeld() const override;
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override;
};
