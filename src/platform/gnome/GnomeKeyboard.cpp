// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeKeyboard.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/gnome/MutterRemoteDesktop.h"

#include <QStringList>

namespace {

// xkb key codes are the kernel's plus 8; mutter takes the kernel's.
constexpr quint32 EvdevOffset = 8;
// How long a user may keep the shortcut's modifiers down before the keys go all the same.
constexpr int ModifierReleaseWait = 1500;

} // namespace

GnomeKeyboard::GnomeKeyboard(WaylandConnection &Connection, MutterRemoteDesktop &session)
    : Session(session), Layout(Connection, nullptr)
{}

GnomeKeyboard::~GnomeKeyboard()
{
    // No key may stay held for the user after the program has gone.
    for (const quint32 code : std::as_const(Pressed))
        Session.KeyCode(code - EvdevOffset, false);
}

quint16 GnomeKeyboard::ScanCode(quint16 VirtualKey) const
{
    return static_cast<quint16>(Layout.KeyCodeOfVirtualKey(VirtualKey));
}

quint16 GnomeKeyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    return Layout.VirtualKeyOfKeyCode(ScanCode);
}

bool GnomeKeyboard::Play(const std::vector<TEventNode> &Events)
{
    // A session that the user stopped from the top bar is opened anew, so an activation that
    // has begun is carried out to its end.
    if (!Ready() || !Session.Open())
        return false;
    if (!Probe.SeenLately())
        Probe.AwaitRelease(ModifierReleaseWait);
    bool played = false;
    QStringList sent;
    for (const TEventNode &event : Events) {
        const quint32 code = event.ScanCode ? event.ScanCode : ScanCode(event.VirtualKey);
        if (code < EvdevOffset)
            continue;
        const bool down = event.Message == WM_KEYDOWN;
        if (down == Pressed.contains(code))
            continue;
        // Keys of a session that ended are let go by mutter with it.
        if (!Session.KeyCode(code - EvdevOffset, down)) {
            Pressed.clear();
            return false;
        }
        if (down)
            Pressed << code;
        else
            Pressed.removeAll(code);
        sent << QStringLiteral("%1%2").arg(down ? u'+' : u'-').arg(code - EvdevOffset);
        played = true;
    }
    qCDebug(lcPlatform, "keys played: %s", qPrintable(sent.join(u' ')));
    // Each call returned once mutter had taken its key.
    return played;
}

bool GnomeKeyboard::IsKeyDown(quint16 VirtualKey) const
{
    const quint32 code = ScanCode(VirtualKey);
    if (code != 0 && Pressed.contains(code))
        return true;
    if (VirtualKey == VK_SHIFT || VirtualKey == VK_RSHIFT || VirtualKey == VK_LSHIFT)
        return UserModifiers.Modifiers().testFlag(Qt::ShiftModifier);
    return false;
}
