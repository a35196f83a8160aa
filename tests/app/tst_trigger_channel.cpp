// SPDX-License-Identifier: GPL-3.0-or-later
// The door of "quilltag --trigger" to the running program: requests reach the handler and its
// answer comes back as the exit code, a missing program is told as such, anything that is not
// a request is refused, the socket is the user's own and named after the store, and a request
// that runs long outlives its client.
#include "IsolatedStore.h"
#include "app/TriggerChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

class tst_TriggerChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void answers_data();
    void answers();
    void noProgramListening();
    void notARequest_data();
    void notARequest();
    void leftSocketOfADeadRunIsReplaced();
    void socketIsTheUsersOwn();
    void doorIsNamedAfterTheStore();
    void clientLeavesWhileItsRequestRuns();
    void clientWaitRunsOutWhileItsRequestRuns();

private:
    // Sends from another thread, as another process would, while this one serves.
    int SendServed(const TriggerRequest &Request, QString &Message);
    // Writes raw bytes to the socket and gives what comes back before it closes.
    QByteArray Exchange(const QByteArray &Bytes);

    std::unique_ptr<QTemporaryDir> Folders;
    QList<TriggerRequest> Received;
    QString Refusal;
    std::unique_ptr<TriggerChannel> Channel;
};

void tst_TriggerChannel::init()
{
    Folders = std::make_unique<QTemporaryDir>();
    QVERIFY(Folders->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Folders->path()));
    IsolateUserStore(Folders->filePath(QStringLiteral("config")));
    Received.clear();
    Refusal.clear();
    Channel = std::make_unique<TriggerChannel>([this](const TriggerRequest &Request) {
        Received << Request;
        return Refusal;
    });
}

int tst_TriggerChannel::SendServed(const TriggerRequest &Request, QString &Message)
{
    // The async policy is needed: a deferred task would never report ready, and the loop below
    // would not end. The captured references stay valid because get() is reached before this call
    // returns.
    auto sent = std::async(std::launch::async,
                           [&Request, &Message] { return TriggerChannel::Send(Request, Message); });
    // Waiting in slices of 5 ms leaves room to process events here; a plain get() would block the
    // thread that has to answer.
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

QByteArray tst_TriggerChannel::Exchange(const QByteArray &Bytes)
{
    auto answered = std::async(std::launch::async, [&Bytes] {
        QLocalSocket socket;
        socket.connectToServer(TriggerChannel::SocketPath());
        // The text keeps a failed connection apart from an empty answer, which the overlong row
        // expects.
        if (!socket.waitForConnected(2000))
            return QByteArray("not connected");
        socket.write(Bytes);
        socket.waitForBytesWritten(2000);
        QByteArray answer;
        // The worker has no event loop, so it uses the blocking waits. The loop ends when the
        // other side closes or nothing arrives for 3 seconds.
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000))
            answer += socket.readAll();
        // Picks up bytes that came in together with the close.
        return answer + socket.readAll();
    });
    while (answered.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return answered.get();
}

void tst_TriggerChannel::answers_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("code");

    QTest::newRow("taken") << QString() << 0;
    QTest::newRow("refused, with the reason")
        << QStringLiteral("The picker is open: choose the tag there.") << 1;
}

void tst_TriggerChannel::answers()
{
    QFETCH(QString, refusal);
    QFETCH(int, code);
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    Refusal = refusal;
    TriggerRequest request;
    request.What = TriggerRequest::Kind::Tag;
    request.Group = u'A';
    request.Tag = u'7';
    request.Shift = true;
    QString message;
    QCOMPARE(SendServed(request, message), code);
    QCOMPARE(message, refusal);
    // A refused request has reached the handler as well, with its fields intact, so both rows
    // expect it here.
    QCOMPARE(Received, QList<TriggerRequest>{request});
}

void tst_TriggerChannel::noProgramListening()
{
    QString message;
    // Listen is not called, so there is nothing to connect to; code 3 keeps this case apart from a
    // refusal, which gives 1.
    QCOMPARE(SendServed(TriggerRequest(), message), 3);
    QVERIFY2(message.startsWith(QLatin1String("Quilltag is not running")), qPrintable(message));
}

