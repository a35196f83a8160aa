// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeClipboard.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"
#include "platform/gnome/MutterRemoteDesktop.h"
#include "platform/wayland/WaylandClipboard.h"

#include <QTimer>

#include <algorithm>

namespace {

// The plain-text formats, best first; mutter keeps one of these when a session stops.
const QStringList &PlainTextFormats()
{
    static const QStringList formats = {QStringLiteral("text/plain;charset=utf-8"),
                                        QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain"),
                                        QStringLiteral("STRING"), QStringLiteral("TEXT")};
    return formats;
}

// What an X program's clipboard lists beside its content, which is no content to keep.
bool IsSelectionTarget(const QString &Type)
{
    return Type == u"TARGETS" || Type == u"MULTIPLE" || Type == u"TIMESTAMP" ||
           Type == u"SAVE_TARGETS" || Type == u"DELETE";
}

// The most text mutter keeps of a session's clipboard: it cuts a longer text off there.
constexpr qsizetype MostKeptText = 4 * 1024 * 1024;

// Whether mutter keeps all of this content once the session that offers it has stopped.
bool KeptAfterTheSession(const ClipboardBackend::Content &Offered)
{
    return std::all_of(Offered.cbegin(), Offered.cend(), [](const auto &Format) {
        return (PlainTextFormats().contains(Format.first) &&
                Format.second.size() <= MostKeptText) ||
               Format.first == WaylandClipboard::OwnFormat();
    });
}

// The time mutter's clipboard manager is given to copy the text it keeps, and the quiet after
// its copy that tells it is done.
constexpr int KeepCopyWait = 500;
constexpr int QuietAfterCopy = 30;
// How often the text is offered again when mutter let the clipboard go empty instead of
// keeping its copy.
constexpr int HandOverAttempts = 3;

} // namespace

GnomeClipboard::GnomeClipboard(MutterRemoteDesktop &session, QObject *Parent)
    : ClipboardBackend(Parent), Session(session)
{
    connect(&Session, &MutterRemoteDesktop::OwnerChanged, this, &GnomeClipboard::OnOwnerChanged);
    connect(&Session, &MutterRemoteDesktop::TransferRequested, this, &GnomeClipboard::OnTransfer);
    connect(&Session, &MutterRemoteDesktop::Closed, this, [this] { Holding = false; });
}

std::optional<ClipboardBackend::Content> GnomeClipboard::ReadContent()
{
    InUse = true;
    const auto failed = [this] {
        InUse = false;
        QTimer::singleShot(0, this, &GnomeClipboard::CloseWhenIdle);
        return std::nullopt;
    };
    if (!Session.Open())
        return failed();
    Session.CatchUp();
    // Content kept for the user since the last activation is still the session's own.
    if (Session.OwnsClipboard())
        return Offered;
    Content content;
    const QStringList types = Session.OwnerTypes();
    for (const QString &type : types) {
        if (IsSelectionTarget(type))
            continue;
        const std::optional<QByteArray> data = Session.Read(type);
        if (!data) {
            qCWarning(lcPlatform, "the clipboard's owner did not hand over \"%s\"",
                      qPrintable(type));
            return failed();
        }
        content.append({type, *data});
    }
    return content;
}

std::optional<QString> GnomeClipboard::ForeignText()
{
    for (const QString &format : PlainTextFormats()) {
        if (!Session.OwnerTypes().contains(format))
            continue;
        const std::optional<QByteArray> data = Session.Read(format);
        if (!data)
            return std::nullopt;
        return format == u"STRING" ? QString::fromLatin1(*data) : QString::fromUtf8(*data);
    }
    return QString();
}

bool GnomeClipboard::Offer(const Content &Offering, bool Text)
{
    // A session that the user stopped meanwhile is opened anew: the activation goes on.
    if (!Session.Open())
        return false;
    Offered = Offering;
    OfferedText = Text;
    Holding = false;
    Served = 0;
    QStringList types;
    for (const auto &[type, data] : Offering)
        types << type;
    return Session.Offer(types);
}

