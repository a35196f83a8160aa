#include "X11Clipboard.h"

#include "ClipUtil.h"
#include "XcbClient.h"
#include "XcbReply.h"

#include <QClipboard>
#include <QGuiApplication>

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

X11Clipboard::X11Clipboard(xcb_connection_t *connection, const X11Atoms &atoms)
    : Connection(connection), Atoms(atoms)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    ClipboardChanges =
        QObject::connect(SystemClipboard(), &QClipboard::changed, [this](QClipboard::Mode Mode) {
            if (Mode == QClipboard::Clipboard)
                TakeCopy();
        });
}

X11Clipboard::~X11Clipboard()
{
    QObject::disconnect(ClipboardChanges);
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Clipboard::TakeCopy()
{
    // The program's own content (its empty clipboard, or a copy made in one of its dialogs) is
    // not the target's.
    if (!AwaitingCopy || SystemClipboard()->ownsClipboard())
        return;
    const QMimeData *copied = SystemClipboard()->mimeData();
    const bool silent = OwnerIsSilent(copied);
    // A late notice of an earlier owner can make Qt think it lost the clipboard it still
    // holds: nothing is offered then, and the target's copy is still to come.
    if (!silent && (!copied || copied->formats().isEmpty()))
        return;
    AwaitingCopy = false;
    CopyTaken = true;
    if (silent)
        CopiedText.reset();
    else
        CopiedText = OwnersText(*copied);
}

bool X11Clipboard::OwnerIsSilent(const QMimeData *Data) const
{
    if ((Data && !Data->formats().isEmpty()) || SystemClipboard()->ownsClipboard())
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, Atoms.Clipboard), nullptr));
    return reply && reply->owner != XCB_NONE;
}

bool X11Clipboard::SaveAndClear()
{
    const QMimeData *current = SystemClipboard()->mimeData();
    if (OwnerIsSilent(current))
        return false;
    // Every format the owner offers, pictures included, not only the text.
    auto saved = std::make_unique<QMimeData>();
    if (current) {
        for (const QString &format : current->formats()) {
            if (IsContent(format))
                saved->setData(format, current->data(format));
        }
    }
    SystemClipboard()->setMimeData(new QMimeData);
    if (!SystemClipboard()->ownsClipboard())
        return false;
    Saved = std::move(saved);
    Offering = false;
    AwaitingCopy = true;
    CopyTaken = false;
    CopiedText.reset();
    return true;
}

std::optional<QString> X11Clipboard::CapturedText()
{
    // Until the target copies, the clipboard is still the empty one set above; a target that
    // copies nothing must give an empty selection, never the user's old text.
    if (!CopyTaken) {
        WaitUntil(
            [this] {
                TakeCopy();
                return CopyTaken;
            },
            CopyWait);
    }
    AwaitingCopy = false;
    if (!CopyTaken)
        return QString();
    return CopiedText;
}

bool X11Clipboard::SetText(const QString &Text, WindowId Reader)
{
    auto *data = new QMimeData;
    data->setText(Text);
    // Clipboard managers leave content so marked out of their history: KDE's mark for
    // passwords (Klipper, CopyQ from 7.1) and CopyQ's own (CopyQ 6).
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    data->setData(QStringLiteral("application/x-copyq-hidden"), QByteArrayLiteral("1"));
    ReaderClient = Reader == 0 ? XCB_NONE : ClientOf(Connection, static_cast<xcb_window_t>(Reader));
    Offered = Text;
    TextRequested = false;
    Offering = true;
    FirstRead = -1;
    SinceOffer.start();
    SystemClipboard()->setMimeData(data);
    // Qt only warns when the X server refused the ownership; pasting then would paste
    // whatever another program holds.
    Offering = SystemClipboard()->ownsClipboard();
    return Offering;
}

void X11Clipboard::Restore()
{
    if (Offering) {
        // A clipboard manager may take the composed text over to keep it alive; the target
        // then reads it there, out of sight, so only the ceiling tells when it is done.
        bool takenOver = false;
        WaitUntil(
            [this, &takenOver] {
                if (TextRequested && SinceLastRequest.elapsed() >= QuietAfterRead)
                    return true;
                if (takenOver || SystemClipboard()->ownsClipboard())
                    return false;
                takenOver = HoldsOfferedText();
                return !takenOver;
            },
            ReadCeiling);
        Offering = false;
        // Something copied after the composed text was offered wins over what was saved;
        // the composed text kept by a clipboard manager does not.
        if (!SystemClipboard()->ownsClipboard() && !HoldsOfferedText())
            Saved.reset();
    }
    if (!Saved)
        return;
    if (Saved->formats().isEmpty())
        SystemClipboard()->clear();
    else
        SystemClipboard()->setMimeData(Saved.release());
    Saved.reset();
}

bool X11Clipboard::HoldsOfferedText() const
{
    const QMimeData *current = SystemClipboard()->mimeData();
    return current && !current->formats().isEmpty() && OwnersText(*current) == Offered;
}

bool X11Clipboard::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *)
{
    if (!Offering || EventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(Message);
    if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
    // A clipboard manager reads the text the moment it is offered; only the reader's own
    // requests say that the paste has happened.
    if (request->selection == Atoms.Clipboard &&
        (ReaderClient == XCB_NONE || ClientOf(Connection, request->requestor) == ReaderClient)) {
        if (request->target != Atoms.Targets && request->target != Atoms.Multiple &&
            request->target != Atoms.Timestamp) {
            if (!TextRequested)
                FirstRead = SinceOffer.elapsed();
            TextRequested = true;
        }
        SinceLastRequest.start();
    }
    return false; // Qt answers the request
}
