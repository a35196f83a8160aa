// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UnixSignals.h"

#include "app/AppLog.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns process signals into Qt signals through a socket pair: the handler writes to end 0, the
// notifier watches end 1 and emits Received from the event loop. The pair is global because a
// signal handler gets no object to work on.
int SignalPipe[2] = {-1, -1};

void ForwardSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

} // namespace

UnixSignals::UnixSignals(QObject *Parent) : QObject(Parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0) {
        qCWarning(lcApp, "no socket pair for signals: SIGTERM would end the run unstored");
        return;
    }
    // Installed only once the pair exists, so the handler never meets the initial -1; after a
    // failure the signals keep their previous action.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, ForwardSignal);
    Notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(SignalPipe[1], &byte, 1);
        Q_EMIT Received();
    });
}

UnixSignals::~UnixSignals()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}
