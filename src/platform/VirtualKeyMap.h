// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Hot keys and played keys are Windows virtual-key codes everywhere, so files and stores stay
// portable; X11 and Wayland keymaps need keysyms. This table covers every key a hot key can name,
// the modifiers, and the keys the program plays.

// The keysym of a virtual key (the unshifted one: "a" for the A key), 0 when there is none.
quint32 KeySymForVirtualKey(quint16 VirtualKey);
// The virtual key of a keysym, shifted or not ("A" and "a" both give the A key), 0 for none.
quint16 VirtualKeyForKeySym(quint32 KeySym);

// Whether the virtual key is a modifier key: either hand's Shift, Ctrl or Alt, or a logo key.
bool IsModifierVirtualKey(quint16 VirtualKey);

// X modifier masks.
inline constexpr quint16 X11ShiftMask = 0x0001;
inline constexpr quint16 X11LockMask = 0x0002;
inline constexpr quint16 X11ControlMask = 0x0004;
inline constexpr quint16 X11AltMask = 0x0008;     // Mod1
inline constexpr quint16 X11NumLockMask = 0x0010; // Mod2

// The X modifiers of a hot key's Shift, Ctrl and Alt bits.
quint16 X11ModifiersForShortCut(quint16 ShortCut);
// The hot key bits of X modifiers; Caps Lock, Num Lock and other modifiers are left out.
quint16 ShortCutModifiersForX11(quint16 Modifiers);
