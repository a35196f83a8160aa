#include "X11HotKeys.h"

#include "VirtualKeyMap.h"
#include "X11Keyboard.h"
#include "XcbReply.h"

#include <QCoreApplication>

namespace {

constexpr quint16 LockVariants[] = {0, X11LockMask, X11NumLockMask, X11LockMask | X11NumLockMask};

} // namespace

X11HotKeys::X11HotKeys(xcb_connection_t *connection, const X11Keyboard &keys)
    : Connection(connection), Keys(keys),
      Root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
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

bool X11HotKeys::GrabShortCut(TShortCut ShortCut, QList<Grab> &Taken)
{
    const QList<xcb_keycode_t> codes = Keys.KeyCodes(ShortCut & 0xFF);
    if (codes.isEmpty())
        return false;
    const quint16 modifiers = X11ModifiersForShortCut(ShortCut);
    QList<QPair<Grab, xcb_void_cookie_t>> requests;
    for (const xcb_keycode_t code : codes) {
        for (const quint16 lock : LockVariants) {
            const Grab grab{code, quint16(modifiers | lock)};
            requests.append({grab, xcb_grab_key_checked(Connection, 1, Root, grab.Modifiers, code,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    bool refused = false;
    for (const auto &[grab, cookie] : requests) {
        if (XcbReply<xcb_generic_error_t>(xcb_request_check(Connection, cookie)))
            refused = true;
        else
            Taken << grab;
    }
    if (refused) {
        Ungrab(Taken);
        Taken.clear();
    }
    return !refused;
}

void X11HotKeys::Ungrab(const QList<Grab> &Grabs)
{
    for (const Grab &grab : Grabs)
        xcb_ungrab_key(Connection, grab.KeyCode, Root, grab.Modifiers);
    xcb_flush(Connection);
}

bool X11HotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    UnregisterShortCut(Id);
    QList<Grab> grabs;
    if (ShortCut == 0 || !GrabShortCut(ShortCut, grabs))
        return false;
    Registered.insert(Id, {ShortCut, grabs});
    return true;
}

void X11HotKeys::UnregisterShortCut(int Id)
{
    Ungrab(Registered.take(Id).second);
}

void X11HotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    StopHotKeys();
    for (const TShortCut shortCut : ShortCuts) {
        // With Shift too: Shift held while pressing a hot key asks for line breaks.
        for (const TShortCut variant : {shortCut, TShortCut(shortCut | scShift)}) {
            QList<Grab> grabs;
            if (variant != 0 && GrabShortCut(variant, grabs))
                Watched.append({variant, grabs});
        }
    }
}

void X11HotKeys::StopHotKeys()
{
    for (const auto &[shortCut, grabs] : std::as_const(Watched))
        Ungrab(grabs);
    Watched.clear();
}

bool X11HotKeys::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (press->event != Root)
        return false;
    const quint16 modifiers = press->state & (X11ShiftMask | X11ControlMask | X11AltMask);
    const auto matches = [&](const QList<Grab> &Grabs) {
        for (const Grab &grab : Grabs) {
            if (grab.KeyCode == press->detail &&
                (grab.Modifiers & (X11ShiftMask | X11ControlMask | X11AltMask)) == modifiers)
                return true;
        }
        return false;
    };
    for (auto it = Registered.cbegin(); it != Registered.cend(); ++it) {
        if (matches(it->second)) {
            Q_EMIT HotKeyPressed(it.key());
            return true;
        }
    }
    for (const auto &[shortCut, grabs] : std::as_const(Watched)) {
        if (matches(grabs)) {
            Q_EMIT TagHotKeyPressed(shortCut);
            return true;
        }
    }
    return false;
}
