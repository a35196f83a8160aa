// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandClipboard.h"

#include "platform/PlatformLog.h"
#include "platform/wayland/WaylandConnection.h"

#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// How long another program may take to hand over its content in one format, and in all.
constexpr int FormatWait = 1000;
constexpr int ContentWait = 3000;

// The names programs give plain text, the one that keeps the owner's own line ends first (GTK
// serves "text/plain;charset=utf-8" with CR LF).
const QStringList &TextFormats()
{
    static const QStringList formats = {
        QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8"),
        QStringLiteral("text/plain"), QStringLiteral("TEXT"), QStringLiteral("STRING")};
    return formats;
}

// Writes all of Data to the reader's end within a second, then closes it; a reader that
// stops reading loses the rest rather than holding the program.
void WriteAndClose(int Fd, const QByteArray &Data)
{
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) | O_NONBLOCK);
    const QDeadlineTimer deadline(1000);
    qsizetype written = 0;
    while (written < Data.size()) {
        const ssize_t count =
            write(Fd, Data.constData() + written, static_cast<size_t>(Data.size() - written));
        if (count > 0) {
            written += count;
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            break;
        pollfd ready{Fd, POLLOUT, 0};
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
            qCWarning(lcPlatform, "a program asking for the clipboard did not read it whole");
            break;
        }
    }
    close(Fd);
}

} // namespace

WaylandClipboard::WaylandClipboard(WaylandConnection &connection) : Connection(connection)
{
    if (!Connection.DataControl() || !Connection.Seat())
        return;
    // A reader that closes its end early must not end the program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    static const zwlr_data_control_device_v1_listener listener = {
        &WaylandClipboard::OnDataOffer, &WaylandClipboard::OnSelection,
        &WaylandClipboard::OnFinished, nullptr};
    Device =
        zwlr_data_control_manager_v1_get_data_device(Connection.DataControl(), Connection.Seat());
    zwlr_data_control_device_v1_add_listener(Device, &listener, this);
    Connection.Roundtrip();
}

WaylandClipboard::~WaylandClipboard()
{
    for (Source *source : Sources) {
        zwlr_data_control_source_v1_destroy(source->Handle);
        delete source;
    }
    for (const Offer &offer : Offers)
        zwlr_data_control_offer_v1_destroy(offer.Handle);
    if (Device)
        zwlr_data_control_device_v1_destroy(Device);
}

void WaylandClipboard::OnDataOffer(void *Data, zwlr_data_control_device_v1 *,
                                   zwlr_data_control_offer_v1 *Handle)
{
    auto *self = static_cast<WaylandClipboard *>(Data);
    static const zwlr_data_control_offer_v1_listener listener = {
        [](void *Owner, zwlr_data_control_offer_v1 *Announced, const char *Format) {
            if (Offer *offer = static_cast<WaylandClipboard *>(Owner)->FindOffer(Announced))
                offer->Formats << QString::fromUtf8(Format);
        }};
    self->Offers.append(Offer{Handle, {}});
    zwlr_data_control_offer_v1_add_listener(Handle, &listener, self);
}

const WaylandClipboard::Offer *WaylandClipboard::FindOffer(zwlr_data_control_offer_v1 *Handle) const
{
    for (const Offer &offer : Offers) {
        if (offer.Handle == Handle)
            return &offer;
    }
    return nullptr;
}

WaylandClipboard::Offer *WaylandClipboard::FindOffer(zwlr_data_control_offer_v1 *Handle)
{
    for (Offer &offer : Offers) {
        if (offer.Handle == Handle)
            return &offer;
    }
    return nullptr;
}

void WaylandClipboard::ForgetOffer(zwlr_data_control_offer_v1 *Handle)
{
    for (qsizetype i = 0; i < Offers.size(); ++i) {
        if (Offers[i].Handle == Handle) {
            zwlr_data_control_offer_v1_destroy(Handle);
            Offers.removeAt(i);
            return;
        }
    }
}

void WaylandClipboard::OnSelection(void *Data, zwlr_data_control_device_v1 *,
                                   zwlr_data_control_offer_v1 *Handle)
{
    auto *self = static_cast<WaylandClipboard *>(Data);
    if (self->Current && self->Current != Handle)
        self->ForgetOffer(self->Current);
    self->Current = Handle;
    if (self->ForeignOffer()) {
        // Told once this event has been handled: the swap may read the offer, which waits.
        QMetaObject::invokeMethod(
            self, [self] { Q_EMIT self->ForeignContentArrived(); }, Qt::QueuedConnection);
    }
}

const WaylandClipboard::Offer *WaylandClipboard::ForeignOffer() const
{
    const Offer *offer = Current ? FindOffer(Current) : nullptr;
    // The program's own content, announced back to it, is nobody's copy.
    if (!offer || offer->Formats.contains(OwnFormat()))
        return nullptr;
    return offer;
}

void WaylandClipboard::OnFinished(void *Data, zwlr_data_control_device_v1 *)
{
    auto *self = static_cast<WaylandClipboard *>(Data);
    qCWarning(lcPlatform, "the compositor ended the program's access to the clipboard");
    zwlr_data_control_device_v1_destroy(self->Device);
    self->Device = nullptr;
}

