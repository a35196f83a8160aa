// SPDX-License-Identifier: GPL-3.0-or-later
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

// The build passes in both paths as string literals, so the tests drive programs of their own and
// not the tray program.
const QString ProbePath = QStringLiteral(QUILLTAG_PROBE);
const QString LateTargetPath = QStringLiteral(QUILLTAG_LATE_TARGET);
// A hot key travels to the probe as one decimal number: the key's code, with modifier bits added
// above it. F12 alone is sent as "grab 123"; Ctrl+Alt+Q is 0xC000 + 0x51, sent as 49233.
constexpr int F12 = 0x7B;
// Not Ctrl+Alt with a function key: the X server keeps those for switching consoles.
constexpr int CtrlAltQ = 0x4000 | 0x8000 | 'Q';

// Turns the probe's report of a finished round into the captured text: "round hello%20world" gives
// "hello world". Any other line, an empty one included, comes back inside "(no round: ...)", so
// the failed comparison in the test shows what the probe said instead.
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
    // Events sent before xinput listens are lost. waitForStarted only tells that the process runs,
    // so the pause gives it time to register with the X server.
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
        // The last events may still be on their way through xinput, and ending it at once would
        // cut them off.
        QThread::msleep(300);
        Recorder.terminate();
        Recorder.waitForFinished();
        QStringList events;
        // xinput prints an event over several lines, its type first and its keycode later under
        // "detail:", so the sign is kept from one line to the next. With "37" named "ctrl", a
        // RawKeyPress line followed by "detail: 37" gives "+ctrl". An event of another type
        // empties the sign, and its detail is passed over. A keycode without a name is listed as
        // its number, so an unexpected key still shows up in the comparison.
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

// One mousepad window serves the whole suite, while each test that needs a probe starts its own,
// so no grab outlives its test. A typical round selects text, presses the hot key and reads one
// line from the probe; only then are the editor and the clipboard looked at, since that line tells
// that the round is over. The probe puts the captured text between <b> and </b>, which tells
// replaced text from untouched text.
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
    void nothingSelectedCapturesNothing();
    void hotKeyWorksWithNumLockAndCapsLock();
    void captureAndReplaceInZenity();
    void lateReaderStillGetsTheText();
    void grabbedKeyDoesNotReachTheTarget();
    void tagHotKeysAreReported();
    void noX11DisplayIsSaidClearly();
    void eventsReachingTheServer_data();
    void eventsReachingTheServer();
    void cleanupTestCase();

private:
    // Starts the probe with the activation hot key grabbed.
    std::unique_ptr<Program> StartProbe(int HotKey);
    // Starts the late-paste target and waits until it takes typed keys; its window id.
    QString StartLateTarget(QProcess &Target);

    // Declared before the editor, so it is destroyed, and its files removed, after the editor's
    // process object.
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
    // A started process need not have a window yet, and the later tests address the editor by this
    // id alone.
    EditorWindow = WaitForWindow(QStringLiteral("mousepad"));
    QVERIFY2(!EditorWindow.isEmpty(), "mousepad shows no window");
}

void tst_E2EPlatform::init()
{
    QVERIFY(DesktopBeforeTest());
    // No key left down by a test that failed half-way.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift")});
    // Typed keys go to the window in front, and an earlier test may have left another one there.
    Activate(EditorWindow);
}

void tst_E2EPlatform::cleanup()
{
    DesktopAfterTest();
}

// With no selection, a copy leaves the clipboard as it was. The probe must notice that and answer
// with a bare "captured", not pass off the old clipboard text as the selection.
void tst_E2EPlatform::nothingSelectedCapturesNothing()
{
    Program probe(ProbePath);
    QCOMPARE(probe.NextLine(), QStringLiteral("ready"));
    SetClipboard("never the old text");
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("no selection"));
    // Moves the cursor to the end, which drops the selection but keeps the text.
    Key(QStringLiteral("End"));
    probe.Send(QStringLiteral("capture"));
    QCOMPARE(probe.NextLine(), QStringLiteral("captured"));
    QCOMPARE(ClipboardContent(), QByteArray("never the old text"));
}

// X11 counts Num Lock and Caps Lock as modifiers, and a grab fires only on the exact modifier
// state it was made for. A grab of plain F12 alone would miss the key here.
void tst_E2EPlatform::hotKeyWorksWithNumLockAndCapsLock()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("locks"));
    Key(QStringLiteral("Num_Lock"));
    Key(QStringLiteral("Caps_Lock"));
    Key(QStringLiteral("F12"));
    // The answer is read first and compared only after both locks are off again: a failed
    // comparison leaves the function at once, and init() releases Ctrl, Alt and Shift but no
    // locks.
    const QString line = probe->NextLine();
    Key(QStringLiteral("Num_Lock"));
    Key(QStringLiteral("Caps_Lock"));
    QCOMPARE(RoundText(line), QStringLiteral("locks"));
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

