// SPDX-License-Identifier: GPL-3.0-or-later
// The tray program's life on a real desktop: its tray icon and menu, one instance, a run that
// ends and starts again keeping library, options and placement, and a broken or missing store.
#include "Desktop.h"
#include "QuilltagSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QThread>

using namespace Desktop;

class tst_E2ELife : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void secondInstanceIsRefused();
    void optionsThatPrintEndAtOnce_data();
    void optionsThatPrintEndAtOnce();
    void trayIconIsShown();
    void trayMenuAboutAndProperties();
    void trayMenuExitStoresTheRun();
    void exitWhileThePickerIsOpen();
    void optionsAndPlacementSurviveARestart();
    void windowValuesKeptOverAShowing();
    void pickerWholeOnTheScreenAtDoubleScale_data();
    void pickerWholeOnTheScreenAtDoubleScale();
    void brokenStoreIsSetAsideAndReported();
    void firstRunWithoutTheDefaultFile();
    void sigtermStoresTheRunAndARestartKeepsIt();
    void waylandWithoutItsProtocolsFallsBackToX11();

private:
    QuilltagSession Session;
};

void tst_E2ELife::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh, with mousepad");
}

void tst_E2ELife::init()
{
    QVERIFY(Session.BeginTest());
}

void tst_E2ELife::cleanup()
{
    Session.EndTest();
}

void tst_E2ELife::cleanupTestCase()
{
    Session.EndSuite();
}

void tst_E2ELife::secondInstanceIsRefused()
{
    QProcess second;
    second.start(QStringLiteral(QUILLTAG_APP));
    QVERIFY(second.waitForStarted());
    QVERIFY(!WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
    Key(QStringLiteral("Return"));
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("already running"));
    QCOMPARE(Session.App().state(), QProcess::Running);
}

void tst_E2ELife::optionsThatPrintEndAtOnce_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<bool>("onStandardError");

    QTest::newRow("--version") << "--version" << 0 << QByteArray("quilltag " QUILLTAG_VERSION "\n")
                               << false;
    QTest::newRow("--version names the licence")
        << "--version" << 0 << QByteArray("License GPL-3.0-or-later") << false;
    QTest::newRow("--help") << "--help" << 0 << QByteArray("Usage: quilltag") << false;
    QTest::newRow("an unknown option")
        << "--bogus" << 2 << QByteArray("unknown option \"--bogus\"") << true;
}

void tst_E2ELife::optionsThatPrintEndAtOnce()
{
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, printed);
    QFETCH(bool, onStandardError);
    // With Quilltag running: no "already running" box, no second program in the tray.
    QProcess second;
    second.start(QStringLiteral(QUILLTAG_APP), {option});
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), exitCode);
    const QByteArray out = second.readAllStandardOutput();
    const QByteArray err = second.readAllStandardError();
    QVERIFY2((onStandardError ? err : out).contains(printed), (out + err).constData());
    QVERIFY(!err.contains("already running"));
    QCOMPARE(Session.App().state(), QProcess::Running);
}

void tst_E2ELife::trayIconIsShown()
{
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
}