void tst_TriggerChannel::notARequest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("answer");

    QTest::newRow("unknown words")
        << QByteArray("open the door\n") << QByteArray("error \"open the door\" is not a trigger");
    QTest::newRow("a bad key") << QByteArray("group %\n")
                               << QByteArray("error \"%\" is not a group key");
    // A line that never ends is cut off, not collected.
    QTest::newRow("overlong") << QByteArray(4096, 'a') << QByteArray();
}

void tst_TriggerChannel::notARequest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    const QByteArray got = Exchange(bytes);
    // Every byte array starts with an empty one, so a row that expects no answer has to be checked
    // with isEmpty() instead.
    QVERIFY2(answer.isEmpty() ? got.isEmpty() : got.startsWith(answer), got.constData());
    QVERIFY(Received.isEmpty());
}

void tst_TriggerChannel::leftSocketOfADeadRunIsReplaced()
{
#ifndef Q_OS_UNIX
    QSKIP("a named pipe leaves no file behind");
#else
    // A run that was killed leaves its socket file behind.
    QFile left(TriggerChannel::SocketPath());
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    QString message;
    QCOMPARE(SendServed(TriggerRequest(), message), 0);
    QCOMPARE(Received.size(), 1);
#endif
}

void tst_TriggerChannel::socketIsTheUsersOwn()
{
#ifndef Q_OS_UNIX
    QSKIP("a named pipe is no file: its access list is checked by the door itself");
#else
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    const QFileInfo socket(TriggerChannel::SocketPath());
    QVERIFY(socket.exists());
    QCOMPARE(socket.ownerId(), uint(getuid()));
    QCOMPARE(socket.permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
#endif
}

void tst_TriggerChannel::doorIsNamedAfterTheStore()
{
    // Another store (another configuration folder) has another door, so that a trigger reaches
    // the program that uses the caller's store.
    const QString door = TriggerChannel::SocketPath();
    IsolateUserStore(Folders->filePath(QStringLiteral("other")));
    QVERIFY(TriggerChannel::SocketPath() != door);
    IsolateUserStore(Folders->filePath(QStringLiteral("config")));
    QCOMPARE(TriggerChannel::SocketPath(), door);
}

void tst_TriggerChannel::clientLeavesWhileItsRequestRuns()
{
    // The request runs events, as an activation does, until the client has gone, and is then
    // answered into a closed socket.
    std::promise<void> running;
    bool leftInTime = false;
    Channel = std::make_unique<TriggerChannel>([&](const TriggerRequest &Request) {
        Received << Request;
        running.set_value();
        const auto left = [this] {
            const auto *socket = Channel->findChild<QLocalSocket *>();
            return !socket || socket->state() == QLocalSocket::UnconnectedState;
        };
        leftInTime = QTest::qWaitFor(left, 5000);
        return QString();
    });
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    auto gone = std::async(std::launch::async, [started = running.get_future()] {
        QLocalSocket socket;
        socket.connectToServer(TriggerChannel::SocketPath());
        if (!socket.waitForConnected(2000))
            return false;
        socket.write("activate\n");
        socket.waitForBytesWritten(2000);
        if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return false;
        socket.abort();
        return true;
    });
    QVERIFY(QTest::qWaitFor(
        [&] {
            return gone.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                   !Received.isEmpty();
        },
        10000));
    QVERIFY(leftInTime);
    QVERIFY(gone.get());
    // The channel goes on serving.
    QTRY_VERIFY(!Channel->findChild<QLocalSocket *>());
    Channel = std::make_unique<TriggerChannel>([](const TriggerRequest &) { return QString(); });
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    QString message;
    QCOMPARE(SendServed(TriggerRequest(), message), 0);
}

void tst_TriggerChannel::clientWaitRunsOutWhileItsRequestRuns()
{
    // A client is let go when it sends nothing for this long, but not once its request runs.
    constexpr int ClientWait = 50;
    Channel = std::make_unique<TriggerChannel>(
        [this](const TriggerRequest &Request) {
            Received << Request;
            QTest::qWait(ClientWait * 6);
            return QString();
        },
        ClientWait);
    QString error;
    QVERIFY2(Channel->Listen(error), qPrintable(error));
    QString message;
    QCOMPARE(SendServed(TriggerRequest(), message), 0);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    QCOMPARE(Received.size(), 1);
    // A silent client is still let go.
    QCOMPARE(Exchange(QByteArray("activ")), QByteArray());
}

QTEST_GUILESS_MAIN(tst_TriggerChannel)
#include "tst_trigger_channel.moc"
