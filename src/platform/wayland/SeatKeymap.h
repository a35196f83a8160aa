// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/WaylandProxy.h"

#include <QByteArray>
#include <QHash>

#include <xkbcommon/xkbcommon.h>

#include <functional>

struct wl_keyboard;
struct wl_seat;
class WaylandConnection;

// The keymap the user types with, as the seat's keyboard announces it, and the key codes of
// keysyms in it: played keys must be the keys that type the wanted symbols in that layout.
class SeatKeymap
{
public:
    // Reads the seat's keymap now; without one (a seat with no keyboard yet), the same defaults
    // the compositor itself starts from. Changed runs when the user switches to another keymap.
    SeatKeymap(WaylandConnection &Connection, std::function<void()> Changed);
    ~SeatKeymap();
    SeatKeymap(const SeatKeymap &) = delete;
    SeatKeymap &operator=(const SeatKeymap &) = delete;

    xkb_keymap *Keymap() const { return Map.get(); }
    // The keymap as text, as it is handed to the compositor.
    const QByteArray &Text() const { return MapText; }
    // The xkb key code of the first key that types the keysym (plainly, else with Shift); 0 when
    // none does.
    quint32 KeyCodeOfKeySym(quint32 KeySym) const;
    // The xkb key code of a virtual key; 0 when the keymap has no such key.
    quint32 KeyCodeOfVirtualKey(quint16 VirtualKey) const;
    // The keysym that the key of a virtual key types with Shift; 0 when unknown.
    quint32 ShiftedKeySym(quint16 VirtualKey) const;
    // The virtual key of an xkb key code, whatever the level; 0 when unknown.
    quint16 VirtualKeyOfKeyCode(quint32 KeyCode) const;

private:
    static void OnCapabilities(void *Data, struct wl_seat *Seat, uint32_t Capabilities);
    static void OnKeymap(void *Data, wl_keyboard *Keyboard, uint32_t Format, int32_t Fd,
                         uint32_t Size);
    static void ReleaseSeatKeyboard(wl_keyboard *Keyboard);
    // Takes a keymap; false when it cannot be used.
    bool Use(xkb_keymap *NewKeymap);

    WaylandConnection &Connection;
    std::function<void()> OnChange;
    std::unique_ptr<xkb_context, ReleaseWith<xkb_context_unref>> Context;
    std::unique_ptr<xkb_keymap, ReleaseWith<xkb_keymap_unref>> Map;
    QByteArray MapText;
    WaylandProxy<wl_keyboard, ReleaseSeatKeyboard> SeatKeyboard;
    mutable QHash<quint32, quint32> KeyCodes;
};
