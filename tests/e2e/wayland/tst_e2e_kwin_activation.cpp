// SPDX-License-Identifier: GPL-3.0-or-later
// The main job on KDE Plasma's KWin, with the program's own KDE backend: the hot keys taken by
// KDE's global shortcuts service and pressed on the tests' own fake-input keyboard, the picker,
// the wrapped text in Wayland-native editors (GTK and Qt) and in an X11 one through Xwayland,
// and the user's clipboard given back; a KWin script tells where the focus is.
#include "WaylandTestDesktop.h"
#include "platform/kde/KGlobalAccelHotKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace {

const QString PickerAppId = QStringLiteral("com.velmora.Quilltag");
const QString UsersClipboard = QStringLiteral("the user's clipboard");
// The default library's emphasis hot key, which another program holds before Quilltag starts.
const QString HeldElsewhere = QStringLiteral("ctrl+alt+i");

// Gives an action of another program's the combination in KDE's global shortcuts service.
bool HoldShortCutForAnotherProgram(int QtKey)
{
    const QStringList action = {QStringLiteral("other-tool"), QStringLiteral("grab"),
                                QStringLiteral("Other tool"), QStringLiteral("Grab")};
    const auto call = [&](const QString &Method, const QVariantList &Arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
            QStringLiteral("org.kde.KGlobalAccel"), Method);
        message.setArguments(Arguments);
        return QDBusConnection::sessionBus().call(message);
    };
    call(QStringLiteral("doRegister"), {action});
    const QDBusMessage reply =
        call(QStringLiteral("setShortcut"), {action, QVariant::fromValue(QList<int>{QtKey}), 0x6u});
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qdbus_cast<QList<int>>(reply.arguments().constFirst()) == QList<int>{QtKey};
}

} // namespace

class tst_E2EKWinActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void hotKeyRefusedElsewhereIsReported();
    void dialogsTellWhoHoldsAKey();
    void activationHotKeyPicksAndInserts_data();
    void activationHotKeyPicksAndInserts();
    void tagHotKeyInsertsAtOnce_data();
    void tagHotKeyInsertsAtOnce();
    void heldModifiersDoNotReachThePlayedKeys();
    void escapeChangesNothing();
    void clipboardPictureComesBack();
    void fiftyActivationsInARow();
    void unnamedProgramFallsBackToXWayland();

private:
    // A new document in the editor holding Text, all of it selected, in front.
    bool Select(const QString &Text, const QString &Editor = QStringLiteral("mousepad"),
                WaylandTestDesktop::Display Shown = WaylandTestDesktop::Display::Wayland);
    // The picker in front, and a moment for it to settle, as a user's first key comes after the
    // window has shown.
    bool WaitForPicker()
    {
        if (!Desktop->WaitForFocus(PickerAppId, 5000))
            return false;
        QThread::msleep(150);
        return true;
    }
    bool WaitForEditor() { return Desktop->WaitForFocus(Desktop->EditorPid(), 5000); }
    // Closes a notice of the program's once it has the focus.
    bool CloseNotice();

    std::unique_ptr<WaylandTestDesktop> Desktop;
    QProcess App;
    QByteArray AppLog;
};

void tst_E2EKWinActivation::initTestCase()
{
    Desktop = std::make_unique<WaylandTestDesktop>();
    QVERIFY2(HoldShortCutForAnotherProgram((Qt::CTRL | Qt::ALT | Qt::Key_I).toCombined()),
             "the global shortcuts service did not give another program Ctrl+Alt+I");
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));
    connect(&App, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray said = App.readAllStandardError();
        AppLog += said;
        std::fputs(said.constData(), stderr);
    });
    App.setProcessChannelMode(QProcess::SeparateChannels);
    App.start(WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_APP)), {});
    QVERIFY2(App.waitForStarted(), qPrintable(App.errorString()));
    // This KWin has no Plasma panel and so no tray: the program says so in a window of its own.
    QVERIFY2(CloseNotice(), "no notice of the missing tray");
    QVERIFY2(WaitForEditor(), qPrintable(Desktop->LastError()));
    // The first showing brings the default library and its hot keys; one of them is held by
    // another program, which the program tells in a window once the picker has closed.
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY2(WaitForPicker(), qPrintable(Desktop->LastError()));
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY2(CloseNotice(), "no notice of the hot key held by another program");
    QVERIFY2(WaitForEditor(), qPrintable(Desktop->LastError()));
}

bool tst_E2EKWinActivation::CloseNotice()
{
    if (!Desktop->WaitForFocus(PickerAppId, 20000))
        return false;
    QThread::msleep(150);
    return Desktop->Key(QStringLiteral("Return"));
}

void tst_E2EKWinActivation::cleanupTestCase()
{
    if (App.state() == QProcess::Running) {
        App.terminate();
        App.waitForFinished(5000);
    }
    Desktop.reset();
}

