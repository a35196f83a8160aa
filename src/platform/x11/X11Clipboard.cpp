// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Clipboard.h"

#include "platform/PlatformLog.h"
#include "platform/x11/XcbClient.h"
#include "platform/x11/XcbReply.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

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

// How long the server may take to tell its time; the answer is one round trip.
constexpr int ServerTimeWait = 200;
// How long Qt may take to handle a change of owner that the server has told it.
constexpr int QtCatchUpWait = 50;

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
        QtSawOwner = true;
        LookForForeignContent();
    });
}

X11Clipboard::~X11Clipboard()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (TimeWindow != XCB_NONE) {
        xcb_destroy_window(Connection, TimeWindow);
        xcb_flush(Connection);
    }
}

xcb_window_t X11Clipboard::SelectionOwner() const
{
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, Selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_NONE);
}

bool X11Clipboard::HeldByUs(xcb_window_t Owner) const
{
    // Qt ignores a clear stamped with the very millisecond of its own ownership, which a quick
    // target's copy can be: its flag then says the program owns what the target has just copied.
    // The server's word holds, once the program knows its own owner window.
    if (OwnWindow != XCB_NONE)
        return Owner == OwnWindow;
    return Mode == QClipboard::Selection ? SystemClipboard()->ownsSelection()
                                         : SystemClipboard()->ownsClipboard();
}

bool X11Clipboard::Owned() const
{
    // Qt answers the requests only while it thinks it owns the selection too.
    const bool served = Mode == QClipboard::Selection ? SystemClipboard()->ownsSelection()
                                                      : SystemClipboard()->ownsClipboard();
    return served && HeldByUs(SelectionOwner());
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
    const xcb_window_t owner = SelectionOwner();
    if (HeldByUs(owner)) {
        ToldOwner = XCB_NONE;
        return;
    }
    Offering = false;
    if (owner == XCB_NONE || owner == ToldOwner)
        return;
    // Qt reads the new owner's formats once it has handled the change, which the server told
    // it just before it told this look; until then it would answer with the owner before's.
    // Qt never handles a change stamped with its own ownership's millisecond: a short wait then.
    if (!QtSawOwner) {
        if (owner != AwaitedOwner || !SinceOwnerSeen.isValid()) {
            AwaitedOwner = owner;
            SinceOwnerSeen.start();
        }
        if (SinceOwnerSeen.elapsed() < QtCatchUpWait)
            return;
    }
    const QMimeData *data = SystemClipboard()->mimeData(Mode);
    if (!OwnerIsSilent(data) && (!data || data->formats().isEmpty()))
        return;
    ToldOwner = owner;
    QtSawOwner = false;
    AwaitedOwner = XCB_NONE;
    Q_EMIT ForeignContentArrived();
}

void X11Clipboard::Poll()
{
    LookForForeignContent();
}

bool X11Clipboard::OwnerIsSilent(const QMimeData *Data) const
{
    if (Data && !Data->formats().isEmpty())
        return false;
    const xcb_window_t owner = SelectionOwner();
    return owner != XCB_NONE && !HeldByUs(owner);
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
    // Qt tells of its own change too: only a change after this one counts.
    QtSawOwner = false;
    AwaitedOwner = XCB_NONE;
    // Qt keeps one owner window for its whole run.
    if (OwnWindow == XCB_NONE &&
        (Mode == QClipboard::Selection ? SystemClipboard()->ownsSelection()
                                       : SystemClipboard()->ownsClipboard()))
        OwnWindow = SelectionOwner();
}

bool X11Clipboard::TakeEmpty()
{
    Offering = false;
    SetOwnContent(new QMimeData);
    // The target's copy, which the copy keys make at once, must carry a later time than this
    // ownership: Qt ignores a clear stamped with its ownership's own millisecond, and goes on
    // reading the formats of the owner before it. The server's clock moves on within one.
    const xcb_timestamp_t taken = CatchUpServerTime();
    const QDeadlineTimer deadline(ServerTimeWait);
    while (taken != XCB_CURRENT_TIME && CatchUpServerTime() == taken && !deadline.hasExpired()) {
    }
    return Owned();
}

xcb_timestamp_t X11Clipboard::CatchUpServerTime()
{
    if (TimeWindow == XCB_NONE) {
        TimeWindow = xcb_generate_id(Connection);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(Connection, XCB_COPY_FROM_PARENT, TimeWindow, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }
    // Appending nothing changes nothing, yet the server answers with a property notice that
    // carries its time; Qt takes that time from the notice once this filter has seen it.
    TimeTold = false;
    ToldTime = XCB_CURRENT_TIME;
    xcb_change_property(Connection, XCB_PROP_MODE_APPEND, TimeWindow, Atoms.QuilltagTime,
                        XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(Connection);
    QEventLoop wait;
    TimeWait = &wait;
    QTimer::singleShot(ServerTimeWait, &wait, &QEventLoop::quit);
    wait.exec();
    TimeWait = nullptr;
    if (!TimeTold)
        qCWarning(lcPlatform, "the X server did not tell its time within %d ms", ServerTimeWait);
    return ToldTime;
}

bool X11Clipboard::OfferText(const QString &Text, const Content &Extra, WindowId Reader)
{
    auto *data = new QMimeData;
    data->setText(Text);
    for (const auto &[format, value] : Extra)
        data->setData(format, value);
    ReaderClient = Reader == 0 ? XCB_NONE : ClientOf(Connection, static_cast<xcb_window_t>(Reader));
    // Owned from the present moment on: a request stamped earlier comes from a program that has
    // not yet seen this change, a clipboard manager reading with the previous owner's list of
    // formats, which would take the text without the marks that keep it out of its history.
    // Qt refuses such requests as the selection rules say, once the ownership is that recent.
    CatchUpServerTime();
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
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && TimeWindow != XCB_NONE &&
        reinterpret_cast<const xcb_property_notify_event_t *>(event)->window == TimeWindow) {
        TimeTold = true;
        ToldTime = reinterpret_cast<const xcb_property_notify_event_t *>(event)->time;
        if (TimeWait)
            TimeWait->quit();
        return false; // Qt takes the server's time from it
    }
    if (!Offering)
        return false;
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
