// The tray program as a user meets it on a real desktop: F12 in an editor, the picker, the
// wrapped text, the clipboard given back, tag hot keys, and a run that ends and starts again.
#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace Desktop;

namespace {

const QString AppPath = QStringLiteral(QUILLTAG_APP);

// The middle of the program's icon in the tray host, found in the window tree (the icon is a
// small quilltag window inside trayer's panel); a null point when there is none.
QPoint TrayIconCenter()
{
    const QList<QByteArray> lines =
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
            .split('\n');
    bool inTrayer = false;
    for (const QByteArray &line : lines) {
        if (line.contains("(\"trayer\" \"Trayer\")"))
            inTrayer = true;
        if (!inTrayer || !line.contains("(\"quilltag\" \"Quilltag\")"))
            continue;
        // "... 22x22+0+0  +1257+1": the size, then the place on the screen last.
        const QList<QByteArray> words = line.simplified().split(' ');
        const QList<QByteArray> size = words.value(words.size() - 2).split('+').value(0).split('x');
        const QList<QByteArray> place = words.last().split('+');
        if (size.size() == 2 && place.size() == 3)
            return QPoint(place[1].toInt() + size[0].toInt() / 2,
                          place[2].toInt() + size[1].toInt() / 2);
    }
    return QPoint();
}

void ClickAt(const QPoint &Point, int Button)
{
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(Point.x()), QString::number(Point.y()),
         QStringLiteral("click"), QString::number(Button)});
}

QString StoreFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/Quilltag.conf");
}

} // namespace

class tst_E2EApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void f12PicksAndInserts();
    void shiftOnTheTagKeyAddsLineBreaks();
    void escapeInsertsNothing();
    void okButtonInserts();
    void tagHotKeyInsertsAtOnce();
    void secondInstanceIsRefused();
    void trayIconIsShown();
    void trayClickOpensThePickerOnThePreviousWindow();
    void trayMenuAboutAndProperties();
    void trayMenuExitStoresTheRun();
    void optionsAndPlacementSurviveARestart();
    void brokenStoreIsSetAsideAndReported();
    void firstRunWithoutTheDefaultFile();
    void sigtermStoresTheRunAndARestartKeepsIt();

private:
    bool StartApp();
    void StopApp();
    void SelectText(const QString &Text);
    // Waits until the picker is on screen; its window id.
    QString WaitForPicker();

    QTemporaryDir Folder;
    std::unique_ptr<QProcess> Editor;
    std::unique_ptr<QProcess> App;
    QString EditorWindow;
};

void tst_E2EApp::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run under tests/e2e/run-desktop.sh");
    QFile::remove(StoreFile()); // a first run
    Editor = std::make_unique<QProcess>();
    Editor->start(QStringLiteral("mousepad"), {Folder.filePath(QStringLiteral("page.html"))});
    QVERIFY(Editor->waitForStarted());
    EditorWindow = WaitForWindow(QStringLiteral("mousepad"));
    QVERIFY(!EditorWindow.isEmpty());
}

void tst_E2EApp::init()
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift")});
    QVERIFY(StartApp());
}

void tst_E2EApp::cleanup()
{
    if (QTest::currentTestFailed()) {
        const QString shot =
            QDir(qEnvironmentVariable("QUILLTAG_SCREENSHOTS", QDir::currentPath()))
                .filePath(QStringLiteral("failure-%1.png")
                              .arg(QString::fromLatin1(QTest::currentTestFunction())));
        Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        qWarning("screenshot saved as %s", qPrintable(shot));
    }
    StopApp();
}

void tst_E2EApp::cleanupTestCase()
{
    Editor->kill();
    Editor->waitForFinished();
}

bool tst_E2EApp::StartApp()
{
    App = std::make_unique<QProcess>();
    App->setProcessChannelMode(QProcess::ForwardedChannels);
    App->start(AppPath);
    if (!App->waitForStarted())
        return false;
    // Ready once its hot keys are taken: a probe grab of F12 is then refused.
    QThread::msleep(1500);
    return App->state() == QProcess::Running;
}

void tst_E2EApp::StopApp()
{
    if (!App || App->state() != QProcess::Running)
        return;
    App->terminate(); // SIGTERM: the orderly shutdown of Exit
    if (!App->waitForFinished(10000))
        App->kill();
    App->waitForFinished();
}

void tst_E2EApp::SelectText(const QString &Text)
{
    Activate(EditorWindow);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("Delete"));
    Type(Text);
    Key(QStringLiteral("ctrl+a"));
}

QString tst_E2EApp::WaitForPicker()
{
    return WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"));
}

void tst_E2EApp::f12PicksAndInserts()
{
    SetClipboard("the user's clipboard");
    SelectText(QStringLiteral("hello"));
    Key(QStringLiteral("F12"));
    QVERIFY2(!WaitForPicker().isEmpty(), "the picker did not open");
    // The first showing of a first run brings the default library: group 0, tag 0 is strong.
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>hello</strong>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("the user's clipboard"), 3000);
}

