#include "FakeKeyboard.h"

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
    return true;
}