void tst_E2EKWinActivation::init()
{
    QVERIFY2(Desktop->CompositorUp(), qPrintable(Desktop->LastError()));
    QVERIFY2(App.state() == QProcess::Running, "the program is not running");
}

void tst_E2EKWinActivation::cleanup()
{
    QVERIFY2(Desktop->EndTest(QTest::currentTestFailed(), PickerAppId),
             qPrintable(Desktop->LastError()));
}

bool tst_E2EKWinActivation::Select(const QString &Text, const QString &Editor,
                                   WaylandTestDesktop::Display Shown)
{
    return Desktop->StartEditor(Editor, Shown) && Desktop->Type(Text) &&
           Desktop->Key(QStringLiteral("ctrl+a"));
}

void tst_E2EKWinActivation::hotKeyRefusedElsewhereIsReported()
{
    // Told once the hot keys were first taken (initTestCase closed the notice); the key goes
    // to the other program's action, not to Quilltag.
    QVERIFY2(AppLog.contains("hot key 0xc049 could not be taken"), AppLog.constData());
    QVERIFY(Select(QStringLiteral("kept")));
    QVERIFY(Desktop->Key(HeldElsewhere));
    QTest::qWait(500);
    QCOMPARE(Desktop->FocusedWindow().Pid, Desktop->EditorPid());
    QCOMPARE(Desktop->EditorText(), QStringLiteral("kept"));
}

void tst_E2EKWinActivation::dialogsTellWhoHoldsAKey()
{
    // What the hot key fields show, from the service itself: the program's own key, another
    // program's, and a free one.
    const KGlobalAccelHotKeys service;
    QVERIFY(service.Ready());
    const QString own = service.Assignment(scCtrl | scAlt | 'B');
    QVERIFY2(own.contains(QLatin1String("Ctrl+Alt+B is Quilltag's")), qPrintable(own));
    const QString other = service.Assignment(scCtrl | scAlt | 'I');
    QVERIFY2(other.contains(QLatin1String("belongs to Other tool (Grab)")), qPrintable(other));
    const QString free = service.Assignment(scCtrl | scAlt | 'Q');
    QVERIFY2(free.contains(QLatin1String("Ctrl+Alt+Q is free")), qPrintable(free));
}

void tst_E2EKWinActivation::activationHotKeyPicksAndInserts_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("GTK editor") << "mousepad" << int(WaylandTestDesktop::Display::Wayland) << "0 0"
                                << "<strong>hello</strong>";
    QTest::newRow("Qt editor") << "featherpad" << int(WaylandTestDesktop::Display::Wayland) << "0 0"
                               << "<strong>hello</strong>";
    QTest::newRow("X11 editor through Xwayland")
        << "mousepad" << int(WaylandTestDesktop::Display::X11) << "0 0"
        << "<strong>hello</strong>";
    QTest::newRow("Shift on the tag key")
        << "mousepad" << int(WaylandTestDesktop::Display::Wayland) << "0 shift+0"
        << "<strong>\nhello\n</strong>\n";
}

void tst_E2EKWinActivation::activationHotKeyPicksAndInserts()
{
    QFETCH(QString, editor);
    QFETCH(int, shown);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY2(Select(QStringLiteral("hello"), editor, WaylandTestDesktop::Display(shown)),
             qPrintable(Desktop->LastError()));
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY2(WaitForPicker(), qPrintable(Desktop->LastError()));
    for (const QString &key : keys.split(u' '))
        QVERIFY(Desktop->Key(key));
    QVERIFY2(WaitForEditor(), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), result);
}

void tst_E2EKWinActivation::tagHotKeyInsertsAtOnce_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("hotKey");
    QTest::addColumn<QString>("result");
    QTest::newRow("GTK editor") << "mousepad"
                                << "ctrl+alt+b"
                                << "<strong>direct</strong>";
    QTest::newRow("Qt editor") << "featherpad"
                               << "ctrl+alt+b"
                               << "<strong>direct</strong>";
    // LF alone, as a Linux editor keeps its lines.
    QTest::newRow("with Shift") << "mousepad"
                                << "ctrl+alt+shift+b"
                                << "<strong>\ndirect\n</strong>\n";
}

void tst_E2EKWinActivation::tagHotKeyInsertsAtOnce()
{
    QFETCH(QString, editor);
    QFETCH(QString, hotKey);
    QFETCH(QString, result);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY2(Select(QStringLiteral("direct"), editor), qPrintable(Desktop->LastError()));
    QVERIFY(Desktop->Key(hotKey));
    // No picker: the text is wrapped in place.
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->FocusedWindow().Pid, Desktop->EditorPid());
    QCOMPARE(Desktop->EditorText(), result);
}