void tst_E2ELife::trayMenuAboutAndProperties()
{
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("a"));
    QVERIFY(!WaitForWindow(QStringLiteral("About Quilltag"), QStringLiteral("--name")).isEmpty());
    Key(QStringLiteral("Return"));
    QThread::msleep(300);

    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("p"));
    QVERIFY(!WaitForWindow(QStringLiteral("Quilltag - Properties"), QStringLiteral("--name"))
                 .isEmpty());
    Key(QStringLiteral("Escape"));
    QThread::msleep(300);
    // The activation hot key is taken again after the dialog.
    Session.SelectText(QStringLiteral("after properties"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2ELife::trayMenuExitStoresTheRun()
{
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    QFile::remove(StoreFile());
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("e"));
    QVERIFY(Session.App().waitForFinished(10000));
    QCOMPARE(Session.App().exitCode(), 0);
    QSettings store(StoreFile(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
}

void tst_E2ELife::exitWhileThePickerIsOpen()
{
    Session.SelectText(QStringLiteral("still here"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("e"));
    // The picker closes as Cancel would: nothing inserted, the editor in front again.
    QVERIFY(Session.App().waitForFinished(10000));
    QCOMPARE(Session.App().exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 3000);
    QCOMPARE(EditorText(), QStringLiteral("still here"));
    QSettings store(StoreFile(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
}

void tst_E2ELife::optionsAndPlacementSurviveARestart()
{
    // The hint pane off through the options dialog, and the picker made wider.
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("p"));
    QVERIFY(!WaitForWindow(QStringLiteral("Quilltag - Properties"), QStringLiteral("--name"))
                 .isEmpty());
    QThread::msleep(300);
    Key(QStringLiteral("alt+t"));
    QThread::msleep(200);
    Key(QStringLiteral("Return"));
    Session.SelectText(QStringLiteral("placed"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), picker, QStringLiteral("520"), QStringLiteral("360")});
    QThread::msleep(300);
    Key(QStringLiteral("Escape"));
    Session.StopApp();
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Options/Show Hint")).toString(), QStringLiteral("0"));
        QCOMPARE(store.value(QStringLiteral("Window/Width")).toString(), QStringLiteral("520"));
    }
    // Started again, the picker opens at that width and the stored values are kept.
    QVERIFY(Session.StartApp());
    Session.SelectText(QStringLiteral("placed"));
    Key(QStringLiteral("F12"));
    const QString again = Session.WaitForPicker();
    QVERIFY(!again.isEmpty());
    const QByteArray geometry =
        Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), again});
    Key(QStringLiteral("Escape"));
    QVERIFY2(geometry.contains("Geometry: 520x360"), geometry.constData());
    Session.StopApp();
    QSettings store(StoreFile(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Options/Show Hint")).toString(), QStringLiteral("0"));
}

namespace {

// Starts the program, opens the picker once and closes it, and ends the run, which stores it.
void RunWithOneShowing(QuilltagSession &Session)
{
    QVERIFY(Session.StartApp());
    Session.SelectText(QStringLiteral("placed"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    QThread::msleep(300);
    Key(QStringLiteral("Escape"));
    Session.StopApp();
}

// The desktop at 192 dpi, as Xfce sets it for a high-density screen: Qt scales by 2 in the
// programs started meanwhile.
class DoubleScale
{
public:
    DoubleScale()
    {
        Run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("RESOURCE_MANAGER"),
             QStringLiteral("8s"), QStringLiteral("-set"), QStringLiteral("RESOURCE_MANAGER"),
             QStringLiteral("Xft.dpi:\t192\n")});
    }
    ~DoubleScale()
    {
        Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"),
                                      QStringLiteral("RESOURCE_MANAGER")});
    }
};

// Numbers of an X property of cardinals, as xprop prints them ("_NET_WORKAREA(CARDINAL) = 0,
// 24, 1280, 776").
QList<int> Cardinals(const QStringList &Where, const QString &Property)
{
    const QByteArray line = Run(QStringLiteral("xprop"), Where + QStringList{Property});
    QList<int> numbers;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return numbers;
    for (const QByteArray &number : line.mid(equals + 1).split(','))
        numbers << number.trimmed().toInt();
    return numbers;
}

// The part of the screen that windows may take, the panels left out.
QRect WorkArea()
{
    const QList<int> area = Cardinals({QStringLiteral("-root")}, QStringLiteral("_NET_WORKAREA"));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// The window with the frame that the window manager draws around it.
QRect FramedGeometry(const QString &Window)
{
    const QRect inner = WindowGeometry(Window);
    const QList<int> frame =
        Cardinals({QStringLiteral("-id"), Window}, QStringLiteral("_NET_FRAME_EXTENTS"));
    if (frame.size() < 4)
        return inner;
    return inner.adjusted(-frame[0], -frame[2], frame[1], frame[3]);
}

} // namespace

void tst_E2ELife::pickerWholeOnTheScreenAtDoubleScale_data()
{
    QTest::addColumn<bool>("placedBefore");
    QTest::newRow("first run") << false;
    // Placed at the normal scale in an earlier run: the stored place is twice as far out now.
    QTest::newRow("placed at the normal scale") << true;
}

void tst_E2ELife::pickerWholeOnTheScreenAtDoubleScale()
{
    QFETCH(bool, placedBefore);
    Session.StopApp();
    QFile::remove(StoreFile());
    if (placedBefore)
        RunWithOneShowing(Session);
    const DoubleScale scale;
    QVERIFY(Session.StartApp());
    Session.SelectText(QStringLiteral("scaled"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    QThread::msleep(500);
    const QRect placed = WindowGeometry(picker);
    const QRect framed = FramedGeometry(picker);
    const QSize screen = ScreenSize();
    const QRect area = WorkArea();
    Key(QStringLiteral("Escape"));
    const QString where = QStringLiteral("%1,%2 %3x%4, framed %5,%6 %7x%8, in %9,%10 %11x%12")
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height())
                              .arg(framed.x())
                              .arg(framed.y())
                              .arg(framed.width())
                              .arg(framed.height())
                              .arg(area.x())
                              .arg(area.y())
                              .arg(area.width())
                              .arg(area.height());
    // Twice its designed 407 pixels: Qt did scale it.
    QVERIFY2(placed.width() > 700, qPrintable(where));
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(placed), qPrintable(where));
    QVERIFY2(area.isValid() && area.contains(framed), qPrintable(where));
    // Centred in the work area, up and down too: the picker's own window is, and the frame
    // adds only its title bar.
    const QPoint offCentre = framed.center() - area.center();
    QVERIFY2(std::abs(offCentre.x()) <= 4 && std::abs(offCentre.y()) <= 20, qPrintable(where));
}

void tst_E2ELife::windowValuesKeptOverAShowing()
{
    // The picker's place and pane sizes as an earlier run stored them.
    const QStringList names = {QStringLiteral("Left"),         QStringLiteral("Top"),
                               QStringLiteral("Width"),        QStringLiteral("Height"),
                               QStringLiteral("Tag Split"),    QStringLiteral("Hint Split"),
                               QStringLiteral("Preview Split")};
    const QStringList values = {QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("560"),
                                QStringLiteral("420"), QStringLiteral("184"), QStringLiteral("61"),
                                QStringLiteral("73")};
    Session.StopApp();
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        for (qsizetype i = 0; i < names.size(); ++i)
            store.setValue(QStringLiteral("Window/") + names[i], values[i]);
    }
    // Shown and closed without a change by the user, the picker stores them as they were.
    RunWithOneShowing(Session);
    QSettings store(StoreFile(), QSettings::IniFormat);
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(store.value(QStringLiteral("Window/") + names[i]).toString(), values[i]);
}

