// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Keyboard messages of a played key event. On Windows, <windows.h> defines these names as
// macros of the same values.
#ifndef WM_KEYDOWN
inline constexpr quint16 WM_KEYDOWN = 0x0100;
inline constexpr quint16 WM_KEYUP = 0x0101;
#endif

// Virtual keys that the capture and the insertion play or release.
#ifndef VK_SHIFT
inline constexpr quint8 VK_SHIFT = 0x10;
inline constexpr quint8 VK_CONTROL = 0x11;
inline constexpr quint8 VK_MENU = 0x12;
inline constexpr quint8 VK_LEFT = 0x25;
inline constexpr quint8 VK_INSERT = 0x2D;
inline constexpr quint8 VK_DELETE = 0x2E;
// Each hand's Shift, Ctrl and Alt (the right Alt is Alt Gr on many layouts) and the logo keys.
inline constexpr quint8 VK_LWIN = 0x5B;
inline constexpr quint8 VK_RWIN = 0x5C;
inline constexpr quint8 VK_LSHIFT = 0xA0;
inline constexpr quint8 VK_LCONTROL = 0xA2;
inline constexpr quint8 VK_LMENU = 0xA4;
inline constexpr quint8 VK_RSHIFT = 0xA1;
inline constexpr quint8 VK_RCONTROL = 0xA3;
inline constexpr quint8 VK_RMENU = 0xA5;
#endif

// One queued key event: the message, the virtual key, and the key's scan code on this keyboard
// (the X keycode on X11), taken when the event is queued.
struct TEventNode
{
    quint16 Message = 0;
    quint16 VirtualKey = 0;
    quint16 ScanCode = 0;

    friend bool operator==(const TEventNode &, const TEventNode &) = default;
};