void tst_E2EApp::shiftOnTheTagKeyAddsLineBreaks()
{
    SelectText(QStringLiteral("lines"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("0"));
    Key(QStringLiteral("shift+0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText().remove(u'\r'),
                              QStringLiteral("<strong>\nlines\n</strong>\n"), 5000);
}

void tst_E2EApp::escapeInsertsNothing()
{
    SetClipboard("kept");
    SelectText(QStringLiteral("untouched"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
    QThread::msleep(500);
    QCOMPARE(EditorText(), QStringLiteral("untouched"));
    QCOMPARE(ClipboardContent(), QByteArray("kept"));
}

void tst_E2EApp::okButtonInserts()
{
    SelectText(QStringLiteral("by button"));
    Key(QStringLiteral("F12"));
    const QString picker = WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Key(QStringLiteral("Return")); // the default button, on the remembered group and tag
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>by button</strong>"), 5000);
}

void tst_E2EApp::tagHotKeyInsertsAtOnce()
{
    // The default library gives strong the hot key Ctrl+Alt+B.
    SelectText(QStringLiteral("direct"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>direct</strong>"), 5000);
    QVERIFY(WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
}

void tst_E2EApp::secondInstanceIsRefused()
{
    QProcess second;
    second.start(AppPath);
    QVERIFY(second.waitForStarted());
    QVERIFY(!WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
    Key(QStringLiteral("Return"));
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().contains("already running"));
    QCOMPARE(App->state(), QProcess::Running);
}

void tst_E2EApp::trayIconIsShown()
{
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
}

void tst_E2EApp::trayClickOpensThePickerOnThePreviousWindow()
{
    SelectText(QStringLiteral("from the tray"));
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3); // the right button opens only the menu
    QThread::msleep(500);
    QVERIFY(WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
    ClickAt(TrayIconCenter(), 1);
    QVERIFY2(!WaitForPicker().isEmpty(), "a left click opened no picker");
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>from the tray</strong>"), 5000);
}

void tst_E2EApp::trayMenuAboutAndProperties()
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
    SelectText(QStringLiteral("after properties"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2EApp::trayMenuExitStoresTheRun()
{
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    QFile::remove(StoreFile());
    ClickAt(TrayIconCenter(), 3);
    QThread::msleep(300);
    Key(QStringLiteral("e"));
    QVERIFY(App->waitForFinished(10000));
    QCOMPARE(App->exitCode(), 0);
    QSettings store(StoreFile(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
}

void tst_E2EApp::optionsAndPlacementSurviveARestart()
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
    SelectText(QStringLiteral("placed"));
    Key(QStringLiteral("F12"));
    const QString picker = WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), picker, QStringLiteral("520"), QStringLiteral("360")});
    QThread::msleep(300);
    Key(QStringLiteral("Escape"));
    StopApp();
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Options/Show Hint")).toString(), QStringLiteral("0"));
        QCOMPARE(store.value(QStringLiteral("Window/Width")).toString(), QStringLiteral("520"));
    }
    // Started again, the picker opens at that width and the stored values are kept.
    QVERIFY(StartApp());
    SelectText(QStringLiteral("placed"));
    Key(QStringLiteral("F12"));
    const QString again = WaitForPicker();
    QVERIFY(!again.isEmpty());
    const QByteArray geometry =
        Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), again});
    Key(QStringLiteral("Escape"));
    QVERIFY2(geometry.contains("Geometry: 520x360"), geometry.constData());
    StopApp();
    QSettings store(StoreFile(), QSettings::IniFormat);
    QCOMPARE(store.value(QStringLiteral("Options/Show Hint")).toString(), QStringLiteral("0"));
}

void tst_E2EApp::brokenStoreIsSetAsideAndReported()
{
    StopApp();
    QFile store(StoreFile());
    QVERIFY(store.open(QIODevice::Append));
    store.write("[Options\n");
    store.close();
    QVERIFY(StartApp());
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
    SelectText(QStringLiteral("after a broken store"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2EApp::firstRunWithoutTheDefaultFile()
{
    StopApp();
    QFile::remove(StoreFile());
    // The program alone in a folder: no default library beside it.
    const QString alone = Folder.filePath(QStringLiteral("quilltag"));
    QVERIFY(QFile::copy(AppPath, alone));
    App = std::make_unique<QProcess>();
    App->setProcessChannelMode(QProcess::ForwardedChannels);
    App->start(alone);
    QVERIFY(App->waitForStarted());
    QThread::msleep(1500);
    SelectText(QStringLiteral("empty library"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty()); // no message about the missing file
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    // An empty tag slot: the cleared tag's empty brackets.
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<>empty library</>"), 5000);
}

void tst_E2EApp::sigtermStoresTheRunAndARestartKeepsIt()
{
    StopApp();
    QVERIFY(QFile::exists(StoreFile()));
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
        QCOMPARE(store.value(QStringLiteral("Tags/0/0/T/T")).toString(), QStringLiteral("strong"));
        QVERIFY(store.contains(QStringLiteral("Window/Width")));
    }
    // The next run reads the library from the store: the tag works without the default file.
    QVERIFY(StartApp());
    SelectText(QStringLiteral("again"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>again</strong>"), 5000);
}

QTEST_GUILESS_MAIN(tst_E2EApp)
#include "tst_e2e_app.moc"
