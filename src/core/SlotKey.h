// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

// Groups and tags are addressed by one character of this alphabet; slot index i is its i-th
// character. The null character stands for "no slot" (no selection, or past the last slot).
inline constexpr QStringView SlotAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr int SlotCount = 36;

// Position of C in the alphabet, or -1 for any other character (lower-case letters included).
int SlotIndex(QChar C);

// The key of slot Index, or the null character when Index is out of range.
QChar SlotKeyAt(int Index);

// Steps (G, T) to the next slot in reading order; after ("Z", "Z") both become the null character.
void NextSlotKey(QChar &G, QChar &T);
