// SPDX-License-Identifier: GPL-3.0-or-later
// The KWin test desktop itself, before any test of the program leans on it: Xwayland, keys by
// fake input that arrive as typed in Wayland-native GTK and Qt editors and in an X11 one, a
// paste from the clipboard that wl-copy serves, the focus as a KWin script tells it, and a
// kglobalaccel shortcut that the hands press.
#include "WaylandTestDesktop.h"

#include "core/ShortCut.h"
#include "platform/kde/QtKeyOfShortCut.h"
#include "platform/wayland/SeatKeymap.h"
#include "platform/wayland/WaylandConnection.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString GlobalAccel = QStringLiteral("org.kde.kglobalaccel");

// A call to kglobalaccel; the reply, or an error message.
QDBusMessage CallGlobalAccel(const QString &Method, const QVariantList &Arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(GlobalAccel, QStringLiteral("/kglobalaccel"),
                                       QStringLiteral("org.kde.KGlobalAccel"), Method);
    call.setArguments(Arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

} // namespace

class tst_E2EKWinDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void xwaylandShowsTheOutput();
    void editorsTakeTheFocusAndTheKeys_data();
    void editorsTakeTheFocusAndTheKeys();
    void seatKeymapTellsWhatShiftTypes_data();
    void seatKeymapTellsWhatShiftTypes();
    void globalShortcutFiresFromTheHands_data();
    void globalShortcutFiresFromTheHands();

    // kglobalaccel's signal for a pressed shortcut of the test's component.
    void OnShortcut(const QString &Component, const QString &Action, qlonglong Timestamp);

private:
    std::unique_ptr<WaylandTestDesktop> Desktop;
    QStringList Pressed;
};

void tst_E2EKWinDesktop::initTestCase()
{
    QCOMPARE(WaylandTestDesktop::Running(), WaylandTestDesktop::Compositor::KWin);
    Desktop = std::make_unique<WaylandTestDesktop>();
}

void tst_E2EKWinDesktop::cleanupTestCase()
{
    Desktop.reset();
}

void tst_E2EKWinDesktop::init()
{
    QVERIFY2(Desktop->CompositorUp(), qPrintable(Desktop->LastError()));
}

void tst_E2EKWinDesktop::cleanup()
{
    const bool up = Desktop->CompositorUp();
    if (QTest::currentTestFailed() || !up)
        Desktop->PrintCompositorLog();
    // A broken compositor fails the test that broke it, not the ones after it.
    QVERIFY2(up, qPrintable(Desktop->LastError()));
}

void tst_E2EKWinDesktop::OnShortcut(const QString &Component, const QString &Action, qlonglong)
{
    Pressed << Component + u'/' + Action;
}

void tst_E2EKWinDesktop::xwaylandShowsTheOutput()
{
    // Xwayland is rootless: its root window spans KWin's output.
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    QVERIFY(xwininfo.waitForFinished());
    const QString root = QString::fromUtf8(xwininfo.readAllStandardOutput());
    QVERIFY2(root.contains(QLatin1String("Width: 1280")) &&
                 root.contains(QLatin1String("Height: 800")),
             qPrintable(root));
}

void tst_E2EKWinDesktop::editorsTakeTheFocusAndTheKeys_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<WaylandTestDesktop::Display>("shown");
    QTest::addColumn<QString>("appId");
    QTest::newRow("mousepad, GTK on Wayland")
        << QStringLiteral("mousepad") << WaylandTestDesktop::Display::Wayland
        << QStringLiteral("mousepad");
    QTest::newRow("FeatherPad, Qt 5 on Wayland")
        << QStringLiteral("featherpad") << WaylandTestDesktop::Display::Wayland
        << QStringLiteral("featherpad");
    QTest::newRow("mousepad, GTK on Xwayland")
        << QStringLiteral("mousepad") << WaylandTestDesktop::Display::X11
        << QStringLiteral("mousepad");
}

void tst_E2EKWinDesktop::editorsTakeTheFocusAndTheKeys()
{
    QFETCH(QString, program);
    QFETCH(WaylandTestDesktop::Display, shown);
    QFETCH(QString, appId);
    QVERIFY2(Desktop->StartEditor(program, shown), qPrintable(Desktop->LastError()));
    const WaylandTestDesktop::Window focused = Desktop->FocusedWindow();
    QCOMPARE(focused.Pid, Desktop->EditorPid());
    // KWin 6 keeps the case of an X11 window's class ("Mousepad"); KWin 5 lowers it.
    QVERIFY2(focused.AppId.compare(appId, Qt::CaseInsensitive) == 0, qPrintable(focused.AppId));
    QVERIFY2(!focused.Title.startsWith(u'*'), qPrintable(focused.Title));

    // A fresh document is not modified; the title's mark then tells that the paste has landed,
    // before EditorText takes the clipboard from under it.
    const QString pasted = QStringLiteral("Pasted with Shift+Insert: <i>wl-copy</i> ");
    QVERIFY2(Desktop->SetClipboard(pasted), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Key(QStringLiteral("shift+Insert")), qPrintable(Desktop->LastError()));
    QTRY_VERIFY_WITH_TIMEOUT(Desktop->FocusedWindow().Title.startsWith(u'*'), 5000);
    // Capitals and the punctuation of both levels, tags among them.
    const QString typed =
        QStringLiteral("Quilltag wraps <b>Bold</b> & \"Quoted\" text: {1+2=3}; 50% off? ~_|\\/");
    QVERIFY2(Desktop->Type(typed), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->EditorText(), pasted + typed);
}

