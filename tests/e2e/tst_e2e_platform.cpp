// The platform layer on a real desktop: a selection in a real editor captured and replaced, the
// user's clipboard given back, hot keys grabbed and refused, held modifiers released.
#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

using namespace Desktop;

namespace {

const QString ProbePath = QStringLiteral(QUILLTAG_PROBE);
const QString LateTargetPath = QStringLiteral(QUILLTAG_LATE_TARGET);
constexpr int F12 = 0x7B;
// Not Ctrl+Alt with a function key: the X server keeps those for switching consoles.
constexpr int CtrlAltQ = 0x4000 | 0x8000 | 'Q';

QString RoundText(const QString &Line)
{
    return Line.startsWith(QLatin1String("round "))
               ? QUrl::fromPercentEncoding(Line.sliced(6).toLatin1())
               : QStringLiteral("(no round: %1)").arg(Line);
}

// Records the key events that reach the X server, as XInput 2 raw events from the root window.
class KeyRecorder
{
public:
    KeyRecorder()
    {
        Recorder.start(QStringLiteral("xinput"),
                       {QStringLiteral("test-xi2"), QStringLiteral("--root")});
        Recorder.waitForStarted();
        QThread::msleep(300);
    }
    // The events seen, as "+name" or "-name" with the names given to keycodes.
    QStringList Stop(const QHash<QString, QString> &Names)
    {
        QThread::msleep(300);
        Recorder.terminate();
        Recorder.waitForFinished();
        QStringList events;
        QString kind;
        for (const QByteArray &raw : Recorder.readAllStandardOutput().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            if (line.startsWith(QLatin1String("EVENT type")))
                kind = line.contains(QLatin1String("RawKeyPress"))     ? QStringLiteral("+")
                       : line.contains(QLatin1String("RawKeyRelease")) ? QStringLiteral("-")
                                                                       : QString();
            else if (!kind.isEmpty() && line.startsWith(QLatin1String("detail:")))
                events << kind + Names.value(line.sliced(7).trimmed(), line.sliced(7).trimmed());
        }
        return events;
    }

private:
    QProcess Recorder;
};

} // namespace

class tst_E2EPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void captureAndReplaceInMousepad();
    void clipboardTextComesBack();
    void clipboardImageComesBack();
    void secondGrabIsRefused();
    void heldModifiersEndReleased();
    void manyRoundsInARow();
    void captureAndReplaceInZenity();
    void lateReaderStillGetsTheText();
    void eventsReachingTheServer_data();
    void eventsReachingTheServer();
    void cleanupTestCase();

private:
    // Starts the probe with the activation hot key grabbed.
    std::unique_ptr<Program> StartProbe(int HotKey);
    void FreshText(const QString &Text);

    QTemporaryDir Folder;
    std::unique_ptr<QProcess> Editor;
    QString EditorWindow;
};

void tst_E2EPlatform::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run under tests/e2e/run-desktop.sh");
    Editor = std::make_unique<QProcess>();
    Editor->start(QStringLiteral("mousepad"), {Folder.filePath(QStringLiteral("target.txt"))});
    QVERIFY(Editor->waitForStarted());
    EditorWindow = WaitForWindow(QStringLiteral("mousepad"));
    QVERIFY2(!EditorWindow.isEmpty(), "mousepad shows no window");
}

void tst_E2EPlatform::init()
{
    // No key left down by a test that failed half-way.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift")});
    Activate(EditorWindow);
}

void tst_E2EPlatform::cleanup()
{
    if (QTest::currentTestFailed()) {
        const QString shot =
            QDir(qEnvironmentVariable("QUILLTAG_SCREENSHOTS", QDir::currentPath()))
                .filePath(QStringLiteral("failure-%1.png")
                              .arg(QString::fromLatin1(QTest::currentTestFunction())));
        Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        qWarning("screenshot saved as %s", qPrintable(shot));
    }
}

void tst_E2EPlatform::captureAndReplaceInZenity()
{
    QProcess zenity;
    zenity.start(QStringLiteral("zenity"), {QStringLiteral("--entry"), QStringLiteral("--text=Say"),
                                            QStringLiteral("--entry-text=zenity words")});
    QVERIFY(zenity.waitForStarted());
    const QString window = WaitForWindow(QStringLiteral("zenity"));
    QVERIFY(!window.isEmpty());
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    Activate(window);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("zenity words"));
    // Enter closes the dialog, which prints what its entry holds.
    Key(QStringLiteral("Return"));
    QVERIFY(zenity.waitForFinished(5000));
    QCOMPARE(zenity.readAllStandardOutput().trimmed(), QByteArray("<b>zenity words</b>"));
}

void tst_E2EPlatform::lateReaderStillGetsTheText()
{
    QProcess target;
    target.start(LateTargetPath);
    QVERIFY(target.waitForStarted());
    const QString window =
        WaitForWindow(QStringLiteral("late paste target"), QStringLiteral("--name"));
    QVERIFY(!window.isEmpty());
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard("before the late paste");
    Activate(window);
    Type(QStringLiteral("slow"));
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("slow"));
    QCOMPARE(EditorText(), QStringLiteral("<b>slow</b>"));
    QCOMPARE(ClipboardContent(), QByteArray("before the late paste"));
    target.kill();
    target.waitForFinished();
}