void tst_E2ELife::brokenStoreIsSetAsideAndReported()
{
    Session.StopApp();
    QFile store(StoreFile());
    QVERIFY(store.open(QIODevice::Append));
    store.write("[Options\n");
    store.close();
    QVERIFY(Session.StartApp());
    // Told once, in a box of its own; the program goes on with its defaults.
    const QString box = WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"));
    QVERIFY(!box.isEmpty());
    Activate(box);
    Key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(
        Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Quilltag$")})
            .trimmed()
            .isEmpty(),
        5000);
    QCOMPARE(QDir(QFileInfo(StoreFile()).absolutePath())
                 .entryList({QStringLiteral("Quilltag.conf.broken-*")})
                 .size(),
             1);
    Session.SelectText(QStringLiteral("after a broken store"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2ELife::firstRunWithoutTheDefaultFile()
{
    Session.StopApp();
    QFile::remove(StoreFile());
    // The program alone in a folder: no default library beside it.
    const QString alone = Session.Folder.filePath(QStringLiteral("quilltag"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLTAG_APP), alone));
    QVERIFY(Session.StartApp(alone));
    Session.SelectText(QStringLiteral("empty library"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty()); // no message about the missing file
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    // An empty tag slot: the cleared tag's empty brackets.
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<>empty library</>"), 5000);
}

void tst_E2ELife::sigtermStoresTheRunAndARestartKeepsIt()
{
    // The running program holds the library in memory; with the store gone, only its shutdown
    // can write it again.
    QVERIFY(Session.UseTestLibrary(true));
    QVERIFY(QFile::remove(StoreFile()));
    Session.StopApp();
    QVERIFY(QFile::exists(StoreFile()));
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
        QCOMPARE(store.value(QStringLiteral("Tags/0/0/T/T")).toString(), QStringLiteral("b"));
        QVERIFY(store.contains(QStringLiteral("Window/Width")));
    }
    // The next run reads the library from the store.
    QVERIFY(Session.StartApp());
    Session.SelectText(QStringLiteral("again"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>again</b>"), 5000);
}

QTEST_GUILESS_MAIN(tst_E2ELife)
#include "tst_e2e_life.moc"

void tst_E2ELife::waylandWithoutItsProtocolsFallsBackToX11()
{
    Session.StopApp();
    // A Wayland compositor of another kind: weston offers none of the wlroots protocols that
    // the program's Wayland backend needs, nor, without input devices, a seat.
    const QString socket = QStringLiteral("quilltag-weston");
    QProcess weston;
    weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    weston.start(QStringLiteral("weston"),
                 {QStringLiteral("--backend=headless-backend.so"),
                  QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0")});
    QVERIFY(weston.waitForStarted());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime + u'/' + socket), 10000);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    // The program chooses its platform itself, as in a user's session.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QByteArray missing("zwp_virtual_keyboard_manager_v1, zwlr_data_control_manager_v1, "
                             "zwlr_foreign_toplevel_manager_v1");

    // Without an X display to fall back on, the program says what is missing and ends.
    QProcess alone;
    QProcessEnvironment withoutX11 = environment;
    withoutX11.remove(QStringLiteral("DISPLAY"));
    alone.setProcessEnvironment(withoutX11);
    alone.start(QStringLiteral(QUILLTAG_APP));
    QVERIFY(alone.waitForFinished(10000));
    QCOMPARE(alone.exitCode(), 1);
    const QByteArray refusal = alone.readAllStandardError();
    QVERIFY2(refusal.contains("cannot work in this Wayland session") && refusal.contains(missing),
             refusal.constData());

    // With one, it runs on X11 and says once, in a window, why and what it cannot reach.
    QProcess fallback;
    fallback.setProcessEnvironment(environment);
    fallback.setProcessChannelMode(QProcess::SeparateChannels);
    fallback.start(QStringLiteral(QUILLTAG_APP));
    QVERIFY(fallback.waitForStarted());
    const QString box = WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"));
    QVERIFY(!box.isEmpty());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += fallback.readAllStandardError()).contains(missing), 5000);
    QVERIFY2(said.contains("runs through XWayland"), said.constData());
    Activate(box);
    Key(QStringLiteral("Return"));
    // The X11 program works as ever with the X11 programs.
    Session.SelectText(QStringLiteral("through XWayland"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
    fallback.terminate();
    QVERIFY(fallback.waitForFinished(10000));
    weston.terminate();
    weston.waitForFinished(5000);
}
