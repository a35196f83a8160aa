// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwayDesktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

struct Result
{
    int ExitCode = -1;
    QByteArray Output;
};

// Runs a tool to its end; nothing when it did not start or did not end in time.
std::optional<Result> Run(const QString &Program, const QStringList &Arguments,
                          const QByteArray &Input = QByteArray())
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(Input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return Result{process.exitCode(), process.readAllStandardOutput()};
}

// Ends a process of ours: politely first, as it may still be serving a paste.
void End(std::unique_ptr<QProcess> &Process)
{
    if (!Process)
        return;
    if (Process->state() != QProcess::NotRunning) {
        Process->terminate();
        if (!Process->waitForFinished(3000)) {
            Process->kill();
            Process->waitForFinished(3000);
        }
    }
    Process.reset();
}

// True while the process runs (a zombie has ended).
bool ProcessRuns(qint64 Pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (Pid <= 0 || !status.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = status.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) != "Z";
}

// The focused window in a node of sway's tree, tiled or floating.
std::optional<SwayDesktop::Window> FindFocused(const QJsonObject &Node)
{
    const QString type = Node.value(QLatin1String("type")).toString();
    if (Node.value(QLatin1String("focused")).toBool()) {
        // A focused workspace or output means that no window has the focus.
        if (type != QLatin1String("con") && type != QLatin1String("floating_con"))
            return SwayDesktop::Window();
        return SwayDesktop::Window{Node.value(QLatin1String("app_id")).toString(),
                                   Node.value(QLatin1String("pid")).toInteger(),
                                   Node.value(QLatin1String("name")).toString()};
    }
    for (const QLatin1String children : {QLatin1String("nodes"), QLatin1String("floating_nodes")}) {
        for (const QJsonValue child : Node.value(children).toArray()) {
            if (std::optional<SwayDesktop::Window> found = FindFocused(child.toObject()))
                return found;
        }
    }
    return std::nullopt;
}

// The text types a clipboard offer can be read in, best first.
const QStringList TextTypes = {QStringLiteral("text/plain;charset=utf-8"),
                               QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain"),
                               QStringLiteral("STRING"), QStringLiteral("TEXT")};

} // namespace

// The keyboard is made first: a headless sway has none of its own, and a client that starts
// while the seat has no keyboard loses the keys sent before it has caught up with a new one.
SwayDesktop::SwayDesktop()
{
    StartHands();
}

SwayDesktop::~SwayDesktop()
{
    if (HandsProcess) {
        // At the end of its input it lets go of any key still held.
        HandsProcess->closeWriteChannel();
        if (!HandsProcess->waitForFinished(3000))
            End(HandsProcess);
    }
    End(Editor);
    End(ClipboardServer);
}

bool SwayDesktop::Fail(const QString &Reason)
{
    Error = Reason;
    qWarning("%s", qPrintable(Reason));
    return false;
}

QString SwayDesktop::HandsAnswer(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!HandsProcess->canReadLine()) {
        if (deadline.hasExpired() || !HandsProcess->waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    return QString::fromUtf8(HandsProcess->readLine()).trimmed();
}

bool SwayDesktop::StartHands()
{
    HandsProcess = std::make_unique<QProcess>();
    HandsProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    HandsProcess->start(QStringLiteral(QUILLTAG_WAYLAND_HANDS), QStringList());
    const QString ready = HandsAnswer(10000);
    if (ready == QLatin1String("ready"))
        return true;
    End(HandsProcess);
    return Fail(QStringLiteral("wayland_hands did not start: %1")
                    .arg(ready.isEmpty() ? QStringLiteral("no answer") : ready));
}

bool SwayDesktop::Hands(const QString &Command)
{
    // One command a line: a line break would end this one and start another.
    if (Command.contains(u'\n'))
        return Fail(QStringLiteral("a key command with a line break: %1").arg(Command));
    if (!HandsProcess && !StartHands())
        return false;
    HandsProcess->write((Command + u'\n').toUtf8());
    const QString reply = HandsAnswer(30000);
    if (reply == QLatin1String("ok"))
        return true;
    // A keyboard that has gone is made again for the next command.
    if (HandsProcess->state() == QProcess::NotRunning || reply.isEmpty())
        End(HandsProcess);
    return Fail(QStringLiteral("wayland_hands, \"%1\": %2")
                    .arg(Command, reply.isEmpty() ? QStringLiteral("no answer") : reply));
}

bool SwayDesktop::Key(const QString &Combination)
{
    return Hands(QStringLiteral("key ") + Combination);
}

bool SwayDesktop::Down(const QString &Name)
{
    return Hands(QStringLiteral("down ") + Name);
}

bool SwayDesktop::Up(const QString &Name)
{
    return Hands(QStringLiteral("up ") + Name);
}

bool SwayDesktop::Type(const QString &Text)
{
    const QStringList lines = Text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && !Key(QStringLiteral("Return")))
            return false;
        if (!lines[i].isEmpty() && !Hands(QStringLiteral("type ") + lines[i]))
            return false;
    }
    return true;
}

SwayDesktop::Window SwayDesktop::FocusedWindow()
{
    const std::optional<Result> tree =
        Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!tree || tree->ExitCode != 0) {
        Fail(QStringLiteral("swaymsg -t get_tree failed"));
        return Window();
    }
    return FindFocused(QJsonDocument::fromJson(tree->Output).object()).value_or(Window());
}

