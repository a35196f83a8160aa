// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KeyEvent.h"

#include <vector>

class Keyboard;

// A queue of key events, built by one routine, played once, then dropped.
using TEventList = std::vector<TEventNode>;

// Plays queued key events one playback at a time. A playback that starts while another runs (a
// handler nested in a wait) is refused; callers wait with IsPlaying first.
class Playback
{
public:
    explicit Playback(Keyboard &device) : Device(device) {}

    // Appends one event with the key's scan code.
    void AddKeyEvent(TEventList &List, quint16 Message, quint16 VirtualKey) const;
    // Appends one event of a key known by its scan code (one hand's key of a pair).
    void AddKeyEvent(TEventList &List, quint16 Message, quint16 VirtualKey, quint16 ScanCode) const;
    // Appends the key's down event, then its up event.
    void AddKeyPress(TEventList &List, quint16 DownMessage, quint16 UpMessage,
                     quint16 VirtualKey) const;

    // Plays the list; false when another playback runs, the list is empty, or nothing could be
    // played.
    bool StartPlayback(const TEventList &List);
    bool IsPlaying() const { return PlaybackBusy; }

private:
    Keyboard &Device;
    bool PlaybackBusy = false;
};