void tst_E2EPlatform::eventsReachingTheServer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("expected");

    QTest::newRow("capture, nothing held") << "capture"
                                           << ""
                                           << "-ctrl +ctrl +insert -insert -ctrl";
    QTest::newRow("capture, all three held")
        << "capture"
        << "ctrl+shift+alt"
        << "-ctrl -shift -alt -ctrl +ctrl +insert -insert -ctrl";
    QTest::newRow("insertion, nothing held") << "insert x"
                                             << ""
                                             << "+shift +insert -insert -shift";
    QTest::newRow("insertion, Alt and Shift held") << "insert x"
                                                   << "shift+alt"
                                                   << "-shift -alt +shift +insert -insert -shift";
}

void tst_E2EPlatform::eventsReachingTheServer()
{
    QFETCH(QString, command);
    QFETCH(QString, held);
    QFETCH(QString, expected);

    Program probe(ProbePath);
    QCOMPARE(probe.NextLine(), QStringLiteral("ready"));
    probe.Send(QStringLiteral("keycodes"));
    const QStringList codes = probe.NextLine().split(u' ');
    QCOMPARE(codes.size(), 5);
    const QHash<QString, QString> names = {{codes[1], QStringLiteral("ctrl")},
                                           {codes[2], QStringLiteral("shift")},
                                           {codes[3], QStringLiteral("alt")},
                                           {codes[4], QStringLiteral("insert")}};
    FreshText(QStringLiteral("recorded"));
    if (!held.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), held});
    KeyRecorder recorder;
    probe.Send(command);
    QVERIFY(!probe.NextLine().isEmpty());
    QCOMPARE(recorder.Stop(names).join(u' '), expected);
}

void tst_E2EPlatform::cleanupTestCase()
{
    Editor->kill();
    Editor->waitForFinished();
}

std::unique_ptr<Program> tst_E2EPlatform::StartProbe(int HotKey)
{
    auto probe = std::make_unique<Program>(ProbePath);
    if (probe->NextLine() != QLatin1String("ready"))
        return nullptr;
    probe->Send(QStringLiteral("grab %1").arg(HotKey));
    if (probe->NextLine() != QLatin1String("grab ok"))
        return nullptr;
    return probe;
}

void tst_E2EPlatform::FreshText(const QString &Text)
{
    Activate(EditorWindow);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("Delete"));
    Type(Text);
    Key(QStringLiteral("ctrl+a"));
}

void tst_E2EPlatform::captureAndReplaceInMousepad()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    FreshText(QStringLiteral("hello world"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("hello world"));
    // F12 went to the probe, not to the editor; the paste replaced the selection.
    QCOMPARE(EditorText(), QStringLiteral("<b>hello world</b>"));
}

void tst_E2EPlatform::clipboardTextComesBack()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard("the user's own text");
    FreshText(QStringLiteral("second"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("second"));
    QCOMPARE(ClipboardContent(), QByteArray("the user's own text"));
    QCOMPARE(EditorText(), QStringLiteral("<b>second</b>"));
}

void tst_E2EPlatform::clipboardImageComesBack()
{
    const QString image = Folder.filePath(QStringLiteral("dot.png"));
    Run(QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("3x2"), QStringLiteral("xc:red"), image});
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    QVERIFY(png.startsWith("\x89PNG"));

    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard(png, QStringLiteral("image/png"));
    FreshText(QStringLiteral("picture"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("picture"));
    QCOMPARE(ClipboardContent(QStringLiteral("image/png")), png);
}

void tst_E2EPlatform::secondGrabIsRefused()
{
    const auto first = StartProbe(F12);
    QVERIFY(first);
    Program second(ProbePath);
    QCOMPARE(second.NextLine(), QStringLiteral("ready"));
    second.Send(QStringLiteral("grab %1").arg(F12));
    QCOMPARE(second.NextLine(), QStringLiteral("grab refused"));
}

void tst_E2EPlatform::heldModifiersEndReleased()
{
    const auto probe = StartProbe(CtrlAltQ);
    QVERIFY(probe);
    FreshText(QStringLiteral("held"));
    // As a user does: Ctrl and Alt go down, Q is tapped, Ctrl and Alt are let go late.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt")});
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("q")});
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("held"));
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
    probe->Send(QStringLiteral("modifiers"));
    QCOMPARE(probe->NextLine(), QStringLiteral("modifiers"));
    QCOMPARE(EditorText(), QStringLiteral("<b>held</b>"));
}

void tst_E2EPlatform::manyRoundsInARow()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard("kept all along");
    for (int round = 0; round < 100; ++round) {
        const QString text = QStringLiteral("round %1 text").arg(round);
        FreshText(text);
        Key(QStringLiteral("F12"));
        QCOMPARE(RoundText(probe->NextLine()), text);
        QCOMPARE(EditorText(), QStringLiteral("<b>%1</b>").arg(text));
    }
    QCOMPARE(ClipboardContent(), QByteArray("kept all along"));
}

QTEST_GUILESS_MAIN(tst_E2EPlatform)
#include "tst_e2e_platform.moc"
