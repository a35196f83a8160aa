// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TriggerChannel.h"

#include "app/AppLog.h"
#include "core/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A request is a few words; anything longer is not one.
constexpr qint64 LineLimit = 256;
// The program answers at once: it queues the activation and does not wait for the picker.
constexpr int AnswerWait = 5000;

#ifdef Q_OS_WIN
// The user a process runs as, as the text of its SID; empty when it cannot be told.
QByteArray ProcessUser(HANDLE Process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(Process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray user(static_cast<qsizetype>(size), '\0');
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    if (!known)
        return {};
    const auto *owner = reinterpret_cast<const TOKEN_USER *>(user.constData());
    return QByteArray(reinterpret_cast<const char *>(owner->User.Sid),
                      static_cast<qsizetype>(GetLengthSid(owner->User.Sid)));
}
#endif

// Whether the process at the other end runs as this user, in this session.
bool SameUser(const QLocalSocket &Socket)
{
#ifdef Q_OS_WIN
    ULONG clientId = 0;
    if (!GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(Socket.socketDescriptor()),
                                     &clientId))
        return false;
    DWORD clientSession = 0;
    DWORD ownSession = 0;
    if (!ProcessIdToSessionId(clientId, &clientSession) ||
        !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) || clientSession != ownSession)
        return false;
    HANDLE client = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, clientId);
    if (!client)
        return false;
    const QByteArray clientUser = ProcessUser(client);
    CloseHandle(client);
    return !clientUser.isEmpty() && clientUser == ProcessUser(GetCurrentProcess());
#else
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(static_cast<int>(Socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                   &size) != 0)
        return false;
    return peer.uid == getuid();
#endif
}

} // namespace

TriggerChannel::TriggerChannel(std::function<QString(const TriggerRequest &)> handler,
                               int clientWait)
    : Handler(std::move(handler)), ClientWait(clientWait)
{
    // Only this user may connect, whatever the folder allows.
    Server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = Server.nextPendingConnection())
            Serve(socket);
    });
}

QString TriggerChannel::SocketPath()
{
    const QByteArray store =
        QCryptographicHash::hash(QFile::encodeName(InstanceLock::LockFileName()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
#ifdef Q_OS_WIN
    // A named pipe, whose names are global: the session's number keeps each session's apart.
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return QStringLiteral("quilltag-%1-%2").arg(QString::fromLatin1(store)).arg(session);
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("quilltag-%1.socket").arg(QString::fromLatin1(store)));
#endif
}

// Call this only with the instance lock held: the path is cleared without checking whether anyone
// still listens there.
bool TriggerChannel::Listen(QString &Error)
{
    const QString path = SocketPath();
    // The program holds the instance lock, so a socket left there is a dead run's.
    QLocalServer::removeServer(path);
    if (Server.listen(path))
        return true;
    Error = Server.errorString();
    qCWarning(lcApp, "the trigger socket \"%s\" could not be opened: %s", qPrintable(path),
              qPrintable(Error));
    return false;
}

void TriggerChannel::Serve(QLocalSocket *Socket)
{
    Socket->setParent(this);
    if (!SameUser(*Socket)) {
        qCWarning(lcApp, "a trigger from another user was refused");
        Socket->abort();
        Socket->deleteLater();
        return;
    }
    Socket->setReadBufferSize(LineLimit + 1);
    // A client that says nothing is let go.
    auto *silence = new QTimer(Socket);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, Socket, [Socket] {
        qCInfo(lcApp, "a trigger client that sent no request was let go");
        Socket->abort();
        Socket->deleteLater();
    });
    silence->start(ClientWait);
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    connect(Socket, &QLocalSocket::readyRead, this, [this, Socket, silence] {
        if (!Socket->canReadLine()) {
            if (Socket->bytesAvailable() > LineLimit) {
                qCWarning(lcApp, "an overlong trigger request was refused");
                Socket->abort();
            }
            return;
        }
        // The request may run for long, events and all: neither the client's silence, nor
        // its leaving, nor more of its bytes may take the socket away meanwhile.
        silence->stop();
        disconnect(Socket, nullptr, this, nullptr);
        disconnect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
        Answer(Socket);
    });
}

void TriggerChannel::Answer(QLocalSocket *Socket)
{
    const QString line = QString::fromUtf8(Socket->readLine(LineLimit + 1)).trimmed();
    qCDebug(lcApp, "a trigger arrives");
    QString refusal;
    const std::optional<TriggerRequest> request =
        TriggerRequest::Parse(line.split(u' ', Qt::SkipEmptyParts), refusal);
    // The channel itself may go while the request runs (the program ends): the socket with it.
    const QPointer<QLocalSocket> client(Socket);
    if (request)
        refusal = Handler(*request);
    if (!refusal.isEmpty())
        qCInfo(lcApp, "a trigger was refused: %s", qPrintable(refusal));
    if (!client)
        return;
    if (Socket->state() != QLocalSocket::ConnectedState) {
        qCInfo(lcApp, "a trigger client left before its answer");
        Socket->deleteLater();
        return;
    }
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    Socket->write(refusal.isEmpty() ? QByteArrayLiteral("ok\n")
                                    : "error " + refusal.toUtf8() + '\n');
    Socket->disconnectFromServer();
}

int TriggerChannel::Send(const TriggerRequest &Request, QString &Message)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(DefaultClientWait)) {
        Message = QStringLiteral("Quilltag is not running (no answer on %1).").arg(SocketPath());
        return 3;
    }
    socket.write(Request.Words().join(u' ').toUtf8() + '\n');
    if (!socket.waitForBytesWritten(DefaultClientWait)) {
        Message = QStringLiteral("Quilltag did not take the request.");
        return 3;
    }
    while (!socket.canReadLine() && socket.waitForReadyRead(AnswerWait)) {
    }
    const QString answer = QString::fromUtf8(socket.readLine(LineLimit * 4)).trimmed();
    if (answer == QLatin1String("ok"))
        return 0;
    if (answer.startsWith(QLatin1String("error "))) {
        Message = answer.mid(6);
        return 1;
    }
    Message = QStringLiteral("Quilltag did not answer the request.");
    return 3;
}