void WaylandClipboard::OnSend(void *Data, zwlr_data_control_source_v1 *Handle, const char *Format,
                              int32_t Fd)
{
    auto *self = static_cast<WaylandClipboard *>(Data);
    const QString format = QString::fromUtf8(Format);
    for (const Source *source : std::as_const(self->Sources)) {
        if (source->Handle != Handle)
            continue;
        QByteArray bytes;
        for (const auto &[name, value] : source->Data) {
            if (name == format) {
                bytes = value;
                break;
            }
        }
        // The compositor does not say who asks.
        if (source->Composed && TextFormats().contains(format))
            Q_EMIT self->OfferRequested(Requester::Unknown, true);
        WriteAndClose(Fd, bytes);
        return;
    }
    close(Fd);
}

void WaylandClipboard::OnCancelled(void *Data, zwlr_data_control_source_v1 *Handle)
{
    auto *self = static_cast<WaylandClipboard *>(Data);
    for (qsizetype i = 0; i < self->Sources.size(); ++i) {
        Source *source = self->Sources[i];
        if (source->Handle != Handle)
            continue;
        if (source == self->Selected)
            self->Selected = nullptr;
        zwlr_data_control_source_v1_destroy(Handle);
        self->Sources.removeAt(i);
        delete source;
        return;
    }
}

bool WaylandClipboard::OfferContent(const Content &Data, bool Composed)
{
    if (!Device)
        return false;
    static const zwlr_data_control_source_v1_listener listener = {&WaylandClipboard::OnSend,
                                                                  &WaylandClipboard::OnCancelled};
    auto *source = new Source{
        zwlr_data_control_manager_v1_create_data_source(Connection.DataControl()), Data, Composed};
    source->Data.append({OwnFormat(), QByteArrayLiteral("1")});
    zwlr_data_control_source_v1_add_listener(source->Handle, &listener, this);
    for (const auto &[format, value] : std::as_const(source->Data))
        zwlr_data_control_source_v1_offer(source->Handle, format.toUtf8().constData());
    Sources.append(source);
    Selected = source;
    zwlr_data_control_device_v1_set_selection(Device, source->Handle);
    return Connection.Roundtrip();
}

std::optional<QByteArray> WaylandClipboard::Receive(const Offer &From, const QString &Format,
                                                    int Milliseconds)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::nullopt;
    zwlr_data_control_offer_v1_receive(From.Handle, Format.toUtf8().constData(), ends[1]);
    close(ends[1]);
    Connection.Flush();
    QByteArray data;
    const QDeadlineTimer deadline(Milliseconds);
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(ends[0], buffer, sizeof buffer);
        if (count > 0) {
            data.append(buffer, count);
            continue;
        }
        if (count == 0) {
            close(ends[0]);
            return data;
        }
        if (errno != EAGAIN && errno != EINTR)
            break;
        pollfd ready{ends[0], POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) < 0)
            break;
        if (ready.revents == 0 && deadline.hasExpired())
            break;
    }
    close(ends[0]);
    qCWarning(lcPlatform, "the owner of the clipboard did not hand over its content");
    return std::nullopt;
}

std::optional<QString> WaylandClipboard::ForeignText()
{
    const Offer *offer = ForeignOffer();
    if (!offer)
        return QString();
    for (const QString &format : TextFormats()) {
        if (!offer->Formats.contains(format))
            continue;
        const std::optional<QByteArray> bytes = Receive(*offer, format, FormatWait);
        if (!bytes)
            return std::nullopt;
        if (format == QLatin1String("TEXT") || format == QLatin1String("STRING"))
            return QString::fromLatin1(*bytes);
        return QString::fromUtf8(*bytes);
    }
    return QString();
}

std::optional<ClipboardBackend::Content> WaylandClipboard::ReadContent()
{
    if (!Device)
        return std::nullopt;
    Connection.Roundtrip();
    // The program's own content (what the last activation gave back) is at hand.
    if (const Offer *current = Current ? FindOffer(Current) : nullptr;
        current && current->Formats.contains(OwnFormat())) {
        Content own;
        if (Selected && !Selected->Composed) {
            for (const auto &item : std::as_const(Selected->Data)) {
                if (item.first != OwnFormat())
                    own.append(item);
            }
        }
        return own;
    }
    const Offer *foreign = ForeignOffer();
    if (!foreign)
        return Content();
    // Every format the owner offers, pictures included, not only the text.
    Content content;
    const QDeadlineTimer deadline(ContentWait);
    for (const QString &format : foreign->Formats) {
        const int left = static_cast<int>(qMin<qint64>(deadline.remainingTime(), FormatWait));
        const std::optional<QByteArray> data = Receive(*foreign, format, left);
        if (!data)
            return std::nullopt;
        content.append({format, *data});
    }
    return content;
}

bool WaylandClipboard::TakeEmpty()
{
    return OfferContent({}, false);
}

bool WaylandClipboard::OfferText(const QString &Text, const Content &Extra, WindowId)
{
    const QByteArray bytes = Text.toUtf8();
    Content data;
    for (const QString &format : TextFormats())
        data.append({format, format == QLatin1String("STRING") ? Text.toLatin1() : bytes});
    data.append(Extra);
    return OfferContent(data, true);
}

void WaylandClipboard::GiveBack(const Content &Saved)
{
    if (!Device)
        return;
    if (!Saved.isEmpty()) {
        OfferContent(Saved, false);
        return;
    }
    Selected = nullptr;
    zwlr_data_control_device_v1_set_selection(Device, nullptr);
    Connection.Flush();
}

void WaylandClipboard::CatchUp()
{
    Connection.Roundtrip();
    // What the events just handled have to tell is told now, not after the caller's next step.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
