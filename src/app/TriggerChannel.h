// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TriggerRequest.h"

#include <QLocalServer>
#include <QObject>

#include <functional>

class QLocalSocket;

// The running program's door for "quilltag --trigger": a local socket in the user's runtime
// folder, named after the store the program holds, open to processes of the same user only.
// A request is one line of words; the answer is "ok", or "error" and why.
class TriggerChannel : public QObject
{
    Q_OBJECT

public:
    // Handler carries a request out and gives the reason it refused it, or an empty text; it
    // may run the request to its end, events and all. A client that sends no line within
    // ClientWait milliseconds is let go.
    explicit TriggerChannel(std::function<QString(const TriggerRequest &)> Handler,
                            int ClientWait = DefaultClientWait);

    // Opens the door; false, with Error set, when the socket cannot be made.
    bool Listen(QString &Error);

    // The socket of the program that holds this user's store.
    static QString SocketPath();

    // Sends a request to the running program: 0 when it was taken, 1 when the program refused
    // it, 3 when no program answers; Message says why.
    static int Send(const TriggerRequest &Request, QString &Message);

    static constexpr int DefaultClientWait = 2000;

private:
    void Serve(QLocalSocket *Socket);
    // Carries out the line the client sent and answers it, if the client is still there.
    void Answer(QLocalSocket *Socket);

    std::function<QString(const TriggerRequest &)> Handler;
    int ClientWait;
    QLocalServer Server;
};
