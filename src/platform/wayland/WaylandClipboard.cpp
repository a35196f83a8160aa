// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandClipboard.h"

#include "platform/PlatformLog.h"
#include "platform/wayland/ClipboardPipe.h"
#include "platform/wayland/DataControlDevice.h"
#include "platform/wayland/DataControlProtocols.h"
#include "platform/wayland/WaylandConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <csignal>
#include <limits>
#include <unordered_map>

#include <fcntl.h>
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

// The clipboard over one of the two data control protocols.
template <typename Protocol> class DataControlClipboard final : public WaylandClipboard
{
public:
    using Source = DataControlSource<Protocol>;
    using Offer = DataControlOffer<Protocol>;

    DataControlClipboard(WaylandConnection &connection, typename Protocol::Manager *manager)
        : Connection(connection), Manager(manager)
    {
        Device = std::make_unique<DataControlDevice<Protocol>>(Manager, Connection.Seat());
        Device->SelectionChanged = [this] {
            // Told once this event has been handled: the swap may read the offer, which waits.
            const auto tell = [this] {
                Q_EMIT ForeignContentArrived();
            };
            if (ForeignOffer())
                QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
        };
        Device->Finished = [this] {
            qCWarning(lcPlatform, "the compositor ended the program's access to the clipboard");
            // Not inside its own event.
            const auto end = [this] {
                Device.reset();
            };
            QMetaObject::invokeMethod(this, end, Qt::QueuedConnection);
            Ended = true;
        };
        Connection.Roundtrip();
    }

    bool Ready() const override { return Device && !Ended; }

    // KWin drops the clipboard that a window sets once it has lost the keyboard focus.
    bool CopyNeedsFocus() const override { return Connection.KWin(); }

    std::optional<Content> ReadContent() override
    {
        if (!Ready())
            return std::nullopt;
        Connection.Roundtrip();
        // The program's own content (what the last activation gave back) is at hand.
        if (HoldsOwnContent()) {
            Content own;
            if (Selected && !Selected->Composed) {
                for (const auto &item : Selected->Held->Content()) {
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
        for (const QString &format : foreign->Formats()) {
            const int left = static_cast<int>(qMin<qint64>(deadline.remainingTime(), FormatWait));
            const std::optional<QByteArray> data = Receive(*foreign, format, left);
            if (!data)
                return std::nullopt;
            content.append({format, *data});
        }
        return content;
    }

    std::optional<QString> ForeignText() override
    {
        const Offer *offer = ForeignOffer();
        if (!offer)
            return QString();
        for (const QString &format : TextFormats()) {
            if (!offer->Formats().contains(format))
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

    bool TakeEmpty() override { return Put({}, false); }

    bool OfferText(const QString &Text, const Content &Extra, WindowId) override
    {
        const QByteArray bytes = Text.toUtf8();
        Content data;
        for (const QString &format : TextFormats())
            data.append({format, format == QLatin1String("STRING") ? Text.toLatin1() : bytes});
        data.append(Extra);
        return Put(data, true);
    }

    void GiveBack(const Content &Saved) override
    {
        if (!Ready())
            return;
        if (!Saved.isEmpty()) {
            Put(Saved, false);
            return;
        }
        Selected = nullptr;
        Device->SetSelection(nullptr);
        PutAt = Device->Selections();
        Connection.Flush();
    }

    void CatchUp() override
    {
        Connection.Roundtrip();
        // What the events just handled have to tell is told now, not after the caller's next
        // step.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }

private:
    // A source of the program's and what it holds.
    struct Offered
    {
        std::unique_ptr<Source> Held;
        bool Composed = false;
    };

    // Puts the content on the clipboard as the program's own; an empty content too, so the
    // clipboard is not left empty for a manager to fill. False when the connection broke.
    bool Put(Content Data, bool Composed)
    {
        if (!Ready())
            return false;
        Data.append({OwnFormat(), QByteArrayLiteral("1")});
        auto source = std::make_unique<Source>(Manager, Data);
        Source *handle = source.get();
        if (Composed) {
            source->Requested = [this](const QString &Format) {
                // The compositor does not say who asks.
                if (TextFormats().contains(Format))
                    Q_EMIT OfferRequested(Requester::Unknown, true);
            };
        }
        // Replaced by other content, the source goes; not inside its own event.
        source->Cancelled = [this, handle] {
            if (Selected && Selected->Held.get() == handle)
                Selected = nullptr;
            QMetaObject::invokeMethod(
                this, [this, handle] { Sources.erase(handle); }, Qt::QueuedConnection);
        };
        Offered &offered = Sources[handle];
        offered = Offered{std::move(source), Composed};
        Selected = &offered;
        Device->SetSelection(handle);
        PutAt = Device->Selections();
        return Connection.Roundtrip();
    }

    // The content of another program's offer in one format; nothing when it did not answer.
    std::optional<QByteArray> Receive(const Offer &From, const QString &Format, int Milliseconds)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return std::nullopt;
        From.Receive(Format, ends[1]);
        close(ends[1]);
        Connection.Flush();
        return ReadAndClose(ends[0], Milliseconds, Connection.Fd(),
                            [this] { Connection.HandleEvents(); });
    }

    // Whether the clipboard holds what the program put there last. sway announces the
    // program's own content back to it; KWin does not, and its last announced offer is then
    // another program's from before, gone stale.
    bool HoldsOwnContent() const
    {
        const Offer *offer = Device ? Device->Current() : nullptr;
        return (offer && offer->Formats().contains(OwnFormat())) ||
               (Device && Device->Selections() == PutAt);
    }

    // The clipboard's content when another program put it there, else nothing.
    const Offer *ForeignOffer() const
    {
        const Offer *offer = Device ? Device->Current() : nullptr;
        // The program's own content is nobody's copy.
        if (!offer || HoldsOwnContent())
            return nullptr;
        return offer;
    }

    WaylandConnection &Connection;
    typename Protocol::Manager *Manager;
    std::unique_ptr<DataControlDevice<Protocol>> Device;
    bool Ended = false;
    // The program's sources that the compositor has not cancelled yet.
    std::unordered_map<const Source *, Offered> Sources;
    // The source that the clipboard holds, while it does.
    const Offered *Selected = nullptr;
    // The count of announcements when the program last set the clipboard.
    quint64 PutAt = std::numeric_limits<quint64>::max();
};

} // namespace

std::unique_ptr<WaylandClipboard> WaylandClipboard::Create(WaylandConnection &Connection)
{
    // A reader that closes its end early must not end the program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    if (!Connection.Seat())
        return nullptr;
    if (auto *manager = Connection.ExtDataControl())
        return std::make_unique<DataControlClipboard<ExtDataControl>>(Connection, manager);
    if (auto *manager = Connection.WlrDataControl())
        return std::make_unique<DataControlClipboard<WlrDataControl>>(Connection, manager);
    return nullptr;
}
