#pragma once

#include <QtGlobal>

// Keyboard messages of a played key event.
inline constexpr quint16 WM_KEYDOWN = 0x0100;
inline constexpr quint16 WM_KEYUP = 0x0101;

// Virtual keys that the capture and the insertion play.
inline constexpr quint8 VK_SHIFT = 0x10;
inline constexpr quint8 VK_CONTROL = 0x11;
inline constexpr quint8 VK_MENU = 0x12;
inline constexpr quint8 VK_INSERT = 0x2D;

// One queued key event: the message, the virtual key, and the key's scan code on this keyboard
// (the X keycode on X11), taken when the event is queued.
struct TEventNode
{
    quint16 Message = 0;
    quint16 VirtualKey = 0;
    quint16 ScanCode = 0;

    friend bool operator==(const TEventNode &, const TEventNode &) = default;
};
