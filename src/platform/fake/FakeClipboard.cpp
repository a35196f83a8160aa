// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeClipboard.h"

// Moves text between plain members: saving shifts Text into Saved, a paste overwrites Text, and
// restoring copies Saved back. Save and set requests are logged before their failure flags are
// checked, so refused ones appear in Requests too.
bool FakeClipboard::SaveAndClear()
{
    Requests << QStringLiteral("save");
    if (SavedUnreadable)
        return false;
    Saved = Text;
    Text.clear();
    return true;
}

std::optional<QString> FakeClipboard::CapturedText()
{
    // The fake target's copy arrives at once: there is nothing to wait for.
    return CapturedTextSoFar();
}

std::optional<QString> FakeClipboard::CapturedTextSoFar() const
{
    if (SelectionUnreadable)
        return std::nullopt;
    return Text;
}

bool FakeClipboard::SetText(const QString &NewText, WindowId NewReader)
{
    Reader = NewReader;
    Requests << QStringLiteral("set");
    if (Unwritable)
        return false;
    Text = NewText;
    LastSet = NewText;
    return true;
}

void FakeClipboard::Restore()
{
    Requests << QStringLiteral("restore");
    // Text still holds the pasted text while the hook runs.
    if (DuringRestore)
        DuringRestore();
    Text = Saved;
}
