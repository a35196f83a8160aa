// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QString>

#include <optional>

// The clipboard as an activation borrows it: the user's content is saved whole (every format)
// and given back afterwards; in between, the selection arrives and the composed text leaves.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Saves the user's content in all its formats and empties the clipboard. False, with nothing
    // changed, when that content cannot be read (its owner does not answer) or the clipboard
    // cannot be taken: taking it anyway would lose the user's content.
    [[nodiscard]] virtual bool SaveAndClear() = 0;
    // The copy keys are about to be played: what reaches the clipboard from now on is the
    // target's copy.
    virtual void CopyKeysPlaying() {}
    // The text that another program put on the clipboard since SaveAndClear, waiting a little
    // for it; empty when nothing arrived (the target copied nothing), no value when something
    // arrived that cannot be read.
    virtual std::optional<QString> CapturedText() = 0;
    // The target's copy if it has arrived already, without waiting; nothing before then and
    // when it cannot be read.
    virtual std::optional<QString> CapturedTextSoFar() const = 0;
    // Where the desktop takes no copy from a window that has lost the keyboard focus, waits a
    // little for the target's copy before another window (the picker) takes the focus; a
    // target with nothing selected copies nothing, so the wait is bounded.
    virtual void AwaitCopyBeforeFocusMoves() {}
    // The text of the content that SaveAndClear saved: the selection itself where no key copies
    // it (the primary selection that the target owns). Empty without text; no value when
    // nothing was saved.
    virtual std::optional<QString> SavedText() const = 0;
    // Offers Text until Reader (the window that pastes it; 0 for any program) has read it;
    // false when the clipboard cannot be taken. A clipboard manager reading the text first
    // does not count.
    [[nodiscard]] virtual bool SetText(const QString &Text, WindowId Reader) = 0;
    // The paste keys are about to be played: where the desktop does not say who reads the
    // text, reads count from now on.
    virtual void PasteKeysPlaying() {}
    // Whether the desktop says which program reads the offered text, so that a clipboard
    // manager's read is never taken for the target's.
    virtual bool TellsReader() const { return false; }
    // Waits until the text offered by SetText has been read as Restore does, so that keys
    // played next reach the target after the pasted text; false when it was not read.
    virtual bool AwaitRead() { return true; }
    // Gives the saved content back: at once when nothing was offered (the picker was
    // cancelled), else once the text offered by SetText has been read (or after a ceiling), and
    // then only while the clipboard still holds that text.
    virtual void Restore() = 0;
    // The line break of text pasted into this desktop's programs.
    virtual QString LineBreak() const = 0;

protected:
    // How long the target may take to ask for the offered text, and how quiet it must then stay
    // (GTK asks several times after one paste).
    static constexpr int ReadCeiling = 2000;
    static constexpr int QuietAfterRead = 150;
    // How long the target may take to copy its selection after Ctrl+Insert.
    static constexpr int CopyWait = 1000;
    // How long the picker may wait for it where the copy needs the focus.
    static constexpr int CopyBeforeFocusMoves = 400;
};
