// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/SeatKeymap.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

// Follows the keymap of the seat's keyboard and translates between its key codes, keysyms and
// virtual keys. The constructor attaches the seat listener; OnCapabilities then takes the
// keyboard, and OnKeymap compiles what it announces and hands it to Use. The lookups read the
// keymap that Use stored, and KeyCodes remembers their results until the next one. Without a
// keymap they return 0.
SeatKeymap::SeatKeymap(WaylandConnection &connection, std::function<void()> changed)
    : Connection(connection), OnChange(std::move(changed)),
      Context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    if (!Context || !Connection.Seat())
        return;
    static const wl_seat_listener seatListener = {&SeatKeymap::OnCapabilities,
                                                  [](void *, wl_seat *, const char *) {
                                                  }};
    wl_seat_add_listener(Connection.Seat(), &seatListener, this);
    // The first round trip brings the capabilities, whose handler asks for the keyboard; the
    // keymap comes only in answer to that, hence the second.
    Connection.Roundtrip();
    if (SeatKeyboard)
        Connection.Roundtrip();
    if (!Map) {
        qCInfo(lcPlatform, "the seat has no keyboard keymap; using the default keymap");
        // With no names given, xkbcommon takes its defaults, which the environment can set. Use
        // also accepts the null of a failed compilation and returns false.
        if (!Use(xkb_keymap_new_from_names(Context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)))
            qCWarning(lcPlatform, "no keymap could be compiled for the played keys");
    }
}

SeatKeymap::~SeatKeymap() = default;

// Release tells the compositor that the keyboard is no longer wanted; wl_keyboard_destroy would
// free the client's side only.
void SeatKeymap::ReleaseSeatKeyboard(wl_keyboard *Keyboard)
{
    wl_keyboard_release(Keyboard);
}

void SeatKeymap::OnCapabilities(void *Data, wl_seat *Seat, uint32_t Capabilities)
{
    auto *self = static_cast<SeatKeymap *>(Data);
    // Capabilities can be announced again; a keyboard already held keeps its listener and is not
    // requested twice.
    if (!(Capabilities & WL_SEAT_CAPABILITY_KEYBOARD) || self->SeatKeyboard)
        return;
    // libwayland aborts on an event whose handler is null, so the events that do not matter here
    // get empty functions.
    static const wl_keyboard_listener keyboardListener = {
        &SeatKeymap::OnKeymap,
        [](void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {},
        [](void *, wl_keyboard *, uint32_t, wl_surface *) {},
        [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void *, wl_keyboard *, int32_t, int32_t) {
        }};
    self->SeatKeyboard.reset(wl_seat_get_keyboard(Seat));
    wl_keyboard_add_listener(self->SeatKeyboard.get(), &keyboardListener, self);
}

void SeatKeymap::OnKeymap(void *Data, wl_keyboard *, uint32_t Format, int32_t Fd, uint32_t Size)
{
    auto *self = static_cast<SeatKeymap *>(Data);
    // The descriptor belongs to the receiver, so this path closes it too. A length of zero could
    // not be mapped.
    if (Format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || Size == 0) {
        close(Fd);
        return;
    }
    void *mapped = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(Fd);
    if (mapped == MAP_FAILED)
        return;
    // The announced size counts the closing null, which the parser must not get: "abc" arrives
    // with size 4 and is parsed as 3 bytes. Size also bounds the search when no null is there.
    xkb_keymap *keymap =
        xkb_keymap_new_from_buffer(self->Context.get(), static_cast<const char *>(mapped),
                                   strnlen(static_cast<const char *>(mapped), Size),
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(mapped, Size);
    if (!keymap)
        return;
    // The seat announces the keymap of whichever keyboard typed last, a virtual one of the
    // program's included; only a keymap that differs (the user changed the layout) counts.
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // Both sides are texts written by xkbcommon from a compiled keymap, so differences in the
    // layout of the received text do not count.
    const bool same = text && self->MapText == text;
    free(text);
    if (same) {
        xkb_keymap_unref(keymap);
        return;
    }
    // Read before Use fills Map. The first keymap replaces nothing and is not reported; if the
    // default was taken, the seat's own keymap later counts as a change.
    const bool first = !self->Map;
    if (!self->Use(keymap) || first)
        return;
    qCInfo(lcPlatform, "the seat announced another keymap; the played keys follow it");
    if (self->OnChange)
        self->OnChange();
}

// Owns NewKeymap from the call on, even when it fails. The text is made before anything is
// replaced, so a failure leaves the old keymap, text and cached codes together.
bool SeatKeymap::Use(xkb_keymap *NewKeymap)
{
    if (!NewKeymap)
        return false;
    char *text = xkb_keymap_get_as_string(NewKeymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) {
        xkb_keymap_unref(NewKeymap);
        return false;
    }
    MapText = text;
    free(text);
    Map.reset(NewKeymap);
    // The remembered codes belong to the old layout.
    KeyCodes.clear();
    return true;
}

// Searches the whole keymap once per keysym and remembers the answer, a 0 for "no key" included.
quint32 SeatKeymap::KeyCodeOfKeySym(quint32 KeySym) const
{
    if (!Map || KeySym == 0)
        return 0;
    if (const auto found = KeyCodes.constFind(KeySym); found != KeyCodes.cend())
        return *found;
    quint32 code = 0;
    // The first key that types the keysym on the first level of the first layout; a key that
    // needs Shift for it only when no key types it plainly.
    for (xkb_level_index_t level = 0; level < 2 && code == 0; ++level) {
        // With a US layout, "a" is found at level 0 on key 38 (evdev code 30 plus 8); "A" is on no
        // key there, so the second pass finds it at level 1 on the same key.
        for (xkb_keycode_t key = xkb_keymap_min_keycode(Map.get());
             key <= xkb_keymap_max_keycode(Map.get()) && code == 0; ++key) {
            const xkb_keysym_t *symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(Map.get(), key, 0, level, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == KeySym) {
                    code = key;
                    break;
                }
            }
        }
    }
    KeyCodes.insert(KeySym, code);
    return code;
}

quint32 SeatKeymap::KeyCodeOfVirtualKey(quint16 VirtualKey) const
{
    return KeyCodeOfKeySym(KeySymForVirtualKey(VirtualKey));
}

quint32 SeatKeymap::ShiftedKeySym(quint16 VirtualKey) const
{
    const quint32 code = KeyCodeOfVirtualKey(VirtualKey);
    if (!Map || code == 0)
        return 0;
    // The second level of the first layout is the one Shift reaches.
    const xkb_keysym_t *symbols = nullptr;
    // For the key of the digit 1 in a US layout this yields the keysym of the exclamation mark.
    const int count = xkb_keymap_key_get_syms_by_level(Map.get(), code, 0, 1, &symbols);
    return count > 0 ? symbols[0] : 0;
}

quint16 SeatKeymap::VirtualKeyOfKeyCode(quint32 KeyCode) const
{
    if (!Map)
        return 0;
    // The plain symbol is tried first, so the shifted one names the key only when the plain one
    // has no virtual key.
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t *symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(Map.get(), KeyCode, 0, level, &symbols);
        for (int i = 0; i < count; ++i) {
            if (const quint16 key = VirtualKeyForKeySym(symbols[i]))
                return key;
        }
    }
    return 0;
}
