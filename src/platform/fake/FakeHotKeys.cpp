// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeHotKeys.h"

// Keeps hot keys in plain containers and turns a made-up press into a signal. Registered
// combinations are tried first, and a match there ends the press before the watched ones are
// looked at.
bool FakeHotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    if (ShortCut == 0 || HeldElsewhere.contains(ShortCut))
        return false;
    Registered.insert(Id, ShortCut);
    return true;
}

QList<TShortCut> FakeHotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    Watched.clear();
    QList<TShortCut> refused;
    for (const TShortCut shortCut : ShortCuts) {
        if (HeldElsewhere.contains(shortCut))
            refused << shortCut;
        else
            Watched << shortCut;
    }
    Watching = true;
    return refused;
}

void FakeHotKeys::StopHotKeys()
{
    Watched.clear();
    Watching = false;
}

void FakeHotKeys::Press(TShortCut ShortCut)
{
    for (auto it = Registered.cbegin(); it != Registered.cend(); ++it) {
        if (it.value() == ShortCut) {
            Q_EMIT HotKeyPressed(it.key());
            return;
        }
    }
    // Shift is masked for the lookup but kept in the signal: a watched Ctrl+A also answers
    // Ctrl+Shift+A.
    if (Watching && Watched.contains(ShortCut & ~scShift))
        Q_EMIT TagHotKeyPressed(ShortCut);
}
