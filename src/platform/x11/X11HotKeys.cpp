// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11HotKeys.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"
#include "platform/x11/X11Keyboard.h"
#include "platform/x11/XcbReply.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstring>

namespace {

// Turns key grabs on the X root window into hot key signals. A shortcut becomes one grab for each
// of its key codes and lock states; Registered (by id) and Watched (by shortcut) keep the grabs
// obtained, both to match presses against and to release them later. The native event filter looks
// up each press in these lists and uses Held to tell a fresh press from a repeat. When the
// keyboard mapping changes, one deferred pass releases the grabs, reads the mapping again and
// grabs anew.
constexpr quint16 LockVariants[] = {0, X11LockMask, X11NumLockMask, X11LockMask | X11NumLockMask};

// A held key repeats every few dozen milliseconds after a first pause of well under a second;
// a press that long after the last one is a new press whose release was not seen.
constexpr xcb_timestamp_t RepeatCeiling = 1000;

// The keyboard extension's events that announce a new layout or key mapping.
constexpr uint8_t XkbNewKeyboardNotify = 0;
constexpr uint8_t XkbMapNotify = 1;

uint8_t KeyboardExtensionFirstEvent(xcb_connection_t *Connection)
{
    const char name[] = "XKEYBOARD";
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        Connection, xcb_query_extension(Connection, std::strlen(name), name), nullptr));
    // Zero says the extension is missing, and the event filter then skips its check for such
    // events.
    return reply && reply->present ? reply->first_event : 0;
}

} // namespace

