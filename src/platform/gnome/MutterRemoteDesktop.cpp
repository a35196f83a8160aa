// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/MutterRemoteDesktop.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString SessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
constexpr quint32 ShiftKeySym = 0xFFE1;
constexpr int CallTimeout = 5000;
// How long mutter is given to read what was written for it before the pipe is closed.
constexpr int DrainWait = 1000;
// Rounds of mutter's main loop that take its copy of the clipboard to its end, and some more.
constexpr int SettleRounds = 8;

// The types of an owner change: mutter 43 sends them as a structure holding the list.
QStringList TypesOf(const QVariant &Value)
{
    // A list that Qt has already unpacked is taken as it is. One still in its D-Bus form arrives
    // as a QDBusArgument and has to be read by hand below. A value that is neither a structure nor
    // an array, a missing one included, ends as an empty list.
    if (Value.canConvert<QStringList>() && Value.userType() != qMetaTypeId<QDBusArgument>())
        return Value.toStringList();
    const QDBusArgument argument = Value.value<QDBusArgument>();
    QStringList types;
    if (argument.currentType() == QDBusArgument::StructureType) {
        argument.beginStructure();
        argument >> types;
        argument.endStructure();
    } else if (argument.currentType() == QDBusArgument::ArrayType) {
        argument >> types;
    }
    return types;
}

// A descriptor of our own from a reply: the reply's copy is closed with the reply.
int TakeDescriptor(const QDBusMessage &Reply)
{
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return -1;
    const auto descriptor = Reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    // The duplicate belongs to the caller, who must close it, and it is not inherited by programs
    // started later. Every failure, that of fcntl included, comes out as -1, so callers need only
    // one test.
    return descriptor.isValid() ? ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
}

} // namespace

MutterRemoteDesktop::MutterRemoteDesktop(QObject *Parent) : QObject(Parent)
{
    // A reader that closes its end early must not end the program with SIGPIPE: mutter stops
    // reading a text at 4 MiB, the most it keeps.
    std::signal(SIGPIPE, SIG_IGN);
}

MutterRemoteDesktop::~MutterRemoteDesktop()
{
    Close();
}

bool MutterRemoteDesktop::Available()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(Service);
}

// Sends one method to the current session and blocks for the answer. SessionPath must be set,
// which is why the public methods test IsOpen first. An error reply and a timeout both count as a
// refusal, and the reply's content is dropped, so calls that return a descriptor build their own
// message.
bool MutterRemoteDesktop::Call(const QString &Method, const QVariantList &Arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, SessionPath, SessionInterface, Method);
    call.setArguments(Arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, CallTimeout);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    qCWarning(lcPlatform, "GNOME's remote desktop refused %s: %s", qPrintable(Method),
              qPrintable(reply.errorMessage()));
    return false;
}

bool MutterRemoteDesktop::Open()
{
    if (IsOpen())
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage created = bus.call(
        QDBusMessage::createMethodCall(Service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                       Service, QStringLiteral("CreateSession")),
        QDBus::Block, CallTimeout);
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty()) {
        qCWarning(lcPlatform, "GNOME's remote desktop made no session: %s",
                  qPrintable(created.errorMessage()));
        return false;
    }
    SessionPath = created.arguments().constFirst().value<QDBusObjectPath>().path();
    bus.connect(Service, SessionPath, SessionInterface, QStringLiteral("SelectionOwnerChanged"),
                this, SLOT(OnOwnerChanged(QVariantMap)));
    bus.connect(Service, SessionPath, SessionInterface, QStringLiteral("SelectionTransfer"), this,
                SLOT(OnTransfer(QString, uint)));
    bus.connect(Service, SessionPath, SessionInterface, QStringLiteral("Closed"), this,
                SLOT(OnClosed()));
    // The first keys of a new session are lost: a Shift tap takes their place, with a moment
    // for the window with the focus to take the session's new keyboard.
    if (!Call(QStringLiteral("Start")) || !Key(ShiftKeySym, true) || !Key(ShiftKeySym, false)) {
        Close();
        return false;
    }
    WaitUntil([] { return false; }, 100);
    // Mutter announces the clipboard's owner, if it has one, before it answers.
    Starting = true;
    const bool enabled = Call(QStringLiteral("EnableClipboard"), {QVariantMap()});
    QCoreApplication::sendPostedEvents(this);
    Starting = false;
    if (!enabled) {
        Close();
        return false;
    }
    qCDebug(lcPlatform, "GNOME's remote desktop session is open");
    return true;
}

void MutterRemoteDesktop::CatchUp()
{
    if (!IsOpen())
        return;
    RoundTrip();
    QCoreApplication::sendPostedEvents(this);
}

