// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Playback.h"

#include "platform/Keyboard.h"

// Builds lists of key events and passes each to the keyboard device in a single call. The Add
// methods append to the caller's list and change nothing else; StartPlayback keeps its flag up
// while the device plays.
void Playback::AddKeyEvent(TEventList &List, quint16 Message, quint16 VirtualKey) const
{
    List.push_back({Message, VirtualKey, Device.ScanCode(VirtualKey)});
}

void Playback::AddKeyEvent(TEventList &List, quint16 Message, quint16 VirtualKey,
                           quint16 ScanCode) const
{
    List.push_back({Message, VirtualKey, ScanCode});
}

void Playback::AddKeyPress(TEventList &List, quint16 DownMessage, quint16 UpMessage,
                           quint16 VirtualKey) const
{
    AddKeyEvent(List, DownMessage, VirtualKey);
    AddKeyEvent(List, UpMessage, VirtualKey);
}

bool Playback::StartPlayback(const TEventList &List)
{
    if (PlaybackBusy)
        return false;
    if (List.empty())
        return false;
    PlaybackBusy = true;
    // A handler run from inside Play finds the flag up, so its own StartPlayback returns false.
    const bool played = Device.Play(List);
    // The busy flag always clears, so no later wait can hang on a playback that failed.
    PlaybackBusy = false;
    return played;
}
