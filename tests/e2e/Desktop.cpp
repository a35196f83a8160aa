// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>
#include <QThread>

namespace Desktop {

// Drives and inspects an X11 desktop by starting command-line tools through Run and parsing their
// text output. A command that fails, or outlasts twenty seconds, gives an empty result, which the
// callers treat as nothing found. Key, Type and EditorText name no window: they act on whichever
// has the focus, so Activate has to come first. DesktopBeforeTest and DesktopAfterTest bracket a
// test with the same DesktopTrouble check. Program instead keeps one process alive and exchanges
// lines with it.
QByteArray Run(const QString &Program, const QStringList &Arguments, const QByteArray &Input)
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted())
        return QByteArray();
    process.write(Input);
    // Tools such as xclip -i read to the end of their input, so without this they would wait until
    // the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

QString WaitForWindow(const QString &ClassName, const QString &Match)
{
    const QDeadlineTimer deadline(5000);
    // The search runs at least once, and the deadline is looked at only between searches, so the
    // wait can slightly exceed five seconds.
    do {
        const QByteArray found =
            Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), Match, ClassName});
        // xdotool prints one id a line: "4194311\n4194320\n" gives "4194311".
        if (!found.trimmed().isEmpty())
            return QString::fromLatin1(found.split('\n').first().trimmed());
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return QString();
}

void Activate(const QString &Window)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), Window});
    QThread::msleep(100);
}

void Type(const QString &Text)
{
    // The delay is in milliseconds for each character, so 1000 characters take about 5 seconds of
    // Run's 20.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), Text});
}

void Key(const QString &Combination)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), Combination});
}

void ReplaceTextAndSelectAll(const QString &Window, const QString &Text)
{
    Activate(Window);
    Key(QStringLiteral("ctrl+a"));
    // Typing would replace the selection anyway, but an empty Text types nothing, and the old text
    // would stay.
    Key(QStringLiteral("Delete"));
    Type(Text);
    Key(QStringLiteral("ctrl+a"));
}

QString ActiveWindow()
{
    // Trimming the newline lets the id be compared directly with one from WaitForWindow.
    return QString::fromLatin1(
        Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed());
}

QRect WindowGeometry(const QString &Window)
{
    QHash<QByteArray, int> values;
    for (const QByteArray &line :
         Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Window}).split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split(':');
        // "Width: 640" splits into two parts and is kept; the heading with the window's id has
        // more colons and is dropped. Text values become 0, which does no harm as only four
        // numeric keys are read. With no output those keys are missing and also read as 0, giving
        // an empty rectangle.
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].trimmed().toInt());
    }
    return QRect(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
                 values.value("Width"), values.value("Height"));
}

QSize ScreenSize()
{
    // "1280 800"
    const QList<QByteArray> sides =
        Run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).trimmed().split(' ');
    // Failed output splits into one empty part, so the result is then an invalid size.
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

