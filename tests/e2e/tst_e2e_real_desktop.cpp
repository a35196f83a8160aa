// SPDX-License-Identifier: GPL-3.0-or-later
// What a real desktop brings that a tidy one does not: hot keys held down until the server
// repeats them, modifiers held with the right hand, a keyboard layout changed while the program
// runs, windows that never take the focus, the desktop's own background window, the program's
// own message boxes, group and tag hot keys switched off, terminals with keys of their own, and
// the cursor and a second press in editors of both toolkits.
#include "Desktop.h"
#include "QuilltagSession.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

using namespace Desktop;

namespace {

// Whether the picker (or a box of the program) is on the screen now, without waiting for it.
bool QuilltagWindowShown()
{
    return !Run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^Quilltag$")})
                .trimmed()
                .isEmpty();
}

// Presses the keys down, holds them Milliseconds (the server repeats the last one), lets go.
void Hold(const QString &Keys, int Milliseconds)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), Keys});
    QThread::msleep(Milliseconds);
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), Keys});
}

// The text of the editor in front, copied to the clipboard.
QString TextThroughClipboard()
{
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+c"));
    QThread::msleep(200);
    return QString::fromUtf8(ClipboardContent());
}

// A window of the test_window helper; ends it when it goes.
class TestWindow
{
public:
    explicit TestWindow(const QString &Kind)
        : Window(QStringLiteral(QUILLTAG_TEST_WINDOW), {Kind}), Id(Window.NextLine())
    {
        QThread::msleep(500);
    }

    Program Window;
    QString Id;
};

} // namespace

class tst_E2ERealDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void heldHotKeyIsOneActivation_data();
    void heldHotKeyIsOneActivation();
    void modifiersOfEitherHand_data();
    void modifiersOfEitherHand();
    void switchedOffHotKeysReachOtherPrograms();
    void newKeyboardLayoutKeepsTheHotKeys();
    void targetThatRefusesTheFocusGetsNoKeys();
    void desktopWindowIsNeverTheTarget();
    void ownMessageBoxIsNeverTheTarget();
    void terminalsGetTheirOwnKeys_data();
    void terminalsGetTheirOwnKeys();
    void cursorAndSecondPressInEditors_data();
    void cursorAndSecondPressInEditors();

private:
    // The window of a FeatherPad (a Qt editor) on a file of its own, started once.
    QString QtEditorWindow();
    std::unique_ptr<QProcess> QtEditor;

    QuilltagSession Session;
};

void tst_E2ERealDesktop::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh, with mousepad");
}

void tst_E2ERealDesktop::init()
{
    QVERIFY(Session.BeginTest());
    QVERIFY(Session.UseTestLibrary(true));
}

void tst_E2ERealDesktop::cleanup()
{
    Session.EndTest();
}

void tst_E2ERealDesktop::cleanupTestCase()
{
    if (QtEditor) {
        QtEditor->kill();
        QtEditor->waitForFinished();
    }
    Session.EndSuite();
}

void tst_E2ERealDesktop::heldHotKeyIsOneActivation_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("opensPicker");
    QTest::addColumn<QString>("result");
    QTest::newRow("activation hot key") << "F12" << true << "held";
    QTest::newRow("group hot key") << "ctrl+alt+l" << true << "held";
    QTest::newRow("tag hot key") << "ctrl+alt+b" << false << "<b>held</b>";
}

void tst_E2ERealDesktop::heldHotKeyIsOneActivation()
{
    QFETCH(QString, keys);
    QFETCH(bool, opensPicker);
    QFETCH(QString, result);
    SetClipboard("mine");
    Session.SelectText(QStringLiteral("held"));
    // Held for more than a second, the key comes again and again from the server.
    Hold(keys, 1200);
    if (opensPicker) {
        QVERIFY(!Session.WaitForPicker().isEmpty());
        Key(QStringLiteral("Escape"));
    }
    QThread::msleep(2000);
    QVERIFY2(!QuilltagWindowShown(), "a second activation followed");
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("mine"), 5000);
    Activate(Session.EditorWindow);
    QCOMPARE(EditorText(), result);
}

void tst_E2ERealDesktop::modifiersOfEitherHand_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("result");
    // Shift held on the tag hot key asks for line breaks, pasted as a Linux editor keeps them.
    QTest::newRow("left hand") << "Control_L+Alt_L"
                               << "<b>x</b>";
    QTest::newRow("right hand") << "Control_R+Alt_R"
                                << "<b>x</b>";
    QTest::newRow("left hand and Shift") << "Control_L+Alt_L+Shift_L"
                                         << "<b>\nx\n</b>\n";
    QTest::newRow("right hand and Shift") << "Control_R+Alt_R+Shift_R"
                                          << "<b>\nx\n</b>\n";
}

void tst_E2ERealDesktop::modifiersOfEitherHand()
{
    QFETCH(QString, held);
    QFETCH(QString, result);
    Session.SelectText(QStringLiteral("x"));
    // The modifiers stay down while the program copies and pastes, as a slow hand's do.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), held});
    Key(QStringLiteral("b"));
    QThread::msleep(1500);
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), held});
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), result, 5000);
}

