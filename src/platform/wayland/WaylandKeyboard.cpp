// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandKeyboard.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// xkb key codes are the kernel's plus 8, as X keycodes are; the protocol speaks the kernel's.
constexpr quint32 EvdevOffset = 8;

// The keymap as a file the compositor can map: a sealed anonymous file holding the text and
// its terminating zero.
int KeymapFile(const QByteArray &Text)
{
    const int fd = memfd_create("quilltag-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    const qsizetype size = Text.size() + 1;
    if (write(fd, Text.constData(), static_cast<size_t>(size)) != size) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

quint32 Milliseconds()
{
    using namespace std::chrono;
    return static_cast<quint32>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsModifierKey(quint16 VirtualKey)
{
    switch (VirtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_RSHIFT:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LSHIFT:
    case VK_LCONTROL:
    case VK_LMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

Qt::KeyboardModifier QtModifierOf(quint16 VirtualKey)
{
    switch (VirtualKey) {
    case VK_SHIFT:
    case VK_RSHIFT:
    case VK_LSHIFT:
        return Qt::ShiftModifier;
    case VK_CONTROL:
    case VK_RCONTROL:
    case VK_LCONTROL:
        return Qt::ControlModifier;
    case VK_MENU:
    case VK_RMENU:
    case VK_LMENU:
        return Qt::AltModifier;
    default:
        return Qt::MetaModifier;
    }
}

} // namespace

WaylandKeyboard::WaylandKeyboard(WaylandConnection &connection)
    : Connection(connection), Context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    if (!Connection.VirtualKeyboards() || !Connection.Seat() || !Context)
        return;
    // The seat's keyboard tells the keymap the user types with; without one (a compositor
    // with no keyboard yet), the same defaults the compositor itself starts from.
    static const wl_seat_listener seatListener = {&WaylandKeyboard::OnCapabilities,
                                                  [](void *, wl_seat *, const char *) {
                                                  }};
    wl_seat_add_listener(Connection.Seat(), &seatListener, this);
    Connection.Roundtrip();
    if (SeatKeyboard)
        Connection.Roundtrip();
    if (!Keymap) {
        qCInfo(lcPlatform, "the seat has no keyboard keymap; using the default keymap");
        if (!UseKeymap(
                xkb_keymap_new_from_names(Context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)))
            qCWarning(lcPlatform, "no keymap could be compiled for the played keys");
    }
    Device.reset(zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        Connection.VirtualKeyboards(), Connection.Seat()));
    HandKeymapOver();
    if (!Connection.Roundtrip()) {
        qCWarning(lcPlatform, "the compositor refused the virtual keyboard");
        Device.reset();
    }
}

WaylandKeyboard::~WaylandKeyboard() = default;

void WaylandKeyboard::DestroyDevice(zwp_virtual_keyboard_v1 *Device)
{
    zwp_virtual_keyboard_v1_destroy(Device);
}

void WaylandKeyboard::ReleaseSeatKeyboard(wl_keyboard *Keyboard)
{
    wl_keyboard_release(Keyboard);
}

void WaylandKeyboard::OnCapabilities(void *Data, wl_seat *Seat, uint32_t Capabilities)
{
    auto *self = static_cast<WaylandKeyboard *>(Data);
    if (!(Capabilities & WL_SEAT_CAPABILITY_KEYBOARD) || self->SeatKeyboard)
        return;
    static const wl_keyboard_listener keyboardListener = {
        &WaylandKeyboard::OnKeymap,
        [](void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {},
        [](void *, wl_keyboard *, uint32_t, wl_surface *) {},
        [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
        [](void *, wl_keyboard *, int32_t, int32_t) {
        }};
    self->SeatKeyboard.reset(wl_seat_get_keyboard(Seat));
    wl_keyboard_add_listener(self->SeatKeyboard.get(), &keyboardListener, self);
}

void WaylandKeyboard::OnKeymap(void *Data, wl_keyboard *, uint32_t Format, int32_t Fd,
                               uint32_t Size)
{
    auto *self = static_cast<WaylandKeyboard *>(Data);
    if (Format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || Size == 0) {
        close(Fd);
        return;
    }
    void *mapped = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
    close(Fd);
    if (mapped == MAP_FAILED)
        return;
    xkb_keymap *keymap =
        xkb_keymap_new_from_buffer(self->Context.get(), static_cast<const char *>(mapped),
                                   strnlen(static_cast<const char *>(mapped), Size),
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(mapped, Size);
    if (!keymap)
        return;
    // The seat announces the keymap of whichever keyboard typed last, this one's included; only
    // a keymap that differs (the user changed the layout) replaces the played one.
    char *text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    const bool same = text && self->KeymapText == text;
    free(text);
    if (same) {
        xkb_keymap_unref(keymap);
        return;
    }
    qCInfo(lcPlatform, "the seat announced another keymap; the played keys follow it");
    if (self->UseKeymap(keymap)) {
        self->HandKeymapOver();
        self->Connection.Flush();
    }
}

void WaylandKeyboard::HandKeymapOver()
{
    if (!Device || !Keymap)
        return;
    const int fd = KeymapFile(KeymapText);
    if (fd < 0) {
        qCWarning(lcPlatform, "the keymap could not be handed to the compositor");
        return;
    }
    zwp_virtual_keyboard_v1_keymap(Device.get(), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(KeymapText.size() + 1));
    close(fd);
}

bool WaylandKeyboard::UseKeymap(xkb_keymap *NewKeymap)
{
    if (!NewKeymap)
        return false;
    char *text = xkb_keymap_get_as_string(NewKeymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!text) {
        xkb_keymap_unref(NewKeymap);
        return false;
    }
    KeymapText = text;
    free(text);
    State.reset();
    Keymap.reset(NewKeymap);
    State.reset(xkb_state_new(Keymap.get()));
    Pressed.clear();
    KeyCodes.clear();
    return true;
}

quint32 WaylandKeyboard::KeyCodeOfKeySym(quint32 KeySym) const
{
    if (!Keymap || KeySym == 0)
        return 0;
    if (const auto found = KeyCodes.constFind(KeySym); found != KeyCodes.cend())
        return *found;
    quint32 code = 0;
    // The first key that types the keysym on the first level of the first layout; a key that
    // needs Shift for it only when no key types it plainly.
    for (xkb_level_index_t level = 0; level < 2 && code == 0; ++level) {
        for (xkb_keycode_t key = xkb_keymap_min_keycode(Keymap.get());
             key <= xkb_keymap_max_keycode(Keymap.get()) && code == 0; ++key) {
            const xkb_keysym_t *symbols = nullptr;
            const int count =
                xkb_keymap_key_get_syms_by_level(Keymap.get(), key, 0, level, &symbols);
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

quint16 WaylandKeyboard::ScanCode(quint16 VirtualKey) const
{
    return static_cast<quint16>(KeyCodeOfKeySym(KeySymForVirtualKey(VirtualKey)));
}

quint16 WaylandKeyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    if (!Keymap)
        return 0;
    for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t *symbols = nullptr;
        const int count =
            xkb_keymap_key_get_syms_by_level(Keymap.get(), ScanCode, 0, level, &symbols);
        for (int i = 0; i < count; ++i) {
            if (const quint16 key = VirtualKeyForKeySym(symbols[i]))
                return key;
        }
    }
    return 0;
}

void WaylandKeyboard::SendModifiers()
{
    const quint32 now[4] = {xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_DEPRESSED),
                            xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_LATCHED),
                            xkb_state_serialize_mods(State.get(), XKB_STATE_MODS_LOCKED),
                            xkb_state_serialize_layout(State.get(), XKB_STATE_LAYOUT_EFFECTIVE)};
    if (std::memcmp(now, SentModifiers, sizeof now) == 0)
        return;
    std::memcpy(SentModifiers, now, sizeof now);
    zwp_virtual_keyboard_v1_modifiers(Device.get(), now[0], now[1], now[2], now[3]);
}

bool WaylandKeyboard::Play(const std::vector<TEventNode> &Events)
{
    if (!Ready())
        return false;
    // Whatever the compositor sent before these keys is handled first.
    Connection.Roundtrip();
    bool played = false;
    for (const TEventNode &event : Events) {
        const quint32 code = event.ScanCode ? event.ScanCode : ScanCode(event.VirtualKey);
        if (code < EvdevOffset)
            continue;
        const bool down = event.Message == WM_KEYDOWN;
        // A key this keyboard does not hold is not released: the compositor would pass on a
        // release the target never saw pressed.
        if (!down && !Pressed.contains(code))
            continue;
        if (down && Pressed.contains(code))
            continue;
        zwp_virtual_keyboard_v1_key(Device.get(), Milliseconds(), code - EvdevOffset,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                         : WL_KEYBOARD_KEY_STATE_RELEASED);
        xkb_state_update_key(State.get(), code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        if (down)
            Pressed << code;
        else
            Pressed.removeAll(code);
        SendModifiers();
        played = true;
    }
    // When the round trip returns, the compositor has taken every key.
    return Connection.Roundtrip() && played;
}

bool WaylandKeyboard::IsKeyDown(quint16 VirtualKey) const
{
    const quint32 code = ScanCode(VirtualKey);
    if (code != 0 && Pressed.contains(code))
        return true;
    // The user's keys are seen only through the program's own windows: the modifiers of the
    // last key they had, which for the picker is the key that chose the tag.
    if (IsModifierKey(VirtualKey))
        return UserModifiers.Modifiers().testFlag(QtModifierOf(VirtualKey));
    return false;
}

QList<quint16> WaylandKeyboard::HeldModifierKeys() const
{
    QList<quint16> held;
    for (const quint32 code : Pressed) {
        if (IsModifierKey(VirtualKeyOfScanCode(code)))
            held << static_cast<quint16>(code);
    }
    return held;
}

bool WaylandKeyboard::OtherKeyHeld() const
{
    // The compositor shows the user's keys to the window that has the focus only, and a
    // shortcut it delivers swallows nothing that this keyboard plays.
    return false;
}
