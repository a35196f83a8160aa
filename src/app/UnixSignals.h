// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the main thread. The handler only writes a byte
// to a socket pair, the one thing a signal handler may safely do; the main loop reads it.
class UnixSignals : public QObject
{
    Q_OBJECT

public:
    explicit UnixSignals(QObject *Parent = nullptr);
    ~UnixSignals() override;

Q_SIGNALS:
    void Received();

private:
    QSocketNotifier *Notifier = nullptr;
};
