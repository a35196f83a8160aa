#pragma once

#include "Keyboard.h"

#include <QSet>

// A keyboard for tests: records what it was asked to play and keeps the state of held keys,
// which played events change as a real server would.
class FakeKeyboard : public Keyboard
{
public:
    quint16 ScanCode(quint16 VirtualKey) const override { return VirtualKey + 8; }
    bool Play(const std::vector<TEventNode> &Events) override;
    bool IsKeyDown(quint16 VirtualKey) const override { return Held.contains(VirtualKey); }
    quint16 VirtualKeyOfScanCode(quint32 ScanCode) const override
    {
        return ScanCode > 8 ? quint16(ScanCode - 8) : 0;
    }

    QSet<quint16> Held;
    std::vector<TEventNode> Played;
    bool Refuse = false;
};
