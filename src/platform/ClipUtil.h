// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ApplicationKeys.h"
#include "platform/Playback.h"
#include "platform/WindowSystem.h"

#include <QString>

#include <functional>

class Clipboard;
class Keyboard;

// Moves text in and out of another program's window with no help from it: Ctrl+Insert copies its
// selection, Shift+Insert pastes the clipboard over it (or the keys that the target understands
// instead). Held modifiers are released first, and no key is played before the target has the
// keyboard focus.
class ClipUtil
{
public:
    // Primary is the primary selection where the desktop has one, else null.
    ClipUtil(Keyboard &Keys, WindowSystem &Windows, Clipboard &Board, Clipboard *Primary = nullptr);

    enum class InsertResult
    {
        Inserted,
        // The clipboard could not be taken for the text: nothing was pasted.
        ClipboardRefused,
        // The target did not take the keyboard focus in time: no key was played.
        TargetWithoutFocus
    };

    // Copies the target's selection to the clipboard. HeldKey is the virtual key of the hot key
    // that started the activation: while it is held the display server sends every key to this
    // program, so nothing is played before it is released. False, with no key played, when the
    // target did not take the keyboard focus in time.
    // With the primary selection no key is played: the target's selection is there already.
    [[nodiscard]] bool CaptureSelection(WindowId Target, quint16 HeldKey = 0,
                                        CopyPasteKeys Transfer = CopyPasteKeys::InsertKeys);
    // Puts Text on the clipboard (the primary selection for a target that pastes that) and
    // pastes it into the target.
    [[nodiscard]] InsertResult InsertText(WindowId Target, WindowId Focus, const QString &Text,
                                          quint16 HeldKey = 0,
                                          CopyPasteKeys Transfer = CopyPasteKeys::InsertKeys);
    // The clipboard that a target with these keys copies to and pastes from.
    Clipboard &BoardFor(CopyPasteKeys Transfer) const;
    // Once the target has read the pasted text, presses Left Steps times there, so the cursor
    // lands inside what was pasted; nothing is played when the text was not read or the
    // target has lost the focus.
    void MoveCursorBack(WindowId Target, int Steps, CopyPasteKeys Transfer);
    // Deletes the target's selection with the Delete key, where pasting nothing would leave it;
    // false, with no key played, when the target did not take the keyboard focus in time.
    [[nodiscard]] bool DeleteSelection(WindowId Target, quint16 HeldKey = 0);
    // Pastes the clipboard into the target; false, with no key played, when the target did not
    // take the keyboard focus in time.
    [[nodiscard]] bool PasteIntoWindow(WindowId Target, WindowId Focus, quint16 HeldKey = 0);
    // Lets go of the Alt keys held down, so the program's own window does not read the keys
    // typed in it as menu accelerators.
    void ReleaseAlt();

    bool IsKeyDown(quint16 VirtualKey) const;
    bool IsPlaying() const { return Player.IsPlaying(); }
    // The topmost visible top-level window that is none of docks, the desktop and the program's
    // own windows; 0 when there is none.
    WindowId FindPreviousWindow() const;

    // The events that the last capture or insertion played.
    const TEventList &LastPlayed() const { return Played; }

private:
    // The hot key let go, the target in front with the keyboard focus; false when the focus did
    // not come.
    bool PrepareTarget(WindowId Target, WindowId Focus, quint16 HeldKey);
    void WaitForOtherKeys() const;
    // True when Held has a modifier that was not held once the target was made ready.
    bool NewModifierHeld(const QList<quint16> &Held) const;
    void PlayPaste(CopyPasteKeys Transfer);
    // Plays List after the release of every modifier held at that moment, once no other key and
    // no modifier pressed since the target was made ready is held (or after a bounded wait).
    void Play(const TEventList &List);

    Keyboard &Keys;
    WindowSystem &Windows;
    Clipboard &Board;
    Clipboard *Primary;
    Playback Player;
    TEventList Played;
    // The modifiers held once the target was ready: those of the hot key, still held by the user.
    QList<quint16> ModifiersAtTarget;
    // The target had the keyboard focus already when it was made ready: nothing was brought to
    // the front.
    bool TargetKeptFocus = false;
};

// Waits, handling the program's events, until Done gives true or Milliseconds have passed;
// gives Done's last answer.
bool WaitUntil(const std::function<bool()> &Done, int Milliseconds);
