// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KWinKeyboard.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/wayland/WaylandConnection.h"

#include "fake-input-client-protocol.h"

#include <QStringList>

#include <algorithm>

namespace {

// xkb key codes are the kernel's plus 8; fake input speaks the kernel's.
constexpr quint32 EvdevOffset = 8;

// Both hands' Ctrl, Shift and Alt, and the logo keys: Ctrl first, as it is let go first.
constexpr quint16 ModifierKeys[] = {VK_CONTROL, VK_RCONTROL, VK_SHIFT, VK_RSHIFT,
                                    VK_MENU,    VK_RMENU,    VK_LWIN,  VK_RWIN};
// How long a user may keep a shortcut's modifiers down before the keys go all the same.
constexpr int ModifierReleaseWait = 1500;

} // namespace

KWinKeyboard::KWinKeyboard(WaylandConnection &connection)
    : Connection(connection), Layout(connection, nullptr), Seat(connection)
{
    if (!Connection.FakeInput())
        return;
    // KWin drops the keys of a client that has not said who it is.
    org_kde_kwin_fake_input_authenticate(
        Connection.FakeInput(), "Quilltag",
        "Copies the selection and pastes it wrapped in a tag, with the keys a user would press");
    if (!Connection.Roundtrip())
        qCWarning(lcPlatform, "KWin refused its fake input");
    // KWin 6 (fake input 5) keeps each keyboard's keys apart; only its key states tell when
    // the user has let go of a hot key's modifiers.
    if (Connection.AnnouncedVersion(org_kde_kwin_fake_input_interface.name) >= 5 &&
        !Seat.TellsHeldModifiers())
        qCWarning(lcPlatform,
                  "KWin tells Quilltag no held keys (its desktop entry does not list "
                  "org_kde_kwin_keystate): a hot key's modifiers still held spoil the copy");
}

KWinKeyboard::~KWinKeyboard()
{
    // No key may stay held for the user after the program has gone.
    if (!Ready() || Pressed.isEmpty())
        return;
    for (const quint32 code : std::as_const(Pressed))
        org_kde_kwin_fake_input_keyboard_key(Connection.FakeInput(), code - EvdevOffset,
                                             WL_KEYBOARD_KEY_STATE_RELEASED);
    Connection.Roundtrip();
}

bool KWinKeyboard::Ready() const
{
    return Connection.FakeInput() && Layout.Keymap() && Connection.Healthy();
}

quint16 KWinKeyboard::ScanCode(quint16 VirtualKey) const
{
    return static_cast<quint16>(Layout.KeyCodeOfVirtualKey(VirtualKey));
}

quint16 KWinKeyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    return Layout.VirtualKeyOfKeyCode(ScanCode);
}

bool KWinKeyboard::Play(const std::vector<TEventNode> &Events)
{
    if (!Ready())
        return false;
    // Keys played while the user holds a modifier would reach the window as another chord
    // (Ctrl+Alt+Insert copies nothing): they wait until the user has let go. A modifier that
    // this keyboard holds itself is the played chord's own, and KWin counts it as held too.
    const auto isModifier = [this](quint32 Code) {
        return IsModifierVirtualKey(VirtualKeyOfScanCode(Code));
    };
    const auto released = [this] {
        return Seat.LastTold() == Qt::NoModifier;
    };
    if (Seat.TellsHeldModifiers() && std::none_of(Pressed.cbegin(), Pressed.cend(), isModifier) &&
        Seat.HeldModifiers() != Qt::NoModifier && !WaitUntil(released, ModifierReleaseWait))
        qCInfo(lcPlatform, "a modifier was still held after %d ms", ModifierReleaseWait);
    bool played = false;
    QStringList sent;
    for (const TEventNode &event : Events) {
        const quint32 code = event.ScanCode ? event.ScanCode : ScanCode(event.VirtualKey);
        if (code < EvdevOffset)
            continue;
        const bool down = event.Message == WM_KEYDOWN;
        // A key held already is not pressed twice; a modifier is let go even when this
        // keyboard did not press it, since the user may hold it.
        if (down && Pressed.contains(code))
            continue;
        if (!down && !Pressed.contains(code) && !IsModifierVirtualKey(VirtualKeyOfScanCode(code)))
            continue;
        org_kde_kwin_fake_input_keyboard_key(Connection.FakeInput(), code - EvdevOffset,
                                             down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                  : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (down)
            Pressed << code;
        else
            Pressed.removeAll(code);
        sent << QStringLiteral("%1%2").arg(down ? u'+' : u'-').arg(code - EvdevOffset);
        played = true;
    }
    qCDebug(lcPlatform, "keys played: %s", qPrintable(sent.join(u' ')));
    // When the round trip returns, KWin has taken every key.
    return Connection.Roundtrip() && played;
}

bool KWinKeyboard::IsKeyDown(quint16 VirtualKey) const
{
    const quint32 code = ScanCode(VirtualKey);
    if (code != 0 && Pressed.contains(code))
        return true;
    // The user's keys are seen only through the program's own windows.
    if (VirtualKey == VK_SHIFT || VirtualKey == VK_RSHIFT || VirtualKey == VK_LSHIFT)
        return UserModifiers.Modifiers().testFlag(Qt::ShiftModifier);
    return false;
}

QList<quint16> KWinKeyboard::HeldModifierKeys() const
{
    QList<quint16> codes;
    for (const quint16 key : ModifierKeys) {
        const quint32 code = ScanCode(key);
        if (code != 0 && !codes.contains(static_cast<quint16>(code)))
            codes << static_cast<quint16>(code);
    }
    return codes;
}

bool KWinKeyboard::OtherKeyHeld() const
{
    // KWin hands a shortcut's key to no window, so a key of the user's swallows none of these.
    return false;
}