void tst_E2ERealDesktop::switchedOffHotKeysReachOtherPrograms()
{
    QVERIFY(Session.UseTestLibrary(false));
    QProcess target;
    target.start(QStringLiteral(QUILLTAG_LATE_TARGET));
    QVERIFY(target.waitForStarted());
    const QString window =
        WaitForWindow(QStringLiteral("late paste target"), QStringLiteral("--name"));
    QVERIFY(!window.isEmpty());
    Activate(window);
    // Ctrl+Alt+B is a tag's hot key, but with the hot keys off the program must not take it.
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("[Ctrl+Alt+B]"), 3000);
    target.kill();
    target.waitForFinished();
}

void tst_E2ERealDesktop::newKeyboardLayoutKeepsTheHotKeys()
{
    // On a German keyboard Z sits where Y is on an American one: the tag hot key Ctrl+Alt+Z
    // has to move with it.
    struct LayoutBack
    {
        ~LayoutBack() { Run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}); }
    } layoutBack;
    Run(QStringLiteral("setxkbmap"), {QStringLiteral("de")});
    QThread::msleep(1000);
    Session.SelectText(QStringLiteral("layout"));
    Key(QStringLiteral("ctrl+alt+z"));
    // Reading the editor plays Ctrl+A: the program's own keys must be over by then.
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>layout</em>"), 5000);
    // And back, the activation hot key too.
    Run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    QThread::msleep(1000);
    Session.SelectText(QStringLiteral("back"));
    Key(QStringLiteral("ctrl+alt+z"));
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>back</em>"), 5000);
}

void tst_E2ERealDesktop::targetThatRefusesTheFocusGetsNoKeys()
{
    SetClipboard("mine");
    Session.SelectText(QStringLiteral("keep"));
    // A window that never takes the focus lies on top; the editor keeps the focus.
    TestWindow stubborn(QStringLiteral("no-focus"));
    QVERIFY(!stubborn.Id.isEmpty());
    Activate(Session.EditorWindow);
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), stubborn.Id});
    QThread::msleep(300);
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 1);
    // The program says so in a box of its own, and plays no key into the editor.
    QString box;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(box = WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"))).isEmpty(),
        5000);
    Activate(box);
    Key(QStringLiteral("Return"));
    QThread::msleep(500);
    QVERIFY2(!QuilltagWindowShown(), "a picker opened on a window without the focus");
    QCOMPARE(ClipboardContent(), QByteArray("mine"));
    Activate(Session.EditorWindow);
    QCOMPARE(EditorText(), QStringLiteral("keep"));
}

void tst_E2ERealDesktop::desktopWindowIsNeverTheTarget()
{
    // Only the desktop's background is on the screen: a tray click has no window to work in.
    TestWindow background(QStringLiteral("desktop"));
    QVERIFY(!background.Id.isEmpty());
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), Session.EditorWindow});
    QThread::msleep(500);
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 1);
    QThread::msleep(1500);
    const bool shown = QuilltagWindowShown();
    if (shown)
        Key(QStringLiteral("Escape"));
    Activate(Session.EditorWindow);
    QVERIFY2(!shown, "the desktop's background was taken as the target");
}

void tst_E2ERealDesktop::ownMessageBoxIsNeverTheTarget()
{
    // The about box of the program lies on top of the editor when the user clicks the icon.
    Session.SelectText(QStringLiteral("below the box"));
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("a"));
    const QString about = WaitForWindow(QStringLiteral("About Quilltag"), QStringLiteral("--name"));
    QVERIFY(!about.isEmpty());
    ClickAt(TrayIconCenter(), 1);
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QThread::msleep(1500);
    Activate(about);
    Key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(ActiveWindow() != about, 3000);
    Activate(Session.EditorWindow);
    QCOMPARE(EditorText(), QStringLiteral("<b>below the box</b>"));
}

void tst_E2ERealDesktop::terminalsGetTheirOwnKeys_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<bool>("primaryBorrowed");
    // No key copies in xterm (Ctrl+Insert types an escape sequence there); it owns the primary
    // selection, and Shift+Insert pastes that.
    QTest::newRow("xterm") << "xterm" << QStringList{QStringLiteral("-e")} << "xterm" << true;
    // Shift+Insert pastes the primary selection here too: Ctrl+Shift+C and V use the clipboard.
    QTest::newRow("xfce4-terminal")
        << "xfce4-terminal"
        << QStringList{QStringLiteral("--disable-server"), QStringLiteral("--hide-menubar"),
                       QStringLiteral("--hide-toolbar"), QStringLiteral("--hide-scrollbar"),
                       QStringLiteral("-x")}
        << "xfce4-terminal" << false;
}