// The target asks for the pasted text late. If the user's clipboard were given back too early, the
// target would insert "before the late paste" in place of the marked text.
void tst_E2EPlatform::lateReaderStillGetsTheText()
{
    QProcess target;
    const QString window = StartLateTarget(target);
    QVERIFY2(!window.isEmpty(), "the late-paste target takes no keys");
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

// The target writes "[F12]" for each F12 it receives, so a key that slips past the grab leaves a
// mark in the text. The first press, without a grab, proves that the mark works.
void tst_E2EPlatform::grabbedKeyDoesNotReachTheTarget()
{
    QProcess target;
    const QString window = StartLateTarget(target);
    QVERIFY2(!window.isEmpty(), "the late-paste target takes no keys");
    Activate(window);
    Key(QStringLiteral("F12"));
    QCOMPARE(EditorText(), QStringLiteral("[F12]")); // the target does see F12 when free

    Program probe(ProbePath);
    QCOMPARE(probe.NextLine(), QStringLiteral("ready"));
    probe.Send(QStringLiteral("grab %1").arg(F12));
    QCOMPARE(probe.NextLine(), QStringLiteral("grab ok"));
    Activate(window);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe.NextLine()), QStringLiteral("[F12]"));
    QCOMPARE(EditorText(), QStringLiteral("<b>[F12]</b>"));

    // Once the grab is given back, F12 reaches the target again.
    probe.Send(QStringLiteral("ungrab"));
    QCOMPARE(probe.NextLine(), QStringLiteral("ungrabbed"));
    Activate(window);
    // Drops any selection and goes behind the text, so the new mark is appended and replaces
    // nothing.
    Key(QStringLiteral("End"));
    Key(QStringLiteral("F12"));
    QCOMPARE(EditorText(), QStringLiteral("<b>[F12]</b>[F12]"));
    target.kill();
    target.waitForFinished();
}

void tst_E2EPlatform::tagHotKeysAreReported()
{
    Program probe(ProbePath);
    QCOMPARE(probe.NextLine(), QStringLiteral("ready"));
    const int ctrlAltB = 0x4000 | 0x8000 | 'B';
    const int f7 = 0x76;
    probe.Send(QStringLiteral("watch %1 %2").arg(ctrlAltB).arg(f7));
    QCOMPARE(probe.NextLine(), QStringLiteral("watching"));
    Activate(EditorWindow);
    Key(QStringLiteral("ctrl+alt+b"));
    QCOMPARE(probe.NextLine(), QStringLiteral("tag %1").arg(ctrlAltB));
    // Only plain F7 is watched, yet Shift+F7 is reported too, with the Shift bit added: 0x76 +
    // 0x2000 is "tag 8310", against "tag 118" for F7 alone.
    Key(QStringLiteral("shift+F7"));
    QCOMPARE(probe.NextLine(), QStringLiteral("tag %1").arg(f7 | 0x2000));
    Key(QStringLiteral("F7"));
    QCOMPARE(probe.NextLine(), QStringLiteral("tag %1").arg(f7));
}

void tst_E2EPlatform::noX11DisplayIsSaidClearly()
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY stays set; it is Qt's offscreen platform that leaves the probe without X11. It must
    // then end by itself with code 1, not crash or wait for commands.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(ProbePath);
    QVERIFY(probe.waitForFinished(10000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 1);
    QVERIFY(probe.readAllStandardError().contains("Quilltag needs an X11 display"));
}

void tst_E2EPlatform::eventsReachingTheServer_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("expected");

    // The expected events stand in order, "+" for a press and "-" for a release. A capture copies
    // with Ctrl+Insert and lets go of Ctrl first even if nothing is held.
    QTest::newRow("capture, nothing held") << "capture"
                                           << ""
                                           << "-ctrl +ctrl +insert -insert -ctrl";
    // The held modifiers are released first, then the same events follow as with nothing held.
    QTest::newRow("capture, all three held")
        << "capture"
        << "ctrl+shift+alt"
        << "-ctrl -shift -alt -ctrl +ctrl +insert -insert -ctrl";
    // The text "x" has no key event of its own: it goes through the clipboard, and Shift+Insert
    // pastes it.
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
    // The answer is a leading word and four keycodes; the check keeps the indexes below within the
    // list.
    QCOMPARE(codes.size(), 5);
    const QHash<QString, QString> names = {{codes[1], QStringLiteral("ctrl")},
                                           {codes[2], QStringLiteral("shift")},
                                           {codes[3], QStringLiteral("alt")},
                                           {codes[4], QStringLiteral("insert")}};
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("recorded"));
    // Pressed before the recorder starts, so these presses are not among the recorded events.
    if (!held.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), held});
    KeyRecorder recorder;
    probe.Send(command);
    // The probe answers once the command is done; stopping the recorder earlier could miss its
    // last keys.
    QVERIFY(!probe.NextLine().isEmpty());
    QCOMPARE(recorder.Stop(names).join(u' '), expected);
}

