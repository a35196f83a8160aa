// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandKeyboard.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/wayland/WaylandConnection.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <chrono>
#include <cstring>
#include <wayland-client.h>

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
    : Connection(connection), Layout(connection, [this] {
          TakeKeymap();
          HandKeymapOver();
          Connection.Flush();
      })
{
    if (!Connection.VirtualKeyboards() || !Connection.Seat() || !Layout.Keymap())
        return;
    TakeKeymap();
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

void WaylandKeyboard::TakeKeymap()
{
    State.reset(xkb_state_new(Layout.Keymap()));
    Pressed.clear();
}

void WaylandKeyboard::HandKeymapOver()
{
    if (!Device || !State)
        return;
    const QByteArray &text = Layout.Text();
    const int fd = KeymapFile(text);
    if (fd < 0) {
        qCWarning(lcPlatform, "the keymap could not be handed to the compositor");
        return;
    }
    zwp_virtual_keyboard_v1_keymap(Device.get(), WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<uint32_t>(text.size() + 1));
    close(fd);
}

quint16 WaylandKeyboard::ScanCode(quint16 VirtualKey) const
{
    return static_cast<quint16>(Layout.KeyCodeOfVirtualKey(VirtualKey));
}

quint16 WaylandKeyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    return Layout.VirtualKeyOfKeyCode(ScanCode);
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
    if (IsModifierVirtualKey(VirtualKey))
        return UserModifiers.Modifiers().testFlag(QtModifierOf(VirtualKey));
    return false;
}

QList<quint16> WaylandKeyboard::HeldModifierKeys() const
{
    QList<quint16> held;
    for (const quint32 code : Pressed) {
        if (IsModifierVirtualKey(VirtualKeyOfScanCode(code)))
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