bool GnomeClipboard::TakeEmpty()
{
    return Offer({{WaylandClipboard::OwnFormat(), QByteArray()}}, false);
}

bool GnomeClipboard::OfferText(const QString &Text, const Content &Extra, WindowId)
{
    const QByteArray utf8 = Text.toUtf8();
    Content offering = {{QStringLiteral("text/plain;charset=utf-8"), utf8},
                        {QStringLiteral("UTF8_STRING"), utf8},
                        {QStringLiteral("text/plain"), utf8}};
    offering << Extra;
    return Offer(offering, true);
}

void GnomeClipboard::GiveBack(const Content &Saved)
{
    GivingBack = true;
    if (Saved.isEmpty()) {
        Session.Unset();
        Offered.clear();
    } else if (!Offer(Saved, false)) {
        qCWarning(lcPlatform, "the clipboard's content could not be given back");
    } else if (!KeptAfterTheSession(Saved)) {
        qCInfo(lcPlatform, "the remote-desktop session stays while the clipboard holds content "
                           "that mutter would not keep");
        Holding = true;
    } else if (!HandOverToMutter(Saved)) {
        // Nothing is lost: the session holds the content until another program copies.
        qCWarning(lcPlatform, "mutter did not keep the clipboard's text: the remote-desktop "
                              "session stays while it holds it");
        if (Offer(Saved, false))
            Holding = true;
    }
    GivingBack = false;
    CloseWhenIdle();
}

bool GnomeClipboard::HandOverToMutter(const Content &Saved)
{
    for (int attempt = 1; attempt <= HandOverAttempts; ++attempt) {
        if (attempt > 1 && !Offer(Saved, false))
            return false;
        // Mutter copies the text as the session offers it, and keeps that copy once it has read
        // the text to its end.
        if (!WaitUntil([this] { return Served > 0 && SinceServed.elapsed() >= QuietAfterCopy; },
                       KeepCopyWait * attempt))
            qCInfo(lcPlatform, "mutter did not copy the clipboard's text within %d ms",
                   KeepCopyWait * attempt);
        Session.Settle();
        // Let go here rather than in the stop, where nobody sees what follows: mutter's copy
        // takes the clipboard at once, or it is left without an owner.
        if (!Session.Unset())
            return false;
        Session.CatchUp();
        if (!Session.OwnerTypes().isEmpty())
            return true;
        qCInfo(lcPlatform, "mutter had not kept its copy of the clipboard's text, attempt %d",
               attempt);
    }
    return false;
}

void GnomeClipboard::SetWatching(bool On)
{
    Watching = On;
    InUse = On;
    if (!On)
        QTimer::singleShot(0, this, &GnomeClipboard::CloseWhenIdle);
}

void GnomeClipboard::CatchUp()
{
    Session.CatchUp();
}

void GnomeClipboard::CloseWhenIdle()
{
    if (InUse || Holding || GivingBack)
        return;
    Session.Close();
}

void GnomeClipboard::OnOwnerChanged(const QStringList &, bool Own, bool Initial)
{
    if (Own || Initial)
        return;
    if (Holding) {
        qCInfo(lcPlatform, "another program took the clipboard: the remote-desktop session ends");
        Holding = false;
        Offered.clear();
        QTimer::singleShot(0, this, &GnomeClipboard::CloseWhenIdle);
    }
    if (Watching)
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT ForeignContentArrived(); }, Qt::QueuedConnection);
}

void GnomeClipboard::OnTransfer(const QString &Type, quint32 Serial)
{
    const auto found = std::find_if(Offered.cbegin(), Offered.cend(),
                                    [&](const auto &Format) { return Format.first == Type; });
    Session.Write(Serial, found == Offered.cend() ? QByteArray() : found->second);
    ++Served;
    SinceServed.start();
    if (OfferedText && PlainTextFormats().contains(Type))
        Q_EMIT OfferRequested(Requester::Unknown, true);
}
