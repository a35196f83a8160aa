// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellGrabWatch.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// What the header of a message says after one of these words.
std::optional<quint32> Field(const QString &Header, const QString &Name)
{
    // The word boundary keeps the two serials of an answer apart: an underscore counts as a word
    // character, so asking "reply_serial=7" for "serial" finds nothing.
    const QRegularExpression field(QStringLiteral("\\b%1=(\\d+)").arg(Name));
    const QRegularExpressionMatch match = field.match(Header);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toUInt();
}

QString Member(const QString &Header)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("member=(\\w+)")).match(Header);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// Failure only warns and leaves Ready() false, so a test must check that before it relies on
// Holds() or WaitFor().
ShellGrabWatch::ShellGrabWatch()
{
    QObject::connect(&Monitor, &QProcess::readyReadStandardOutput, [this] { Read(); });
    // The daemon's calls to the shell, and every answer (an answer names no interface).
    Monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"),
                   QStringLiteral("type='method_call',interface='org.gnome.Shell'"),
                   QStringLiteral("type='method_return'"), QStringLiteral("type='error'")});
    if (!Monitor.waitForStarted(5000)) {
        qWarning("dbus-monitor did not start: %s", qPrintable(Monitor.errorString()));
        return;
    }
    // The monitor tells first that the bus gave it its name, once it listens.
    if (!QTest::qWaitFor([this] { return Listening; }, 10000))
        qWarning("dbus-monitor does not listen to the session bus");
}

ShellGrabWatch::~ShellGrabWatch()
{
    // Waiting here ends the monitor while the fields that Read() uses still exist.
    Monitor.kill();
    Monitor.waitForFinished(2000);
}

void ShellGrabWatch::Read()
{
    Pending += Monitor.readAllStandardOutput();
    // Only whole lines are taken; a partial last line stays in Pending until the next output
    // completes it.
    for (qsizetype end = Pending.indexOf('\n'); end >= 0; end = Pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(Pending.left(end));
        Pending.remove(0, end + 1);
        Listening = true;
        // Arguments are indented and a header is not, so an unindented line also closes the
        // message before it.
        if (!line.startsWith(u' ')) {
            if (Current)
                Handle(*Current);
            Current = Message{line, {}, {}};
            continue;
        }
        if (!Current)
            continue;
        // Trimming drops the nesting too: strings inside arrays and structs land in one flat list,
        // in the order printed.
        const QString value = line.trimmed();
        // The opening takes 8 characters and the closing quote 1: string "F12" has 12, so mid(8,
        // 3) gives F12.
        if (value.startsWith(QLatin1String("string \"")) && value.endsWith(u'"'))
            Current->Strings << value.mid(8, value.size() - 9);
        else if (value.startsWith(QLatin1String("uint32 ")))
            Current->Numbers << value.mid(7).toUInt();
    }
    // The monitor prints a message whole at once: one that ends the output is complete.
    if (Pending.isEmpty() && Current) {
        // Without the reset, the next header would handle this message a second time.
        Handle(*Current);
        Current.reset();
    }
}

void ShellGrabWatch::Handle(const Message &Printed)
{
    const QString member = Member(Printed.Header);
    if (Printed.Header.startsWith(QLatin1String("method call "))) {
        const std::optional<quint32> serial = Field(Printed.Header, QStringLiteral("serial"));
        if (!serial)
            return;
        // A call changes nothing in Held yet; it is kept under its serial until the answer shows
        // what the shell did.
        if (member == u"GrabAccelerators" || member == u"GrabAccelerator")
            Calls.insert(*serial, Call{true, Printed.Strings, {}});
        else if (member == u"UngrabAccelerators" || member == u"UngrabAccelerator")
            Calls.insert(*serial, Call{false, {}, Printed.Numbers});
        return;
    }
    const std::optional<quint32> answered = Field(Printed.Header, QStringLiteral("reply_serial"));
    if (!answered || !Calls.contains(*answered))
        return;
    // Taking the call out means a refused one is forgotten as well, with Held left as it was.
    const Call call = Calls.take(*answered);
    if (!Printed.Header.startsWith(QLatin1String("method return "))) {
        qWarning("the shell refused a grab or ungrab: %s", qPrintable(Printed.Header));
        return;
    }
    // For F12 and F11 answered with 151 and 0, only F12 is held, with action 151.
    if (call.Grab) {
        // One action for each accelerator, 0 where the shell could not grab it.
        for (qsizetype i = 0; i < call.Accelerators.size() && i < Printed.Numbers.size(); ++i) {
            if (Printed.Numbers.at(i) != 0)
                Held.insert(call.Accelerators.at(i), Printed.Numbers.at(i));
        }
        return;
    }
    // An ungrab names actions, not accelerators, so the entries are searched by value.
    for (auto held = Held.begin(); held != Held.end();) {
        if (call.Actions.contains(held.value()))
            held = Held.erase(held);
        else
            ++held;
    }
}

bool ShellGrabWatch::WaitFor(const QString &Accelerator, bool Grabbed, int Milliseconds)
{
    // The wait runs the event loop, which lets Read() update Held meanwhile. Grabs made before the
    // monitor listened are unknown here and count as not held.
    if (QTest::qWaitFor([&] { return Holds(Accelerator) == Grabbed; }, Milliseconds))
        return true;
    qWarning("the shell %s \"%s\" after %d ms; it holds: %s",
             Grabbed ? "did not grab" : "still holds", qPrintable(Accelerator), Milliseconds,
             qPrintable(QStringList(Held.keys()).join(u' ')));
    return false;
}
