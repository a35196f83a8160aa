// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <optional>

// One desktop's clipboard as the swap uses it: the moves of the program as one owner of the
// clipboard among others, and what the others do. What to move when, and what counts, is the
// swap's; a backend only carries it out and reports.
class ClipboardBackend : public QObject
{
    Q_OBJECT

public:
    // Content in every format its owner offers, in the owner's order.
    using Content = QList<QPair<QString, QByteArray>>;

    // Who asked for the offered text, as far as the desktop tells.
    enum class Requester
    {
        // The window that was named as the reader (or a program of its client).
        Reader,
        // Another program: a clipboard manager, say.
        Other,
        // The desktop does not say who asks.
        Unknown
    };

    using QObject::QObject;

    // The content on the clipboard now, all of it; the program's own content as it offers it;
    // nothing when the owner does not hand it over in time.
    virtual std::optional<Content> ReadContent() = 0;
    // The text of the content that another program put on the clipboard last; empty when it
    // has no text, nothing when its owner does not hand it over in time.
    virtual std::optional<QString> ForeignText() = 0;
    // Puts content of the program's own on the clipboard: an empty one, the composed text (in
    // the desktop's text formats, with Extra beside it), or the user's content given back.
    // False when the clipboard cannot be taken.
    [[nodiscard]] virtual bool TakeEmpty() = 0;
    [[nodiscard]] virtual bool OfferText(const QString &Text, const Content &Extra,
                                         WindowId Reader) = 0;
    // An empty Saved leaves the clipboard empty.
    virtual void GiveBack(const Content &Saved) = 0;
    // While the swap borrows the clipboard the backend tells what other programs put on it;
    // outside, the user's copies in other programs are none of its business.
    virtual void SetWatching(bool On) { Q_UNUSED(On) }
    // Looks for changes the desktop does not announce by itself; the swap calls it while it
    // waits.
    virtual void Poll() {}
    // Handles and tells everything the desktop sent until now, so that what is told later
    // happened later: before the copy and the paste keys.
    virtual void CatchUp() { Poll(); }
    // Whether the desktop ignores a copy made by a window that has lost the keyboard focus.
    virtual bool CopyNeedsFocus() const { return false; }
    // Whether the requests for the offered text tell the reader's from the others.
    virtual bool TellsReader() const { return false; }
    virtual QString LineBreak() const = 0;

Q_SIGNALS:
    // Another program has put content on the clipboard. Told outside the desktop's own event
    // handling, so reading it there holds nothing up.
    void ForeignContentArrived();
    // A program asked for the offered text: for the text itself (ForContent) or only for the
    // list of its formats.
    void OfferRequested(ClipboardBackend::Requester From, bool ForContent);
};
