#pragma once

#include "Clipboard.h"
#include "X11Atoms.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QMimeData>

#include <memory>

#include <xcb/xcb.h>

// The CLIPBOARD selection through Qt, with X's selection requests watched so the composed text
// stays offered until the target has fetched it: GTK editors ask up to four times after
// Shift+Insert and paste the last answer, so "read" means a request for the text itself and no
// further request for a while.
class X11Clipboard : public Clipboard, public QAbstractNativeEventFilter
{
public:
    X11Clipboard(xcb_connection_t *Connection, const X11Atoms &Atoms);
    ~X11Clipboard() override;

    bool SaveAndClear() override;
    std::optional<QString> CapturedText() override;
    bool SetText(const QString &Text, WindowId Reader) override;
    void Restore() override;
    // LF: a CR LF pasted into a Linux editor leaves a stray carriage return in the user's file.
    QString LineBreak() const override { return QStringLiteral("\n"); }

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

    // How long after the last SetText another program first asked for the text, -1 if never.
    qint64 MillisecondsUntilRead() const { return FirstRead; }

private:
    // Whether another program owns the clipboard while Data offers nothing: an owner that
    // did not answer within Qt's wait.
    bool OwnerIsSilent(const QMimeData *Data) const;
    // Whether another owner now offers the text that SetText offered.
    bool HoldsOfferedText() const;
    // Keeps the text that the target copied, the moment it takes the emptied clipboard: what
    // the program itself copies later (in a dialog opened meanwhile) must not replace it.
    void TakeCopy();

    xcb_connection_t *Connection;
    const X11Atoms &Atoms;
    std::unique_ptr<QMimeData> Saved;
    QString Offered;
    xcb_window_t ReaderClient = XCB_NONE;
    bool Offering = false;
    bool TextRequested = false;
    QElapsedTimer SinceLastRequest;
    QElapsedTimer SinceOffer;
    qint64 FirstRead = -1;
    QMetaObject::Connection ClipboardChanges;
    // From SaveAndClear until the target's copy has been taken.
    bool AwaitingCopy = false;
    bool CopyTaken = false;
    std::optional<QString> CopiedText;
};
