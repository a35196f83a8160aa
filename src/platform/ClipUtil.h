#pragma once

#include "Playback.h"
#include "WindowSystem.h"

#include <QString>

#include <functional>

class Clipboard;
class Keyboard;

// Moves text in and out of another program's window with no help from it: Ctrl+Insert copies its
// selection, Shift+Insert pastes the clipboard over it. Held modifiers are released first.
class ClipUtil
{
public:
    ClipUtil(Keyboard &Keys, WindowSystem &Windows, Clipboard &Board);

    // Copies the target's selection to the clipboard. HeldKey is the virtual key of the hot key
    // that started the activation: while it is held the display server sends every key to this
    // program, so nothing is played before it is released.
    void CaptureSelection(WindowId Target, quint16 HeldKey = 0);
    // Puts Text on the clipboard and pastes it into the target; false, with nothing pasted,
    // when the clipboard could not be taken.
    [[nodiscard]] bool InsertText(WindowId Target, WindowId Focus, const QString &Text,
                                  quint16 HeldKey = 0);
    void PasteIntoWindow(WindowId Target, WindowId Focus, quint16 HeldKey = 0);

    bool IsKeyDown(quint16 VirtualKey) const;
    // The topmost visible top-level window that is neither a dock nor one of Own.
    WindowId FindPreviousWindow(const QList<WindowId> &Own) const;

    // The events that the last capture or insertion played.
    const TEventList &LastPlayed() const { return Played; }

private:
    void PrepareTarget(WindowId Target, WindowId Focus, quint16 HeldKey);
    void ReleaseHeldModifiers(TEventList &List) const;
    void Play(const TEventList &List);

    Keyboard &Keys;
    WindowSystem &Windows;
    Clipboard &Board;
    Playback Player;
    TEventList Played;
};

// Waits, handling the program's events, until Done gives true or Milliseconds have passed;
// gives Done's last answer.
bool WaitUntil(const std::function<bool()> &Done, int Milliseconds);