bool SwayDesktop::WaitForFocus(const QString &AppId, qint64 Pid, int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    Window focused;
    do {
        focused = FocusedWindow();
        if ((!AppId.isEmpty() && focused.AppId == AppId) || (Pid > 0 && focused.Pid == Pid))
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return Fail(QStringLiteral("%1 did not get the focus; it has \"%2\" (%3, process %4)")
                    .arg(AppId.isEmpty() ? QStringLiteral("process %1").arg(Pid) : AppId,
                         focused.Title, focused.AppId)
                    .arg(focused.Pid));
}

bool SwayDesktop::WaitForFocus(const QString &AppId, int Milliseconds)
{
    return WaitForFocus(AppId, 0, Milliseconds);
}

bool SwayDesktop::WaitForFocus(qint64 Pid, int Milliseconds)
{
    return WaitForFocus(QString(), Pid, Milliseconds);
}

bool SwayDesktop::SetClipboard(const QString &Text)
{
    End(ClipboardServer);
    // In the foreground wl-copy stays a child of ours, to be ended here, instead of a server in
    // the background that outlives the test. The type is given, or wl-copy guesses it from the
    // content and may take a tagged text for HTML.
    ClipboardServer = std::make_unique<QProcess>();
    ClipboardServer->setProcessChannelMode(QProcess::ForwardedChannels);
    ClipboardServer->start(QStringLiteral("wl-copy"),
                           {QStringLiteral("--foreground"), QStringLiteral("--type"),
                            QStringLiteral("text/plain;charset=utf-8")});
    if (!ClipboardServer->waitForStarted())
        return Fail(QStringLiteral("wl-copy did not start"));
    // Nothing else here runs this process's event loop: the text is written out before going on.
    ClipboardServer->write(Text.toUtf8());
    ClipboardServer->waitForBytesWritten();
    ClipboardServer->closeWriteChannel();
    const QDeadlineTimer deadline(5000);
    do {
        if (ClipboardText() == Text && ClipboardServer->state() == QProcess::Running)
            return true;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return Fail(QStringLiteral("the clipboard does not hold the text set with wl-copy"));
}

bool SwayDesktop::ClearClipboard()
{
    End(ClipboardServer);
    const std::optional<Result> cleared =
        Run(QStringLiteral("wl-copy"), {QStringLiteral("--clear")});
    if (!cleared || cleared->ExitCode != 0)
        return Fail(QStringLiteral("wl-copy --clear failed"));
    return true;
}

QString SwayDesktop::ClipboardText()
{
    // wl-paste fails ("No selection", "Nothing is copied") when the clipboard is empty.
    const std::optional<Result> types =
        Run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
    if (!types || types->ExitCode != 0)
        return QString();
    const QStringList offered = QString::fromUtf8(types->Output).split(u'\n');
    for (const QString &type : TextTypes) {
        if (!offered.contains(type))
            continue;
        const std::optional<Result> text =
            Run(QStringLiteral("wl-paste"),
                {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
        return text && text->ExitCode == 0 ? QString::fromUtf8(text->Output) : QString();
    }
    return QString();
}

bool SwayDesktop::StartEditor(const QString &Program)
{
    End(Editor);
    Editor = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.remove(QStringLiteral("DISPLAY"));
    Editor->setProcessEnvironment(environment);
    Editor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Editor->setStandardOutputFile(QProcess::nullDevice());
    // Each editor a process of its own, not a window of the first.
    Editor->start(Program, {Program == u"featherpad" ? QStringLiteral("--standalone")
                                                     : QStringLiteral("--disable-server")});
    if (!Editor->waitForStarted())
        return Fail(Program + QStringLiteral(" did not start"));
    // The first start on a fresh machine builds the font caches.
    return WaitForFocus(Editor->processId(), 30000);
}

qint64 SwayDesktop::EditorPid() const
{
    return Editor ? Editor->processId() : 0;
}

QString SwayDesktop::EditorText()
{
    if (!ClearClipboard() || !Key(QStringLiteral("ctrl+a")) || !Key(QStringLiteral("ctrl+c")))
        return QString();
    // The keys are with the compositor; the editor copies when it gets to them.
    const QDeadlineTimer deadline(2000);
    do {
        const QString text = ClipboardText();
        if (!text.isEmpty())
            return text;
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return QString();
}

bool SwayDesktop::CompositorUp()
{
    const qint64 pid = qEnvironmentVariable("QUILLTAG_E2E_COMPOSITOR_PID").toLongLong();
    if (!ProcessRuns(pid))
        return Fail(QStringLiteral("sway (process %1) is not running").arg(pid));
    const std::optional<Result> version =
        Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_version")});
    if (!version || version->ExitCode != 0)
        return Fail(QStringLiteral("sway does not answer on its IPC socket"));
    return true;
}

void SwayDesktop::PrintCompositorLog()
{
    QFile log(QDir(qEnvironmentVariable("QUILLTAG_E2E_LOGS")).filePath(QStringLiteral("sway.log")));
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = log.readAll().split('\n');
    qWarning("--- sway.log (last lines) ---");
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 40); i < lines.size(); ++i)
        qWarning("%s", lines[i].constData());
}