X11HotKeys::X11HotKeys(xcb_connection_t *connection, X11Keyboard &keys)
    : Connection(connection), Keys(keys),
      Root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
      XkbFirstEvent(KeyboardExtensionFirstEvent(connection))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeys::~X11HotKeys()
{
    StopHotKeys();
    for (const auto &[shortCut, grabs] : std::as_const(Registered))
        Ungrab(grabs);
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Takes all of a shortcut's grabs or none, so Taken is empty whenever this returns false.
bool X11HotKeys::GrabShortCut(TShortCut ShortCut, QList<Grab> &Taken)
{
    const QList<xcb_keycode_t> codes = Keys.KeyCodes(ShortCut & 0xFF);
    if (codes.isEmpty()) {
        qCInfo(lcPlatform, "hot key 0x%04x: this keyboard has no such key", ShortCut);
        return false;
    }
    const quint16 modifiers = X11ModifiersForShortCut(ShortCut);
    QList<QPair<Grab, xcb_void_cookie_t>> requests;
    for (const xcb_keycode_t code : codes) {
        // X matches a grab's modifiers exactly, so without these variants the hot key would fail
        // while Caps Lock or Num Lock is on. A key with two key codes needs 2 x 4 = 8 grabs.
        for (const quint16 lock : LockVariants) {
            const Grab grab{code, quint16(modifiers | lock)};
            requests.append({grab, xcb_grab_key_checked(Connection, 1, Root, grab.Modifiers, code,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    bool refused = false;
    // The replies are checked only after all requests are out, which spares a round trip for each
    // grab. A null result means the grab was granted.
    for (const auto &[grab, cookie] : requests) {
        if (XcbReply<xcb_generic_error_t>(xcb_request_check(Connection, cookie)))
            refused = true;
        else
            Taken << grab;
    }
    if (refused) {
        qCWarning(lcPlatform, "hot key 0x%04x: another program holds it", ShortCut);
        Ungrab(Taken);
        Taken.clear();
    }
    return !refused;
}

void X11HotKeys::Ungrab(const QList<Grab> &Grabs)
{
    for (const Grab &grab : Grabs)
        xcb_ungrab_key(Connection, grab.KeyCode, Root, grab.Modifiers);
    // Ungrab requests are only queued by xcb; without the flush the keys could stay taken from
    // other programs for a while.
    xcb_flush(Connection);
}

bool X11HotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    // The old shortcut goes first, so after a refusal the id has none at all.
    UnregisterShortCut(Id);
    QList<Grab> grabs;
    if (ShortCut == 0 || !GrabShortCut(ShortCut, grabs))
        return false;
    Registered.insert(Id, {ShortCut, grabs});
    return true;
}

void X11HotKeys::UnregisterShortCut(int Id)
{
    // For an unknown id, take() gives an empty list and nothing is released.
    Ungrab(Registered.take(Id).second);
}

QList<TShortCut> X11HotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    StopHotKeys();
    // Set only after StopHotKeys, which clears it. GrabAgain needs this list to repeat the call.
    WatchedShortCuts = ShortCuts;
    QList<TShortCut> refused;
    for (const TShortCut shortCut : ShortCuts) {
        // With Shift too: Shift held while pressing a hot key asks for line breaks.
        for (const TShortCut variant : {shortCut, TShortCut(shortCut | scShift)}) {
            QList<Grab> grabs;
            if (variant != 0 && GrabShortCut(variant, grabs))
                Watched.append({variant, grabs});
            else if (variant == shortCut && !refused.contains(shortCut))
                refused << shortCut;
        }
    }
    return refused;
}

void X11HotKeys::StopHotKeys()
{
    for (const auto &[shortCut, grabs] : std::as_const(Watched))
        Ungrab(grabs);
    Watched.clear();
    WatchedShortCuts.clear();
}

// Compares server times in milliseconds and updates Held, so it must run once for each press. With
// LastPress 5000 and the key still down, a press at 5030 is a repeat (30 < 1000) and one at 6500
// is new (1500). After a release at 5030, a press at 5030 is a repeat and one at 5031 is new.
bool X11HotKeys::IsRepeat(const xcb_key_press_event_t &Press)
{
    HeldKey &key = Held[Press.detail];
    // Without detectable repeat the server sends a release and a press of the same moment.
    const bool repeat = (key.Down && Press.time - key.LastPress < RepeatCeiling) ||
                        (!key.Down && key.LastRelease != 0 && Press.time == key.LastRelease);
    key.Down = true;
    key.LastPress = Press.time;
    return repeat;
}

void X11HotKeys::KeyboardMappingChanged()
{
    // A new layout comes as a burst of events: the keys are grabbed again once, after it.
    if (GrabAgainPending)
        return;
    GrabAgainPending = true;
    // Runs once control is back in the event loop; with this object as context, the call is
    // dropped if the object is destroyed first.
    QTimer::singleShot(0, this, &X11HotKeys::GrabAgain);
}

void X11HotKeys::GrabAgain()
{
    GrabAgainPending = false;
    qCInfo(lcPlatform, "the keyboard mapping changed: reading it again and grabbing the hot keys");
    for (const auto &[shortCut, grabs] : std::as_const(Registered))
        Ungrab(grabs);
    for (const auto &[shortCut, grabs] : std::as_const(Watched))
        Ungrab(grabs);
    // Emptied before Registered is grabbed again: otherwise StopHotKeys, called by StartHotKeys
    // below, would release the old key codes a second time and could take a fresh grab with them.
    Watched.clear();
    Held.clear();
    Keys.RefreshMapping();
    for (auto it = Registered.begin(); it != Registered.end(); ++it) {
        it->second.clear();
        // A shortcut that cannot be grabbed now keeps its entry with no grabs, so the next mapping
        // change tries it again.
        GrabShortCut(it->first, it->second);
    }
    // A copy, because StartHotKeys takes its list by reference and clears WatchedShortCuts before
    // reading it.
    const QList<TShortCut> watched = WatchedShortCuts;
    if (!watched.isEmpty())
        StartHotKeys(watched);
}

bool X11HotKeys::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    // The top bit only marks events that another client sent, so it is masked off.
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
        if (mapping->request != XCB_MAPPING_POINTER)
            KeyboardMappingChanged();
        return false;
    }
    if (XkbFirstEvent != 0 && type == XkbFirstEvent) {
        // The keyboard extension's event code is the second byte of each of its events.
        const uint8_t xkbType = reinterpret_cast<const uint8_t *>(event)[1];
        if (xkbType == XkbNewKeyboardNotify || xkbType == XkbMapNotify)
            KeyboardMappingChanged();
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (press->event != Root)
        return false;
    if (type == XCB_KEY_RELEASE) {
        HeldKey &key = Held[press->detail];
        key.Down = false;
        key.LastRelease = press->time;
        return false;
    }
    // Lock and mouse button bits are dropped here, and lock bits from the grabs below, so that all
    // four lock variants of a shortcut compare equal.
    const quint16 modifiers = press->state & (X11ShiftMask | X11ControlMask | X11AltMask);
    const auto matches = [&](const QList<Grab> &Grabs) {
        for (const Grab &grab : Grabs) {
            if (grab.KeyCode == press->detail &&
                (grab.Modifiers & (X11ShiftMask | X11ControlMask | X11AltMask)) == modifiers)
                return true;
        }
        return false;
    };
    // Asked before the lookup, so that Held also records presses that match no hot key.
    const bool repeat = IsRepeat(*press);
    for (auto it = Registered.cbegin(); it != Registered.cend(); ++it) {
        if (matches(it->second)) {
            if (!repeat)
                Q_EMIT HotKeyPressed(it.key());
            // True keeps the press from Qt. Repeats are swallowed as well, only without a signal.
            return true;
        }
    }
    for (const auto &[shortCut, grabs] : std::as_const(Watched)) {
        if (matches(grabs)) {
            if (!repeat)
                Q_EMIT TagHotKeyPressed(shortCut);
            return true;
        }
    }
    return false;
}