void tst_E2EPlatform::cleanupTestCase()
{
    Editor->kill();
    Editor->waitForFinished();
}

// Returns the probe only once its grab is confirmed, so a key pressed afterwards cannot come too
// early. QVERIFY needs a function returning void, so failure is a null pointer, which each caller
// checks.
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

// The caller owns the process, so the target lives on after this returns. An empty id means that
// it did not start, showed no window or took no keys.
QString tst_E2EPlatform::StartLateTarget(QProcess &Target)
{
    Target.start(LateTargetPath);
    if (!Target.waitForStarted())
        return QString();
    const QString window =
        WaitForWindow(QStringLiteral("late paste target"), QStringLiteral("--name"));
    // A visible window may not take keys yet, so a trial letter is typed until it arrives, at most
    // 20 times. BackSpace then removes it, and the test begins with an empty text.
    for (int attempt = 0; attempt < 20 && !window.isEmpty(); ++attempt) {
        Activate(window);
        Type(QStringLiteral("x"));
        if (EditorText() == QLatin1String("x")) {
            Key(QStringLiteral("BackSpace"));
            return window;
        }
    }
    return QString();
}

void tst_E2EPlatform::captureAndReplaceInMousepad()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("hello world"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("hello world"));
    // F12 went to the probe, not to the editor; the paste replaced the selection.
    QCOMPARE(EditorText(), QStringLiteral("<b>hello world</b>"));
}

// Both the copy and the paste of a round go through the clipboard, so the user's text has to be
// saved before the first and put back after the second.
void tst_E2EPlatform::clipboardTextComesBack()
{
    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard("the user's own text");
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("second"));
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
    // Makes sure that convert wrote a real PNG, so a later mismatch points to the clipboard and
    // not to the picture.
    QVERIFY(png.startsWith("\x89PNG"));

    const auto probe = StartProbe(F12);
    QVERIFY(probe);
    SetClipboard(png, QStringLiteral("image/png"));
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("picture"));
    Key(QStringLiteral("F12"));
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("picture"));
    // Compared byte for byte: a picture decoded and encoded anew could look the same and still
    // fail.
    QCOMPARE(ClipboardContent(QStringLiteral("image/png")), png);
}

// The X server gives a key combination to one client at a time. The first probe has to stay alive
// to the end, or its grab would be free for the second.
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
    ReplaceTextAndSelectAll(EditorWindow, QStringLiteral("held"));
    // As a user does: Ctrl and Alt go down, Q is tapped, Ctrl and Alt are let go late.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt")});
    // A separate run, so that Ctrl and Alt stay down through the whole round.
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("q")});
    QCOMPARE(RoundText(probe->NextLine()), QStringLiteral("held"));
    // The release played before the keys leaves no modifier down, though the user still holds
    // them, and nothing presses them again.
    probe->Send(QStringLiteral("modifiers"));
    // A bare "modifiers" means that none is down; names after it would fail the comparison.
    QCOMPARE(probe->NextLine(), QStringLiteral("modifiers"));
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
        // Each round has its own text, so an answer left over from the round before is noticed.
        // RoundText cuts only the first "round ", so "round round%207%20text" still gives "round 7
        // text".
        const QString text = QStringLiteral("round %1 text").arg(round);
        ReplaceTextAndSelectAll(EditorWindow, text);
        Key(QStringLiteral("F12"));
        QCOMPARE(RoundText(probe->NextLine()), text);
        QCOMPARE(EditorText(), QStringLiteral("<b>%1</b>").arg(text));
    }
    QCOMPARE(ClipboardContent(), QByteArray("kept all along"));
}

// The test itself needs no connection to the display: windows, keys and clipboard are handled
// through the Desktop helpers and other programs.
QTEST_GUILESS_MAIN(tst_E2EPlatform)
#include "tst_e2e_platform.moc"
