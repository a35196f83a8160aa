// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandTestDesktop.h"

#include "platform/kde/KWinScripts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the program marks all it puts on the clipboard with.
const QString OwnMark = QStringLiteral("application/x-quilltag-owner");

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
std::optional<WaylandTestDesktop::Window> FindFocused(const QJsonObject &Node)
{
    const QString type = Node.value(QLatin1String("type")).toString();
    if (Node.value(QLatin1String("focused")).toBool()) {
        // A focused workspace or output means that no window has the focus.
        if (type != QLatin1String("con") && type != QLatin1String("floating_con"))
            return WaylandTestDesktop::Window();
        return WaylandTestDesktop::Window{Node.value(QLatin1String("app_id")).toString(),
                                          Node.value(QLatin1String("pid")).toInteger(),
                                          Node.value(QLatin1String("name")).toString()};
    }
    for (const QLatin1String children : {QLatin1String("nodes"), QLatin1String("floating_nodes")}) {
        for (const QJsonValue child : Node.value(children).toArray()) {
            if (std::optional<WaylandTestDesktop::Window> found = FindFocused(child.toObject()))
                return found;
        }
    }
    return std::nullopt;
}

const QString KWinService = QStringLiteral("org.kde.KWin");

// A blocking call to KWin; the reply, or an error message.
QDBusMessage CallKWin(const QString &Path, const QString &Interface, const QString &Method,
                      const QVariantList &Arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(KWinService, Path, Interface, Method);
    call.setArguments(Arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

// The text types a clipboard offer can be read in, best first.
const QStringList TextTypes = {QStringLiteral("text/plain;charset=utf-8"),
                               QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain"),
                               QStringLiteral("STRING"), QStringLiteral("TEXT")};

} // namespace

// The keyboard is made first: a headless compositor has none of its own, and a client that starts
// while the seat has no keyboard loses the keys sent before it has caught up with a new one.
WaylandTestDesktop::WaylandTestDesktop() : On(Running())
{
    if (On == Compositor::KWin) {
        Scripts = std::make_unique<KWinScripts>();
        if (!Scripts->Ready())
            Fail(QStringLiteral("KWin's scripts cannot be run from the tests"));
    }
    StartHands();
}

WaylandTestDesktop::~WaylandTestDesktop()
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

WaylandTestDesktop::Compositor WaylandTestDesktop::Running()
{
    return qEnvironmentVariableIsEmpty("SWAYSOCK") ? Compositor::KWin : Compositor::Sway;
}

QString WaylandTestDesktop::ProgramPath(const QString &Built)
{
    const QString copies = qEnvironmentVariable("QUILLTAG_E2E_PROGRAMS");
    if (copies.isEmpty())
        return Built;
    const QString copy = QDir(copies).filePath(QFileInfo(Built).fileName());
    return QFileInfo::exists(copy) ? copy : Built;
}

bool WaylandTestDesktop::Fail(const QString &Reason)
{
    Error = Reason;
    qWarning("%s", qPrintable(Reason));
    return false;
}

QString WaylandTestDesktop::HandsAnswer(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!HandsProcess->canReadLine()) {
        if (deadline.hasExpired() || !HandsProcess->waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    return QString::fromUtf8(HandsProcess->readLine()).trimmed();
}

bool WaylandTestDesktop::StartHands()
{
    HandsProcess = std::make_unique<QProcess>();
    HandsProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    HandsProcess->start(ProgramPath(QStringLiteral(QUILLTAG_WAYLAND_HANDS)), QStringList());
    const QString ready = HandsAnswer(10000);
    if (ready == QLatin1String("ready"))
        return true;
    End(HandsProcess);
    return Fail(QStringLiteral("wayland_hands did not start: %1")
                    .arg(ready.isEmpty() ? QStringLiteral("no answer") : ready));
}

bool WaylandTestDesktop::Hands(const QString &Command)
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

bool WaylandTestDesktop::Key(const QString &Combination)
{
    return Hands(QStringLiteral("key ") + Combination);
}

bool WaylandTestDesktop::Down(const QString &Name)
{
    return Hands(QStringLiteral("down ") + Name);
}

bool WaylandTestDesktop::Up(const QString &Name)
{
    return Hands(QStringLiteral("up ") + Name);
}

bool WaylandTestDesktop::Type(const QString &Text)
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

WaylandTestDesktop::Window WaylandTestDesktop::FocusedWindow()
{
    return On == Compositor::Sway ? SwayFocusedWindow() : KWinFocusedWindow();
}

WaylandTestDesktop::Window WaylandTestDesktop::SwayFocusedWindow()
{
    const std::optional<Result> tree =
        Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!tree || tree->ExitCode != 0) {
        Fail(QStringLiteral("swaymsg -t get_tree failed"));
        return Window();
    }
    return FindFocused(QJsonDocument::fromJson(tree->Output).object()).value_or(Window());
}

// KWin tells no one over D-Bus which window is active, but its scripts know. The program's own
// runner is used: it reloads a script whose number KWin gave to another program's script too.
WaylandTestDesktop::Window WaylandTestDesktop::KWinFocusedWindow()
{
    if (!Scripts || !Scripts->Ready()) {
        Fail(QStringLiteral("KWin's scripts cannot be run from the tests"));
        return Window();
    }
    const std::optional<QString> report =
        Scripts->Run(QStringLiteral(R"(// KWin 6 calls it activeWindow.
var w = typeof workspace.windowList === "function" ? workspace.activeWindow
                                                   : workspace.activeClient;
report(JSON.stringify(w ? {resourceClass: String(w.resourceClass), pid: w.pid,
                           caption: String(w.caption)} : {}));
)"));
    if (!report) {
        Fail(QStringLiteral("the KWin focus script did not report"));
        return Window();
    }
    const QJsonObject window = QJsonDocument::fromJson(report->toUtf8()).object();
    return Window{window.value(QLatin1String("resourceClass")).toString(),
                  window.value(QLatin1String("pid")).toInteger(),
                  window.value(QLatin1String("caption")).toString()};
}

bool WaylandTestDesktop::WaitForFocus(const QString &AppId, qint64 Pid, int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    Window focused;
    do {
        focused = FocusedWindow();
        if ((!AppId.isEmpty() && focused.AppId == AppId) || (Pid > 0 && focused.Pid == Pid))
            return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return Fail(QStringLiteral("%1 did not get the focus; it has \"%2\" (%3, process %4)")
                    .arg(AppId.isEmpty() ? QStringLiteral("process %1").arg(Pid) : AppId,
                         focused.Title, focused.AppId)
                    .arg(focused.Pid));
}

bool WaylandTestDesktop::WaitForFocus(const QString &AppId, int Milliseconds)
{
    return WaitForFocus(AppId, 0, Milliseconds);
}

bool WaylandTestDesktop::WaitForFocus(qint64 Pid, int Milliseconds)
{
    return WaitForFocus(QString(), Pid, Milliseconds);
}

bool WaylandTestDesktop::SetClipboard(const QString &Text)
{
    if (!SetClipboard(Text.toUtf8(), QStringLiteral("text/plain;charset=utf-8")))
        return false;
    const QDeadlineTimer deadline(5000);
    do {
        if (ClipboardText() == Text && ClipboardServer->state() == QProcess::Running)
            return true;
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return Fail(QStringLiteral("the clipboard does not hold the text set with wl-copy"));
}

bool WaylandTestDesktop::SetClipboard(const QByteArray &Content, const QString &Type)
{
    End(ClipboardServer);
    // In the foreground wl-copy stays a child of ours, to be ended here, instead of a server in
    // the background that outlives the test. The type is given, or wl-copy guesses it from the
    // content and may take a tagged text for HTML.
    ClipboardServer = std::make_unique<QProcess>();
    ClipboardServer->setProcessChannelMode(QProcess::ForwardedChannels);
    ClipboardServer->start(QStringLiteral("wl-copy"),
                           {QStringLiteral("--foreground"), QStringLiteral("--type"), Type});
    if (!ClipboardServer->waitForStarted())
        return Fail(QStringLiteral("wl-copy did not start"));
    // Nothing else here runs this process's event loop: the content is written out before going
    // on.
    ClipboardServer->write(Content);
    ClipboardServer->waitForBytesWritten();
    ClipboardServer->closeWriteChannel();
    return true;
}

bool WaylandTestDesktop::EndTest(bool Failed, const QString &AppId)
{
    const bool up = CompositorUp();
    if (Failed || !up)
        PrintCompositorLog();
    if (!up)
        return false;
    if (Failed) {
        Up(QStringLiteral("alt"));
        Up(QStringLiteral("ctrl"));
    }
    if (FocusedWindow().AppId == AppId) {
        Key(QStringLiteral("Escape"));
        WaitForFocus(EditorPid(), 5000);
    }
    return true;
}

QByteArray WaylandTestDesktop::ClipboardContent(const QString &Type)
{
    const std::optional<Result> pasted =
        Run(QStringLiteral("wl-paste"), {QStringLiteral("--type"), Type});
    return pasted ? pasted->Output : QByteArray();
}

QString WaylandTestDesktop::ClipboardGivenBack(bool Started, bool WasEmpty)
{
    // Reading the clipboard while the composed text is on it would look like the editor
    // reading it again and hold the program until its ceiling, so the formats tell the state
    // without reading anything: the program marks all it offers as its own, and the composed
    // text also for clipboard managers; what it gives back is the user's formats, marked.
    const auto waitFor = [](const std::function<bool()> &Done) {
        const QDeadlineTimer deadline(5000);
        while (!Done() && !deadline.hasExpired())
            QTest::qWait(10);
    };
    const QString composed = QStringLiteral("x-kde-passwordManagerHint");
    const auto givenBack = [&] {
        const QStringList now = ClipboardTypes();
        return now.contains(OwnMark) && !now.contains(composed) && now.size() > 1;
    };
    if (WasEmpty) {
        waitFor([&] { return ClipboardTypes().contains(composed); });
        waitFor([&] { return ClipboardTypes().isEmpty(); });
        return ClipboardText();
    }
    // What the last activation gave back may still be there.
    if (!Started)
        waitFor([&] { return !givenBack(); });
    waitFor(givenBack);
    return ClipboardText();
}

QStringList WaylandTestDesktop::ClipboardTypes()
{
    const std::optional<Result> listed =
        Run(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
    return listed ? QString::fromUtf8(listed->Output).split(u'\n', Qt::SkipEmptyParts)
                  : QStringList();
}

bool WaylandTestDesktop::WaitForClipboardTaken(int Milliseconds)
{
    if (QTest::qWaitFor([this] { return ClipboardTypes().contains(OwnMark); }, Milliseconds))
        return true;
    return Fail(
        QStringLiteral("the program did not take the clipboard within %1 ms").arg(Milliseconds));
}

bool WaylandTestDesktop::ClearClipboard()
{
    End(ClipboardServer);
    const std::optional<Result> cleared =
        Run(QStringLiteral("wl-copy"), {QStringLiteral("--clear")});
    if (!cleared || cleared->ExitCode != 0)
        return Fail(QStringLiteral("wl-copy --clear failed"));
    return true;
}

QString WaylandTestDesktop::ClipboardText()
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

bool WaylandTestDesktop::StartEditor(const QString &Program, Display Shown)
{
    End(Editor);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (Shown == Display::Wayland) {
        environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return Fail(QStringLiteral("no Xwayland for %1 on this compositor").arg(Program));
        environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    Editor = std::make_unique<QProcess>();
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

qint64 WaylandTestDesktop::EditorPid() const
{
    return Editor ? Editor->processId() : 0;
}

QString WaylandTestDesktop::EditorText()
{
    if (!ClearClipboard() || !Key(QStringLiteral("ctrl+a")) || !Key(QStringLiteral("ctrl+c")))
        return QString();
    // The keys are with the compositor; the editor copies when it gets to them.
    const QDeadlineTimer deadline(2000);
    do {
        const QString text = ClipboardText();
        if (!text.isEmpty())
            return text;
        QTest::qWait(20);
    } while (!deadline.hasExpired());
    return QString();
}

bool WaylandTestDesktop::CompositorUp()
{
    const qint64 pid = qEnvironmentVariable("QUILLTAG_E2E_COMPOSITOR_PID").toLongLong();
    const QString name = On == Compositor::Sway ? QStringLiteral("sway") : QStringLiteral("KWin");
    if (!ProcessRuns(pid))
        return Fail(QStringLiteral("%1 (process %2) is not running").arg(name).arg(pid));
    if (On == Compositor::KWin) {
        const QDBusMessage desktop =
            CallKWin(QStringLiteral("/KWin"), QStringLiteral("org.kde.KWin"),
                     QStringLiteral("currentDesktop"));
        if (desktop.type() != QDBusMessage::ReplyMessage)
            return Fail(
                QStringLiteral("KWin does not answer on the bus: %1").arg(desktop.errorMessage()));
        return true;
    }
    const std::optional<Result> version =
        Run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_version")});
    if (!version || version->ExitCode != 0)
        return Fail(QStringLiteral("sway does not answer on its IPC socket"));
    return true;
}

void WaylandTestDesktop::PrintCompositorLog()
{
    const QString name =
        On == Compositor::Sway ? QStringLiteral("sway.log") : QStringLiteral("kwin.log");
    QFile log(QDir(qEnvironmentVariable("QUILLTAG_E2E_LOGS")).filePath(name));
    if (!log.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = log.readAll().split('\n');
    qWarning("--- %s (last lines) ---", qPrintable(name));
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 40); i < lines.size(); ++i)
        qWarning("%s", lines[i].constData());
}
