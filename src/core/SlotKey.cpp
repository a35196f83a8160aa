// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SlotKey.h"

// Converts between slot keys and slot numbers and steps through the slots, the tag key first and
// the group key on overflow.
int SlotIndex(QChar C)
{
    const char16_t c = C.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return -1;
}

QChar SlotKeyAt(int Index)
{
    if (Index < 0 || Index >= SlotCount)
        return QChar();
    return SlotAlphabet[Index];
}

void NextSlotKey(QChar &G, QChar &T)
{
    const int t = SlotIndex(T);
    if (t < SlotCount - 1) {
        T = SlotKeyAt(t + 1);
        return;
    }
    T = SlotKeyAt(0);
    // After ("0", "Z") comes ("1", "0"); from group "Z" the index 36 is out of range and gives the
    // null character.
    G = SlotKeyAt(SlotIndex(G) + 1);
    if (G.isNull())
        T = QChar();
}
