// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePicker.h"

void FakePicker::SelectGroup(QChar Key)
{
    Group = Key;
    Tag = QChar();
}

bool FakePicker::RunModal(FocusList List)
{
    Shown << List;
    return User && User(List);
}