void tst_E2ERealDesktop::terminalsGetTheirOwnKeys()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QFETCH(QString, windowClass);
    QFETCH(bool, primaryBorrowed);
    // The terminal shows a word in its first line, then writes the line typed next to a file.
    const QString typed = Session.Folder.filePath(program + QStringLiteral(".typed"));
    QProcess terminal;
    terminal.start(
        program, options + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                       QStringLiteral("echo wrapme; head -n 1 > '%1'").arg(typed)});
    QVERIFY(terminal.waitForStarted());
    const auto end = qScopeGuard([&terminal] {
        terminal.kill();
        terminal.waitForFinished();
    });
    QString window;
    // A first start builds the terminal's caches.
    for (int wait = 0; wait < 6 && window.isEmpty(); ++wait)
        window = WaitForWindow(windowClass);
    QVERIFY2(!window.isEmpty(), "the terminal did not show");
    Activate(window);
    QThread::msleep(500);
    SetClipboard("kept");
    // A double click on the word selects it, as a user selects in a terminal.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("14"),
         QStringLiteral("9"), QStringLiteral("click"), QStringLiteral("--repeat"),
         QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
         QStringLiteral("1")});
    QTRY_COMPARE_WITH_TIMEOUT(PrimarySelection(), QByteArray("wrapme"), 3000);
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), window, 3000);
    QThread::msleep(1000);
    Key(QStringLiteral("Return"));
    QFile file(typed);
    QTRY_VERIFY_WITH_TIMEOUT(file.exists() && file.size() > 0, 5000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<b>wrapme</b>\n"));
    // The clipboard as it was, and the primary selection where it was borrowed.
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept"), 3000);
    if (primaryBorrowed)
        QTRY_COMPARE_WITH_TIMEOUT(PrimarySelection(), QByteArray("wrapme"), 3000);
}

QString tst_E2ERealDesktop::QtEditorWindow()
{
    if (!QtEditor) {
        const QString file = Session.Folder.filePath(QStringLiteral("featherpad.txt"));
        QFile(file).open(QIODevice::WriteOnly);
        QtEditor = std::make_unique<QProcess>();
        QtEditor->start(QStringLiteral("featherpad"), {QStringLiteral("--standalone"), file});
    }
    QString window;
    // A first start builds the editor's caches.
    for (int wait = 0; wait < 6 && window.isEmpty(); ++wait)
        window = WaitForWindow(QStringLiteral("FeatherPad"));
    return window;
}

void tst_E2ERealDesktop::cursorAndSecondPressInEditors_data()
{
    QTest::addColumn<QString>("editor");
    // The editor's text, all selected; nothing selected when it is empty.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    // The editor's text once an X has been typed after the insertion.
    QTest::addColumn<QString>("result");

    const QStringList picker{u"F12"_s, u"0"_s, u"0"_s};
    const QStringList pickerShift{u"F12"_s, u"0"_s, u"shift+0"_s};
    for (const QString &editor : {u"mousepad"_s, u"featherpad"_s}) {
        const QByteArray name = editor.toUtf8() + ": ";
        QTest::newRow(name + "nothing selected, the cursor goes inside")
            << editor << "" << picker << "<b>X</b>";
        QTest::newRow(name + "nothing selected, Shift: inside, on its own line")
            << editor << "" << pickerShift << "<b>\nX\n</b>\n";
        QTest::newRow(name + "nothing selected, a tag hot key")
            << editor << "" << QStringList{u"ctrl+alt+b"_s} << "<b>X</b>";
        QTest::newRow(name + "wrapped: a second press takes the tag off")
            << editor << "<b>w</b>" << picker << "wX";
        QTest::newRow(name + "another tag wraps")
            << editor << "<b>w</b>" << QStringList{u"F12"_s, u"0"_s, u"1"_s} << "<b>w</b>ENDX";
        QTest::newRow(name + "Shift now but not then wraps")
            << editor << "<b>w</b>" << pickerShift << "<b>\n<b>w</b>\n</b>\nX";
    }
}

void tst_E2ERealDesktop::cursorAndSecondPressInEditors()
{
    QFETCH(QString, editor);
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QFETCH(QString, result);
    const QString window = editor == u"mousepad" ? Session.EditorWindow : QtEditorWindow();
    QVERIFY2(!window.isEmpty(), "the editor did not show");
    ReplaceTextAndSelectAll(window, text);
    SetClipboard("kept");
    for (const QString &key : keys) {
        Key(key);
        if (key == u"F12")
            QVERIFY(!Session.WaitForPicker().isEmpty());
    }
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), window, 3000);
    // The clipboard comes back once the paste and the cursor keys are done.
    QThread::msleep(1000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept"), 5000);
    Type(QStringLiteral("X"));
    if (editor == u"mousepad") {
        QTRY_COMPARE_WITH_TIMEOUT(EditorText(), result, 5000);
    } else {
        // Selecting with the keys leaves FeatherPad's primary selection empty: the clipboard
        // is read instead, once the clipboard given back has been checked.
        QTRY_COMPARE_WITH_TIMEOUT(TextThroughClipboard(), result, 5000);
    }
}

QTEST_GUILESS_MAIN(tst_E2ERealDesktop)
#include "tst_e2e_real_desktop.moc"