QByteArray PrimarySelection()
{
    return Run(QStringLiteral("xclip"),
               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")});
}

QString EditorText()
{
    Key(QStringLiteral("ctrl+a"));
    // The editor needs time to take over PRIMARY; read too early, it could still hold an older
    // selection.
    QThread::msleep(200);
    return QString::fromUtf8(PrimarySelection());
}

QByteArray ClipboardContent(const QString &Target)
{
    return Run(QStringLiteral("xclip"),
               {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                QStringLiteral("-t"), Target});
}

// Target only labels the bytes and converts nothing, so Content must already be in that format.
void SetClipboard(const QByteArray &Content, const QString &Target)
{
    // xclip stays in the background to serve the selection until another owner takes it.
    Run(QStringLiteral("xclip"),
        {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
         QStringLiteral("-t"), Target},
        Content);
    QThread::msleep(100);
}

void SaveScreenshot(const QString &Name)
{
    // The rows of a data-driven test share one function name, so a later failure overwrites the
    // earlier picture.
    const QString shot = QDir(qEnvironmentVariable("QUILLTAG_SCREENSHOTS", QDir::currentPath()))
                             .filePath(QStringLiteral("failure-%1.png").arg(Name));
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    qWarning("screenshot saved as %s", qPrintable(shot));
}

namespace {

// True while the process runs (a zombie has ended).
bool ProcessRuns(const QByteArray &Pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(Pid)));
    // An empty Pid would make the path "/proc//stat", which is the system-wide /proc/stat and
    // opens fine, so it is ruled out first.
    if (Pid.isEmpty() || !status.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray line = status.readAll();
    // The name may itself contain parentheses, as in "12 (a) b) S 1", so the last one is searched
    // for; the state is two characters on.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

QString DesktopTrouble()
{
    QStringList trouble;
    // Both checks are needed: the property can stay on the root window after its window manager
    // died, and a running process may not have announced itself yet. xdotool's windowactivate
    // relies on _NET_ACTIVE_WINDOW.
    if (!ProcessRuns(qgetenv("QUILLTAG_E2E_WM_PID")) ||
        !Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED")})
             .contains("_NET_ACTIVE_WINDOW"))
        trouble << QStringLiteral("the window manager is not running");
    const QByteArray tray = qgetenv("QUILLTAG_E2E_TRAY_PID");
    // The tray host is optional: an unset variable skips this check, while a missing window
    // manager pid counts as trouble.
    if (!tray.isEmpty() && !ProcessRuns(tray))
        trouble << QStringLiteral("the tray host is not running");
    return trouble.join(QStringLiteral("; "));
}

void PrintDesktopLogs()
{
    const QDir logs(qEnvironmentVariable("QUILLTAG_E2E_LOGS"));
    for (const QString &name : {QStringLiteral("xvfb.log"), QStringLiteral("openbox.log"),
                                QStringLiteral("trayer.log")}) {
        QFile log(logs.filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = log.readAll().split('\n');
        qWarning("--- %s (last lines) ---", qPrintable(name));
        // Of 100 lines this prints from index 70; with fewer than 30 it starts at 0.
        for (qsizetype i = std::max<qsizetype>(0, lines.size() - 30); i < lines.size(); ++i)
            qWarning("%s", lines[i].constData());
    }
}

bool DesktopBeforeTest()
{
    const QString trouble = DesktopTrouble();
    if (trouble.isEmpty())
        return true;
    qWarning("the test desktop is broken before the test: %s", qPrintable(trouble));
    PrintDesktopLogs();
    return false;
}

void DesktopAfterTest()
{
    const QString trouble = DesktopTrouble();
    if (!QTest::currentTestFailed() && trouble.isEmpty())
        return;
    SaveScreenshot(QString::fromLatin1(QTest::currentTestFunction()));
    if (!trouble.isEmpty())
        qWarning("the test left the desktop broken: %s", qPrintable(trouble));
    PrintDesktopLogs();
    // A broken desktop fails the test that broke it, not the ones after it.
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
}

Program::Program(const QString &Path, const QStringList &Arguments)
    : Process(std::make_unique<QProcess>())
{
    // Keeps error output from mixing into the lines that NextLine reads.
    Process->setProcessChannelMode(QProcess::SeparateChannels);
    Process->start(Path, Arguments);
    Process->waitForStarted();
}

Program::~Program()
{
    // The end of its input asks the program to quit by itself; it is killed only if it has not
    // done so within three seconds.
    Process->closeWriteChannel();
    if (!Process->waitForFinished(3000))
        Process->kill();
    Process->waitForFinished(3000);
}

void Program::Send(const QString &Line)
{
    Process->write((Line + u'\n').toUtf8());
    // QProcess buffers writes, and no event loop may be running here to send them.
    Process->waitForBytesWritten(1000);
}

QString Program::NextLine(int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Process->canReadLine()) {
        // Output can arrive in pieces, so the loop waits for a whole line, each time with only the
        // time that remains.
        if (deadline.hasExpired() || !Process->waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    return QString::fromUtf8(Process->readLine()).trimmed();
}

} // namespace Desktop