void tst_E2EKWinActivation::heldModifiersDoNotReachThePlayedKeys()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("held")));
    // The user keeps Ctrl and Alt down a moment after the hot key, as hands do: the played
    // keys mix with them, and Ctrl+Insert must not become Ctrl+Alt+Insert. KWin 5 lets the
    // program let go of them; KWin 6 does not, and the keys wait for the user. The moment is
    // counted from the activation's start, seen as the program taking the clipboard, so that
    // the hand still holds the keys when they are played, however slow the machine.
    QVERIFY(Desktop->Down(QStringLiteral("ctrl")));
    QVERIFY(Desktop->Down(QStringLiteral("alt")));
    QVERIFY(Desktop->Key(QStringLiteral("b")));
    QVERIFY2(Desktop->WaitForClipboardTaken(), qPrintable(Desktop->LastError()));
    QTest::qWait(250);
    QVERIFY(Desktop->Up(QStringLiteral("alt")));
    QVERIFY(Desktop->Up(QStringLiteral("ctrl")));
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>held</strong>"));
}

void tst_E2EKWinActivation::escapeChangesNothing()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("untouched")));
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY(WaitForPicker());
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY2(WaitForEditor(), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("untouched"));
}

void tst_E2EKWinActivation::clipboardPictureComesBack()
{
    // Not only text: a picture on the clipboard is given back byte for byte.
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 4096; ++i)
        picture.append(char(i * 7));
    const QString png = QStringLiteral("image/png");
    QVERIFY(Desktop->SetClipboard(picture, png));
    QTRY_COMPARE_WITH_TIMEOUT(Desktop->ClipboardContent(png), picture, 5000);

    QVERIFY(Select(QStringLiteral("pictured")));
    QVERIFY(Desktop->Key(QStringLiteral("ctrl+alt+b")));
    Desktop->ClipboardGivenBack();
    QCOMPARE(Desktop->ClipboardContent(png), picture);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>pictured</strong>"));
}

void tst_E2EKWinActivation::fiftyActivationsInARow()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Desktop->StartEditor());
    QStringList expected;
    for (int round = 0; round < 50; ++round) {
        const QString word = QStringLiteral("round%1").arg(round);
        const QString where = QStringLiteral("round %1").arg(round);
        // Each round wraps the last line of the document, typed anew; the picker and the tag
        // hot key take turns.
        if (round > 0)
            QVERIFY(Desktop->Key(QStringLiteral("Return")));
        QVERIFY(Desktop->Type(word));
        QVERIFY(Desktop->Key(QStringLiteral("shift+Home")));
        if (round % 2 == 0) {
            QVERIFY(Desktop->Key(QStringLiteral("F12")));
            QVERIFY2(WaitForPicker(), qPrintable(where));
            QVERIFY(Desktop->Key(QStringLiteral("0")));
            QVERIFY(Desktop->Key(QStringLiteral("0")));
            QVERIFY2(WaitForEditor(), qPrintable(where));
        } else {
            // The clipboard holds what the last round gave back: the next look must come
            // after this activation has taken it.
            QVERIFY(Desktop->Key(QStringLiteral("ctrl+alt+b")));
        }
        const QString given = Desktop->ClipboardGivenBack(round % 2 == 0);
        QVERIFY2(given == UsersClipboard, qPrintable(where + QStringLiteral(": ") + given));
        expected << QStringLiteral("<strong>%1</strong>").arg(word);
    }
    // Line by line, so that a failure names the round.
    QCOMPARE(Desktop->EditorText().split(u'\n'), expected);
}

void tst_E2EKWinActivation::unnamedProgramFallsBackToXWayland()
{
    // The same program from a path that no desktop file names: KWin lends it no keyboard, so
    // it says what is missing and how to mend it, and works through XWayland.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString copy = elsewhere.filePath(QStringLiteral("quilltag"));
    QVERIFY(QFile::copy(WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_APP)), copy));
    QProcess stray;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A store of its own, so the running program's lock does not stop it.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       elsewhere.filePath(QStringLiteral("config")));
    stray.setProcessEnvironment(environment);
    stray.start(copy, {});
    QVERIFY(stray.waitForStarted());
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // The log names the reason first; the notice that follows says where the program runs.
    while (!said.contains("Quilltag runs through XWayland") && waited.elapsed() < 15000) {
        stray.waitForReadyRead(200);
        said += stray.readAllStandardError();
    }
    QVERIFY2(said.contains("Quilltag runs through XWayland"), said.constData());
    QVERIFY2(said.contains(QByteArray("none names ") + copy.toUtf8()), said.constData());
    QVERIFY2(said.contains("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input"), said.constData());
    // It runs on, and its notice is an X11 window that Enter closes.
    QTRY_VERIFY_WITH_TIMEOUT(Desktop->FocusedWindow().Pid == stray.processId(), 10000);
    QVERIFY(stray.state() == QProcess::Running);
    QVERIFY(Desktop->Key(QStringLiteral("Return")));
    stray.terminate();
    QVERIFY(stray.waitForFinished(5000));
}

QTEST_GUILESS_MAIN(tst_E2EKWinActivation)
#include "tst_e2e_kwin_activation.moc"
