// SPDX-License-Identifier: GPL-3.0-or-later
// What a real desktop brings that a tidy one does not: hot keys held down until the server
// repeats them, modifiers held with the right hand, a keyboard layout changed while the program
// runs, windows that never take the focus, the desktop's own background window, the program's
// own message boxes, and group and tag hot keys switched off.
#include "Desktop.h"
#include "QuilltagSession.h"

#include <QTest>
#include <QThread>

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

private:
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
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>layout</em>"), 5000);
    // And back, the activation hot key too.
    Run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    QThread::msleep(1000);
    Session.SelectText(QStringLiteral("back"));
    Key(QStringLiteral("ctrl+alt+z"));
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

QTEST_GUILESS_MAIN(tst_E2ERealDesktop)
#include "tst_e2e_real_desktop.moc"
