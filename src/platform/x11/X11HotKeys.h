// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <xcb/xcb.h>

class X11Keyboard;

// Hot keys as passive grabs on the root window, each also with Caps Lock and Num Lock on, so
// they work whatever the lock keys say. A grab that another program holds is seen (the error
// is read back at once) and reported as a refusal. A key held down reports one press, however
// often the server repeats it, and a change of the keyboard's layout or mapping grabs every
// combination again on its new keys.
class X11HotKeys : public HotKeys, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    X11HotKeys(xcb_connection_t *Connection, X11Keyboard &Keys);
    ~X11HotKeys() override;

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    struct Grab
    {
        xcb_keycode_t KeyCode;
        quint16 Modifiers;
    };
    struct HeldKey
    {
        bool Down = false;
        xcb_timestamp_t LastPress = 0;
        xcb_timestamp_t LastRelease = 0;
    };

    // Grabs every keycode of the combination with every lock variant; all or nothing.
    bool GrabShortCut(TShortCut ShortCut, QList<Grab> &Taken);
    void Ungrab(const QList<Grab> &Grabs);
    // True for a press that the server made up because the key is still held.
    bool IsRepeat(const xcb_key_press_event_t &Press);
    void KeyboardMappingChanged();
    void GrabAgain();

    xcb_connection_t *Connection;
    X11Keyboard &Keys;
    xcb_window_t Root;
    // The first event number of the keyboard extension, whose events tell of a new layout.
    uint8_t XkbFirstEvent = 0;
    bool GrabAgainPending = false;
    QHash<int, QPair<TShortCut, QList<Grab>>> Registered;
    QList<QPair<TShortCut, QList<Grab>>> Watched;
    QList<TShortCut> WatchedShortCuts;
    QHash<xcb_keycode_t, HeldKey> Held;
};
