// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Clipboard.h"

#include "platform/x11/XcbClient.h"
#include "platform/x11/XcbReply.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard *SystemClipboard()
{
    return QGuiApplication::clipboard();
}

// The text as its owner holds it. Asked for a string, Qt prefers the target
// "text/plain;charset=utf-8", which GTK serves with CR LF line ends; asked for bytes, it reads
// UTF8_STRING, which keeps the owner's own line ends.
QString OwnersText(const QMimeData &Data)
{
    const QByteArray text = Data.data(QStringLiteral("text/plain"));
    return text.isEmpty() ? Data.text() : QString::fromUtf8(text);
}

// Whether a format the owner lists is content. The selection protocol's own targets are not,
// and Qt's "application/x-qt-image" is its second name for the owner's picture: reading it
// would fetch the whole picture a second time.
bool IsContent(const QString &Format)
{
    static const QStringList notContent = {
        QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"), QStringLiteral("TIMESTAMP"),
        QStringLiteral("SAVE_TARGETS"), QStringLiteral("application/x-qt-image")};
    return !notContent.contains(Format);
}

} // namespace

X11Clipboard::X11Clipboard(xcb_connection_t *connection, const X11Atoms &atoms,
                           QClipboard::Mode mode)
    : Connection(connection), Atoms(atoms), Mode(mode),
      Selection(mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atoms.Clipboard)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Ends with this object, which is the connection's context.
    connect(SystemClipboard(), &QClipboard::changed, this, [this](QClipboard::Mode Changed) {
        if (Changed != Mode)
            return;
        ToldOwner = XCB_NONE;
        LookForForeignContent();
    });
}

X11Clipboard::~X11Clipboard()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Clipboard::Owned() const
{
    return Mode == QClipboard::Selection ? SystemClipboard()->ownsSelection()
                                         : SystemClipboard()->ownsClipboard();
}

void X11Clipboard::SetWatching(bool On)
{
    Watching = On;
    ToldOwner = XCB_NONE;
    if (!On)
        Offering = false;
}

void X11Clipboard::LookForForeignContent()
{
    if (!Watching)
        return;
    if (Owned()) {
        ToldOwner = XCB_NONE;
        return;
    }
    Offering = false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, Selection), nullptr));
    if (!owner || owner->owner == XCB_NONE || owner->owner == ToldOwner)
        return;
    const QMimeData *data = SystemClipboard()->mimeData(Mode);
    if (!OwnerIsSilent(data) && (!data || data->formats().isEmpty()))
        return;
    ToldOwner = owner->owner;
    Q_EMIT ForeignContentArrived();
}

void X11Clipboard::Poll()
{
    LookForForeignContent();
}

bool X11Clipboard::OwnerIsSilent(const QMimeData *Data) const
{
    if ((Data && !Data->formats().isEmpty()) || Owned())
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, Selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

std::optional<ClipboardBackend::Content> X11Clipboard::ReadContent()
{
    const QMimeData *current = SystemClipboard()->mimeData(Mode);
    if (OwnerIsSilent(current))
        return std::nullopt;
    Content content;
    if (current) {
        for (const QString &format : current->formats()) {
            if (IsContent(format))
                content.append({format, current->data(format)});
        }
    }
    return content;
}

std::optional<QString> X11Clipboard::ForeignText()
{
    const QMimeData *current = SystemClipboard()->mimeData(Mode);
    if (OwnerIsSilent(current))
        return std::nullopt;
    if (!current || current->formats().isEmpty())
        return QString();
    return OwnersText(*current);
}

void X11Clipboard::SetOwnContent(QMimeData *Data)
{
    ToldOwner = XCB_NONE;
    SystemClipboard()->setMimeData(Data, Mode);
}

bool X11Clipboard::TakeEmpty()
{
    Offering = false;
    SetOwnContent(new QMimeData);
    return Owned();
}

bool X11Clipboard::OfferText(const QString &Text, const Content &Extra, WindowId Reader)
{
    auto *data = new QMimeData;
    data->setText(Text);
    for (const auto &[format, value] : Extra)
        data->setData(format, value);
    ReaderClient = Reader == 0 ? XCB_NONE : ClientOf(Connection, static_cast<xcb_window_t>(Reader));
    // Watching before the text is out: the first request may come at once.
    Offering = true;
    SetOwnContent(data);
    // Qt only warns when the X server refused the ownership; pasting then would paste
    // whatever another program holds.
    Offering = Owned();
    return Offering;
}

void X11Clipboard::GiveBack(const Content &Saved)
{
    Offering = false;
    if (Saved.isEmpty()) {
        SystemClipboard()->clear(Mode);
        return;
    }
    auto *data = new QMimeData;
    for (const auto &[format, value] : Saved)
        data->setData(format, value);
    SetOwnContent(data);
}

bool X11Clipboard::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (!Offering || EventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
    if (request->selection != Selection)
        return false;
    Requester from = Requester::Unknown;
    if (ReaderClient != XCB_NONE) {
        from = ClientOf(Connection, request->requestor) == ReaderClient ? Requester::Reader
                                                                        : Requester::Other;
    }
    const bool forContent = request->target != Atoms.Targets && request->target != Atoms.Multiple &&
                            request->target != Atoms.Timestamp;
    Q_EMIT OfferRequested(from, forContent);
    return false; // Qt answers the request
}
