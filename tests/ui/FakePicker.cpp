// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePicker.h"

// Plays a scripted user: RunModal records the showing and runs User, and a CloseAsCancel meanwhile
// turns an OK into Cancel.
void FakePicker::SelectGroup(QChar Key)
{
    Group = Key;
    Tag = QChar();
}

bool FakePicker::RunModal(FocusList List)
{
    Shown << List;
    // Cleared first, so a close from before this showing cannot cancel it.
    ClosedAsCancel = false;
    const bool ok = User && User(List);
    return ok && !ClosedAsCancel;
}

bool FakePicker::CloseAsCancel()
{
    if (DialogOpen)
        return false;
    ClosedAsCancel = true;
    return true;
}
