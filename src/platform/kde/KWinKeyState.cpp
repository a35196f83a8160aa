// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KWinKeyState.h"

#include "platform/PlatformLog.h"
#include "platform/wayland/WaylandConnection.h"

#include "keystate-client-protocol.h"

namespace {

// AltGr has no flag of its own in Qt: it is held as much as any other modifier.
Qt::KeyboardModifier FlagOf(uint32_t Key)
{
    switch (Key) {
    case ORG_KDE_KWIN_KEYSTATE_KEY_ALT:
        return Qt::AltModifier;
    case ORG_KDE_KWIN_KEYSTATE_KEY_CONTROL:
        return Qt::ControlModifier;
    case ORG_KDE_KWIN_KEYSTATE_KEY_SHIFT:
        return Qt::ShiftModifier;
    case ORG_KDE_KWIN_KEYSTATE_KEY_META:
        return Qt::MetaModifier;
    case ORG_KDE_KWIN_KEYSTATE_KEY_ALTGR:
        return Qt::GroupSwitchModifier;
    // The lock keys end up here, and StateChanged ignores whatever maps to NoModifier.
    default:
        return Qt::NoModifier;
    }
}

} // namespace

KWinKeyState::KWinKeyState(WaylandConnection &connection) : Connection(connection)
{
    if (!Connection.KeyState())
        return;
    // Static because libwayland keeps the pointer to the listener, not a copy of it.
    static const org_kde_kwin_keystate_listener listener = {&KWinKeyState::StateChanged};
    org_kde_kwin_keystate_add_listener(Connection.KeyState(), &listener, this);
    if (!TellsHeldModifiers())
        qCInfo(lcPlatform, "KWin tells the lock keys only, not the held modifiers");
}

bool KWinKeyState::TellsHeldModifiers() const
{
    // The null check comes first, as the version can only be read from a bound object.
    return Connection.KeyState() && org_kde_kwin_keystate_get_version(Connection.KeyState()) >=
                                        ORG_KDE_KWIN_KEYSTATE_STATE_PRESSED_SINCE_VERSION;
}

Qt::KeyboardModifiers KWinKeyState::HeldModifiers()
{
    // Empty here means not told rather than none held, so KWinKeyboard::Play asks
    // TellsHeldModifiers first.
    if (!TellsHeldModifiers())
        return {};
    // KWin answers with every key's state before the round trip returns.
    org_kde_kwin_keystate_fetchStates(Connection.KeyState());
    if (!Connection.Roundtrip())
        qCWarning(lcPlatform, "KWin did not tell the held modifiers");
    // StateChanged filled this in during the round trip; if that failed, it is still what was told
    // before.
    return Held;
}

void KWinKeyState::StateChanged(void *Self, org_kde_kwin_keystate *, uint32_t Key, uint32_t State)
{
    auto *self = static_cast<KWinKeyState *>(Self);
    const Qt::KeyboardModifier flag = FlagOf(Key);
    // Each event changes one flag: with Ctrl and Shift held, Ctrl's release leaves Shift. Any
    // state but pressed clears the flag.
    if (flag != Qt::NoModifier)
        self->Held.setFlag(flag, State == ORG_KDE_KWIN_KEYSTATE_STATE_PRESSED);
}