void MutterRemoteDesktop::RoundTrip()
{
    // A property is answered from mutter's main loop, where its signals are sent, and after
    // what that loop was doing: a ping is not, since GLib's D-Bus thread answers it at once.
    QDBusMessage get = QDBusMessage::createMethodCall(
        Service, SessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({SessionInterface, QStringLiteral("SessionId")});
    QDBusConnection::sessionBus().call(get, QDBus::Block, CallTimeout);
}

void MutterRemoteDesktop::Close()
{
    if (!IsOpen())
        return;
    // Forget clears SessionPath, so the path is kept for the Stop call. Forgetting first also cuts
    // the Closed signal off: a session ended here does not come back through OnClosed as one that
    // somebody else stopped.
    const QString path = SessionPath;
    Forget();
    QDBusMessage stop =
        QDBusMessage::createMethodCall(Service, path, SessionInterface, QStringLiteral("Stop"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(stop, QDBus::Block, CallTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCInfo(lcPlatform, "GNOME's remote desktop session was gone already: %s",
               qPrintable(reply.errorMessage()));
}

// Drops the session on this side only, without a call to mutter, for Close and OnClosed alike. The
// disconnects need SessionPath, so it is cleared after them; with that IsOpen turns false, and the
// owner's types no longer apply.
void MutterRemoteDesktop::Forget()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.disconnect(Service, SessionPath, SessionInterface, QStringLiteral("SelectionOwnerChanged"),
                   this, SLOT(OnOwnerChanged(QVariantMap)));
    bus.disconnect(Service, SessionPath, SessionInterface, QStringLiteral("SelectionTransfer"),
                   this, SLOT(OnTransfer(QString, uint)));
    bus.disconnect(Service, SessionPath, SessionInterface, QStringLiteral("Closed"), this,
                   SLOT(OnClosed()));
    SessionPath.clear();
    Types.clear();
    SessionOwns = false;
}

bool MutterRemoteDesktop::Key(quint32 KeySym, bool Pressed)
{
    return IsOpen() && Call(QStringLiteral("NotifyKeyboardKeysym"), {KeySym, Pressed});
}

bool MutterRemoteDesktop::KeyCode(quint32 EvdevCode, bool Pressed)
{
    return IsOpen() && Call(QStringLiteral("NotifyKeyboardKeycode"), {EvdevCode, Pressed});
}

// Mutter answers with the reading end of a stream that the clipboard's owner fills at its own
// pace. The descriptor is made non-blocking and drained again and again until the end or the
// deadline. A stream that ends without a byte gives an empty array, not nullopt; data cut off by
// the deadline is thrown away.
std::optional<QByteArray> MutterRemoteDesktop::Read(const QString &MimeType, int Milliseconds)
{
    if (!IsOpen())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, SessionPath, SessionInterface,
                                                       QStringLiteral("SelectionRead"));
    call.setArguments({MimeType});
    const int fd =
        TakeDescriptor(QDBusConnection::sessionBus().call(call, QDBus::Block, CallTimeout));
    if (fd < 0) {
        qCInfo(lcPlatform, "the clipboard could not be read through GNOME's remote desktop");
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray data;
    bool ended = false;
    WaitUntil(
        [&] {
            char buffer[65536];
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got > 0) {
                    data.append(buffer, got);
                    continue;
                }
                // A read of 0 is the end of the stream. EAGAIN means nothing is there yet and
                // EINTR that a signal came between; both leave the descriptor for the next try.
                ended = got == 0 || (errno != EAGAIN && errno != EINTR);
                return ended;
            }
        },
        Milliseconds);
    ::close(fd);
    if (!ended)
        return std::nullopt;
    return data;
}

bool MutterRemoteDesktop::Offer(const QStringList &MimeTypes)
{
    QVariantMap options;
    options.insert(QStringLiteral("mime-types"), MimeTypes);
    return IsOpen() && Call(QStringLiteral("SetSelection"), {options});
}

bool MutterRemoteDesktop::Unset()
{
    // Without a list of types mutter takes the session's content off the clipboard.
    return IsOpen() && Call(QStringLiteral("SetSelection"), {QVariantMap()});
}

bool MutterRemoteDesktop::Write(quint32 Serial, const QByteArray &Data)
{
    if (!IsOpen())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, SessionPath, SessionInterface,
                                                       QStringLiteral("SelectionWrite"));
    call.setArguments({Serial});
    // The reply and its copy of the descriptor are gone before the writing: the reader sees
    // the end only once every copy is closed.
    const int fd =
        TakeDescriptor(QDBusConnection::sessionBus().call(call, QDBus::Block, CallTimeout));
    bool written = fd >= 0;
    for (qsizetype done = 0; written && done < Data.size();) {
        const ssize_t put = ::write(fd, Data.constData() + done, Data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        done += written ? put : 0;
    }
    // Mutter reads the pipe in its own time; closed while bytes wait in it, the end comes
    // before the reader has them, and a session stopped then takes the copy of the text that
    // mutter keeps with it.
    const QDeadlineTimer drained(DrainWait);
    int waiting = 0;
    while (written && ::ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0 && !drained.hasExpired())
        QThread::usleep(500);
    if (waiting > 0)
        qCInfo(lcPlatform, "mutter had not read the clipboard's data after %d ms", DrainWait);
    if (fd >= 0)
        ::close(fd);
    Call(QStringLiteral("SelectionWriteDone"), {Serial, written});
    return written;
}

void MutterRemoteDesktop::Settle()
{
    if (!IsOpen())
        return;
    // Mutter's main loop reads pipes one step a round: keeping a copy of the clipboard is a
    // read, a write, a read to the end and the answer. Each answer means a round of that loop
    // after the last, which handled what was ready.
    for (int round = 0; round < SettleRounds; ++round)
        RoundTrip();
}

void MutterRemoteDesktop::OnOwnerChanged(const QVariantMap &Options)
{
    // Both fields are set before the signal goes out, so a slot that asks OwnerTypes or
    // OwnsClipboard sees the new owner. An owner change without these options reads as no types
    // and not ours.
    Types = TypesOf(Options.value(QStringLiteral("mime-types")));
    SessionOwns = Options.value(QStringLiteral("session-is-owner")).toBool();
    Q_EMIT OwnerChanged(Types, SessionOwns, Starting);
}

void MutterRemoteDesktop::OnTransfer(const QString &MimeType, uint Serial)
{
    Q_EMIT TransferRequested(MimeType, Serial);
}

void MutterRemoteDesktop::OnClosed()
{
    qCInfo(lcPlatform, "GNOME's remote desktop session was stopped");
    // The session is gone, so no Stop is sent. Forgetting before the signal lets a slot connected
    // to Closed call Open straight away; otherwise Open would find the old path and return true.
    Forget();
    Q_EMIT Closed();
}
