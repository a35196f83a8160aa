#pragma once

#include "HotKeys.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <xcb/xcb.h>

class X11Keyboard;

// Hot keys as passive grabs on the root window, each also with Caps Lock and Num Lock on, so
// they work whatever the lock keys say. A grab that another program holds is seen (the error
// is read back at once) and reported as a refusal.
class X11HotKeys : public HotKeys, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    X11HotKeys(xcb_connection_t *Connection, const X11Keyboard &Keys);
    ~X11HotKeys() override;

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    void StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    struct Grab
    {
        xcb_keycode_t KeyCode;
        quint16 Modifiers;
    };

    // Grabs every keycode of the combination with every lock variant; all or nothing.
    bool GrabShortCut(TShortCut ShortCut, QList<Grab> &Taken);
    void Ungrab(const QList<Grab> &Grabs);

    xcb_connection_t *Connection;
    const X11Keyboard &Keys;
    xcb_window_t Root;
    QHash<int, QPair<TShortCut, QList<Grab>>> Registered;
    QList<QPair<TShortCut, QList<Grab>>> Watched;
};
