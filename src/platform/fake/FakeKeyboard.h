// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Keyboard.h"

#include <QSet>

#include <functional>

// A keyboard for tests: records what it was asked to play and keeps the state of held keys,
// which played events change as a real server would.
class FakeKeyboard : public Keyboard
{
public:
    quint16 ScanCode(quint16 VirtualKey) const override { return VirtualKey + 8; }
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override { return Held.contains(VirtualKey); }
    QList<quint16> HeldModifierKeys() const override;
    bool OtherKeyHeld() const override;
    void HoldOtherInput(bool Hold) override
    {
        Holding = Hold;
        if (OnHold)
            OnHold(Hold);
    }
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override
    {
        return ScanCode > 8 ? quint16(ScanCode - 8) : 0;
    }

    QSet<quint16> Held;
    // Runs after each playback, as the target would react to the keys.
    std::function<void(const std::vector<TEventNode> &Events)> OnPlay;
    std::vector<TEventNode> Played;
    // Whether other input is held back now, and a hook run on each change: another program's
    // keys that come just before the hold.
    bool Holding = false;
    std::function<void(bool Hold)> OnHold;
    bool Refuse = false;
};
