// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// A hot key: the low byte is a Windows virtual-key code, the high bits are the modifiers. It is
// the stored and exchanged form everywhere, so files and stores stay portable between systems.
using TShortCut = quint16;

inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scKeyMask = 0x1FFF;

// The name of the key in the low byte, or the empty text when the key has no name.
QString VirtualKeyName(quint8 VirtualKey);

// "Shift+", "Ctrl+", "Alt+" as set, then the key's name; empty (modifiers included) when the key
// has no name or the code is 0.
QString ShortCutToText(TShortCut ShortCut);
