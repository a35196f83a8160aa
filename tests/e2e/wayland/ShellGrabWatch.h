// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

// The keys GNOME Shell grabs for GNOME's settings daemon, which runs the custom shortcuts: a
// monitor of the session bus sees each of the daemon's GrabAccelerators and UngrabAccelerators
// calls and the shell's answer. The daemon takes a new shortcut some 60 ms after it is written,
// so a test presses a shortcut's key only once the shell holds its grab, or expects a removed
// one to do nothing only once the grab is let go.
class ShellGrabWatch
{
public:
    // Starts the monitor and waits until it listens.
    ShellGrabWatch();
    ~ShellGrabWatch();
    ShellGrabWatch(const ShellGrabWatch &) = delete;
    ShellGrabWatch &operator=(const ShellGrabWatch &) = delete;

    bool Ready() const { return Listening; }
    // Waits until the shell holds a grab of the accelerator (GTK's text of it, as a shortcut's
    // binding has it: "F12", "<Control><Alt>b"), or, Grabbed false, holds none.
    bool WaitFor(const QString &Accelerator, bool Grabbed, int Milliseconds = 5000);
    bool Holds(const QString &Accelerator) const { return Held.contains(Accelerator); }

private:
    // A call of the daemon's, until the shell answers it.
    struct Call
    {
        bool Grab = false;
        QStringList Accelerators;
        QList<quint32> Actions;
    };
    // One message as the monitor printed it: its first line and its arguments.
    struct Message
    {
        QString Header;
        QStringList Strings;
        QList<quint32> Numbers;
    };

    void Read();
    void Handle(const Message &Printed);

    QProcess Monitor;
    QByteArray Pending;
    std::optional<Message> Current;
    bool Listening = false;
    QHash<quint32, Call> Calls;
    // Each held accelerator with the shell's action for it.
    QHash<QString, quint32> Held;
};