void tst_E2EKWinDesktop::seatKeymapTellsWhatShiftTypes_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<quint32>("keySym");
    // The seat's keymap is the US layout KWin starts with.
    QTest::newRow("digit") << int('1') << quint32('!');
    QTest::newRow("comma") << 0xBC << quint32('<');
    QTest::newRow("letter") << int('B') << quint32('B');
}

void tst_E2EKWinDesktop::seatKeymapTellsWhatShiftTypes()
{
    QFETCH(int, virtualKey);
    QFETCH(quint32, keySym);
    QString error;
    const std::unique_ptr<WaylandConnection> connection = WaylandConnection::Connect(error);
    QVERIFY2(connection, qPrintable(error));
    const SeatKeymap keymap(*connection, {});
    QCOMPARE(keymap.ShiftedKeySym(quint16(virtualKey)), keySym);
}

void tst_E2EKWinDesktop::globalShortcutFiresFromTheHands_data()
{
    QTest::addColumn<int>("shortcut");
    QTest::addColumn<QString>("keys");
    QTest::newRow("letter") << QtKeyOfShortCut(TShortCut(scCtrl | scAlt | 'B')) << "ctrl+alt+b";
    QTest::newRow("letter with Shift")
        << QtKeyOfShortCut(TShortCut(scShift | scCtrl | scAlt | 'B'), 'B') << "ctrl+alt+shift+b";
    // KWin names these by what Shift makes them type, without Shift (Ctrl+Alt+! on the test
    // desktop's US layout); Ctrl+Alt+Shift+1 would never fire.
    QTest::newRow("digit with Shift")
        << QtKeyOfShortCut(TShortCut(scShift | scCtrl | scAlt | '1'), '!') << "ctrl+alt+shift+1";
    QTest::newRow("comma with Shift")
        << QtKeyOfShortCut(TShortCut(scShift | scCtrl | scAlt | 0xBC), '<')
        << "ctrl+alt+shift+comma";
}

void tst_E2EKWinDesktop::globalShortcutFiresFromTheHands()
{
    QFETCH(int, shortcut);
    QFETCH(QString, keys);
    Pressed.clear();
    // kglobalaccel lives in KWin: a shortcut set on the bus fires when the hands press it, and
    // the key does not reach the window in front.
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Type(QStringLiteral("x")), qPrintable(Desktop->LastError()));
    const QStringList action = {QStringLiteral("quilltag-tests"),
                                QStringLiteral("press-me-") + QString::number(shortcut),
                                QStringLiteral("Quilltag tests"), QStringLiteral("Press me")};
    QDBusMessage reply = CallGlobalAccel(QStringLiteral("doRegister"), {action});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    // 2 is SetPresent: the key is taken now, not only remembered as the default.
    reply = CallGlobalAccel(QStringLiteral("setShortcut"),
                            {action, QVariant::fromValue(QList<int>{shortcut}), uint(2)});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(qdbus_cast<QList<int>>(reply.arguments().value(0)), QList<int>{shortcut});
    reply = CallGlobalAccel(QStringLiteral("getComponent"), {action.first()});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    const QString component = qdbus_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
    // One connection for every row: the component stays.
    static bool connected = false;
    connected =
        connected || QDBusConnection::sessionBus().connect(
                         GlobalAccel, component, QStringLiteral("org.kde.kglobalaccel.Component"),
                         QStringLiteral("globalShortcutPressed"), this,
                         SLOT(OnShortcut(QString, QString, qlonglong)));
    QVERIFY(connected);

    const bool pressed = Desktop->Key(keys);
    QTRY_COMPARE_WITH_TIMEOUT(Pressed,
                              QStringList{QStringLiteral("quilltag-tests/") + action.at(1)}, 5000);
    reply = CallGlobalAccel(QStringLiteral("unRegister"), {action});
    QVERIFY2(pressed, qPrintable(Desktop->LastError()));
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(Desktop->EditorText(), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(tst_E2EKWinDesktop)
#include "tst_e2e_kwin_desktop.moc"
