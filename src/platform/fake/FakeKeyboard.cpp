// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeKeyboard.h"

#include <algorithm>
#include <iterator>

// Applies played events to a log and to the set of held keys, from which the two queries below are
// answered. A refused playback leaves both untouched.
bool FakeKeyboard::Play(const std::vector<TEventNode> &Events)
{
    if (Refuse)
        return false;
    for (const TEventNode &event : Events) {
        Played.push_back(event);
        if (event.Message == WM_KEYDOWN)
            Held.insert(event.VirtualKey);
        else
            Held.remove(event.VirtualKey);
    }
    // The hook runs last, so it sees the held keys as the whole list left them.
    if (OnPlay)
        OnPlay(Events);
    return true;
}

namespace {

constexpr quint16 ModifierKeys[] = {VK_CONTROL, VK_RCONTROL, VK_SHIFT, VK_RSHIFT,
                                    VK_MENU,    VK_RMENU,    VK_LWIN,  VK_RWIN};

} // namespace

QList<quint16> FakeKeyboard::HeldModifierKeys() const
{
    QList<quint16> codes;
    for (const quint16 key : ModifierKeys) {
        // The result holds scan codes, not virtual keys: a held VK_SHIFT (16) is returned as 24.
        if (Held.contains(key))
            codes << ScanCode(key);
    }
    return codes;
}

bool FakeKeyboard::OtherKeyHeld() const
{
    for (const quint16 key : Held) {
        if (std::find(std::begin(ModifierKeys), std::end(ModifierKeys), key) ==
            std::end(ModifierKeys))
            return true;
    }
    return false;
}
