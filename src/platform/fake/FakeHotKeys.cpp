#include "FakeHotKeys.h"

bool FakeHotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    if (ShortCut == 0 || HeldElsewhere.contains(ShortCut))
        return false;
    Registered.insert(Id, ShortCut);
    return true;
}

void FakeHotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    Watched = ShortCuts;
    Watching = true;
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
    if (Watching && Watched.contains(ShortCut & ~scShift))
        Q_EMIT TagHotKeyPressed(ShortCut);
}
