// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/ClipboardPipe.h"

#include "platform/PlatformLog.h"

#include <QDeadlineTimer>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Moves clipboard content through pipes to and from other programs, with a time limit on waiting
// for the other end. Both functions take over the descriptor and close it on every way out. They
// try the transfer first and poll only when it cannot go on.
void WriteAndClose(int Fd, const QByteArray &Data)
{
    // In blocking mode, content larger than the pipe's free space would hold write() past the
    // deadline.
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

// Fd must already be non-blocking, since its flags are left alone here: otherwise read() would
// wait without regard to the deadline.
std::optional<QByteArray> ReadAndClose(int Fd, int Milliseconds, int ServeFd,
                                       const std::function<void()> &Serve)
{
    QByteArray data;
    const QDeadlineTimer deadline(Milliseconds);
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(Fd, buffer, sizeof buffer);
        if (count > 0) {
            data.append(buffer, count);
            continue;
        }
        // End of file means that the content is whole, so empty content gives an empty array,
        // while a failure drops what was read and gives nullopt.
        if (count == 0) {
            close(Fd);
            return data;
        }
        if (errno != EAGAIN && errno != EINTR)
            break;
        pollfd ready[2] = {{Fd, POLLIN, 0}, {ServeFd, POLLIN, 0}};
        const nfds_t watched = ServeFd >= 0 && Serve ? 2 : 1;
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || poll(ready, watched, static_cast<int>(left)) < 0)
            break;
        // Events on ServeFd are handled during the wait, so they need not wait for the transfer to
        // end.
        if (watched == 2 && ready[1].revents != 0)
            Serve();
        if (ready[0].revents == 0 && deadline.hasExpired())
            break;
    }
    close(Fd);
    qCWarning(lcPlatform, "the owner of the clipboard did not hand over its content");
    return std::nullopt;
}
