// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"
#include "platform/x11/X11Atoms.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>

#include <xcb/xcb.h>

class QEventLoop;
class QMimeData;

// The CLIPBOARD selection (or the PRIMARY one) through Qt, with X's selection requests watched
// while the composed text is offered: each request says who asks (the reader's client or
// another) and whether for the text itself or only for the list of its targets.
class X11Clipboard : public ClipboardBackend, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    X11Clipboard(xcb_connection_t *Connection, const X11Atoms &Atoms,
                 QClipboard::Mode Mode = QClipboard::Clipboard);
    ~X11Clipboard() override;

    std::optional<Content> ReadContent() override;
    std::optional<QString> ForeignText() override;
    bool TakeEmpty() override;
    bool OfferText(const QString &Text, const Content &Extra, WindowId Reader) override;
    void GiveBack(const Content &Saved) override;
    void SetWatching(bool On) override;
    void Poll() override;
    bool TellsReader() const override { return ReaderClient != XCB_NONE; }
    // LF: a CR LF pasted into a Linux editor leaves a stray carriage return in the user's file.
    QString LineBreak() const override { return QStringLiteral("\n"); }

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    // Whether another program owns the clipboard while Data offers nothing: an owner that
    // did not answer within Qt's wait.
    bool OwnerIsSilent(const QMimeData *Data) const;
    // Tells another program's content once. A late notice of an earlier owner can make Qt
    // think it lost the clipboard it still holds: nothing is offered then, and nothing is told.
    void LookForForeignContent();
    void SetOwnContent(QMimeData *Data);
    xcb_window_t SelectionOwner() const;
    // Whether Owner, the selection's owner as the server tells it, is the program.
    bool HeldByUs(xcb_window_t Owner) const;
    // Brings Qt's idea of the server's time up to the present, which the ownership taken next
    // then carries; the time told, or XCB_CURRENT_TIME when the server told none.
    xcb_timestamp_t CatchUpServerTime();
    bool Owned() const;

    xcb_connection_t *Connection;
    const X11Atoms &Atoms;
    const QClipboard::Mode Mode;
    const xcb_atom_t Selection;
    xcb_window_t ReaderClient = XCB_NONE;
    // The composed text is on the clipboard as the program's own.
    bool Offering = false;
    bool Watching = false;
    // The owner whose content has been told: X tells of a new owner only when the program loses
    // the clipboard, unless it tells of every change.
    xcb_window_t ToldOwner = XCB_NONE;
    // The window through which Qt owns selections, learnt at the first ownership.
    xcb_window_t OwnWindow = XCB_NONE;
    // Qt has handled a change of owner since the program's own last one.
    bool QtSawOwner = false;
    // A new owner the server told of before Qt had handled it, and since when.
    xcb_window_t AwaitedOwner = XCB_NONE;
    QElapsedTimer SinceOwnerSeen;
    // A window of the program's own whose property changes tell the server's time.
    xcb_window_t TimeWindow = XCB_NONE;
    bool TimeTold = false;
    xcb_timestamp_t ToldTime = XCB_CURRENT_TIME;
    QEventLoop *TimeWait = nullptr;
};
