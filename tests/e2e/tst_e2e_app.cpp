// The tray program as a user meets it on a real desktop: F12 in an editor, the picker, the
// wrapped text, the clipboard given back, tag hot keys, and a run that ends and starts again.
#include "Desktop.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TTags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
constexpr TShortCut CtrlAltL = scCtrl | scAlt | 'L';

// A library of the tests' own, stored as a finished run stores it: group 0 holds b (with the
// hot key Ctrl+Alt+B), a text-mode tag that puts END after the selection, and hr without an
// end tag; group 1 opens with Ctrl+Alt+L on its remembered tag 3, li.
void StoreTestLibrary(bool HotKeysEnabled)
{
    TTags library;
    TTagGroup &tags = *library.GroupByKey(u'0');
    tags.Name = QStringLiteral("Tags");
    TTag &bold = *tags.TagByKey(u'0');
    bold.Name = QStringLiteral("Bold");
    bold.HtmlTag = QStringLiteral("b");
    bold.HotKey = CtrlAltB;
    TTag &end = *tags.TagByKey(u'1');
    end.Mode = tmText;
    end.Name = QStringLiteral("End");
    end.TextAfter = QStringLiteral("END\r\n");
    TTag &rule = *tags.TagByKey(u'2');
    rule.Name = QStringLiteral("Rule");
    rule.HtmlTag = QStringLiteral("hr");
    rule.Closed = false;
    TTagGroup &lists = *library.GroupByKey(u'1');
    lists.Name = QStringLiteral("Lists");
    lists.HotKey = CtrlAltL;
    lists.SelectedTag = u'3';
    lists.TagByKey(u'3')->Name = QStringLiteral("Item");
    lists.TagByKey(u'3')->HtmlTag = QStringLiteral("li");

    Settings options;
    options.HotKeysEnabled = HotKeysEnabled;
    SettingsStore store;
    library.SaveToRegistry(store);
    SaveSettings(options, store);
    store.Close();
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
    void okButtonAndCloseBox();
    void groupHotKeyOpensOnItsGroup();
    void hotKeysDisabledDoNothing();
    void awkwardSelections_data();
    void awkwardSelections();
    void clipboardImageComesBack();
    void f12WhileOpenOnlyRaisesThePicker();
    void twoTagHotKeysInQuickSuccession();
    void twoHundredActivationsInARow();
    void sigtermStoresTheRunAndARestartKeepsIt();

private:
    bool StartApp();
    void StopApp();
    void SelectText(const QString &Text);
    // Waits until the picker is on screen; its window id.
    QString WaitForPicker();
    // Stops the program, stores the tests' own library and starts the program on it.
    void UseTestLibrary(bool HotKeysEnabled);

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
    if (QTest::currentTestFailed())
        SaveScreenshot(QString::fromLatin1(QTest::currentTestFunction()));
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

void tst_E2EApp::UseTestLibrary(bool HotKeysEnabled)
{
    StopApp();
    StoreTestLibrary(HotKeysEnabled);
    QVERIFY(StartApp());
}

void tst_E2EApp::okButtonAndCloseBox()
{
    UseTestLibrary(true);
    SelectText(QStringLiteral("closed"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("alt+F4")); // the title bar's close box, through the window manager
    QThread::msleep(500);
    QCOMPARE(EditorText(), QStringLiteral("closed"));

    Key(QStringLiteral("F12"));
    const QString picker = WaitForPicker();
    QVERIFY(!picker.isEmpty());
    // The OK button sits at the right of the bottom row, left of Cancel; xwininfo gives the
    // window's inside on the screen.
    QHash<QByteArray, int> values;
    for (const QByteArray &line :
         Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), picker}).split('\n')) {
        const QList<QByteArray> pair = line.trimmed().split(':');
        if (pair.size() == 2)
            values.insert(pair[0], pair[1].trimmed().toInt());
    }
    ClickAt(QPoint(values["Absolute upper-left X"] + values["Width"] - 6 - 77 - 6 - 38,
                   values["Absolute upper-left Y"] + values["Height"] - 19),
            1);
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>closed</b>"), 5000);
}

void tst_E2EApp::groupHotKeyOpensOnItsGroup()
{
    UseTestLibrary(true);
    SelectText(QStringLiteral("item"));
    Key(QStringLiteral("ctrl+alt+l"));
    QVERIFY(!WaitForPicker().isEmpty());
    // The focus is in the tag list, on the group's remembered tag: Enter inserts it.
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<li>item</li>"), 5000);
}

void tst_E2EApp::hotKeysDisabledDoNothing()
{
    UseTestLibrary(false);
    SetClipboard("untouched clipboard");
    SelectText(QStringLiteral("plain"));
    Key(QStringLiteral("ctrl+alt+b"));
    Key(QStringLiteral("ctrl+alt+l"));
    QThread::msleep(800);
    QVERIFY(WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
    QCOMPARE(EditorText(), QStringLiteral("plain"));
    QCOMPARE(ClipboardContent(), QByteArray("untouched clipboard"));
    // The activation hot key still works.
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2EApp::awkwardSelections_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");

    QTest::newRow("line breaks at both ends") << "\nabc\n"
                                              << true << "00"
                                              << "<b>abc</b>";
    QTest::newRow("nothing selected") << "text" << false << "00"
                                      << "text<b></b>";
    QTest::newRow("text-mode tag") << "sel" << true << "01"
                                   << "selEND";
    QTest::newRow("no end tag") << "line" << true << "02"
                                << "<hr>line";
}

void tst_E2EApp::awkwardSelections()
{
    QFETCH(QString, typed);
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    UseTestLibrary(true);
    SelectText(QString());
    const QStringList pieces = typed.split(u'\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Key(QStringLiteral("Return"));
        if (!pieces[i].isEmpty())
            Type(pieces[i]);
    }
    if (selectAll)
        Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("F12"));
    QVERIFY(!WaitForPicker().isEmpty());
    for (const QChar key : keys)
        Key(QString(key));
    // Reading the editor selects all; the paste must have landed first.
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), result, 5000);
}

void tst_E2EApp::clipboardImageComesBack()
{
    UseTestLibrary(true);
    const QString image = Folder.filePath(QStringLiteral("dot.png"));
    Run(QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("4x4"), QStringLiteral("xc:blue"), image});
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    SetClipboard(png, QStringLiteral("image/png"));
    SelectText(QStringLiteral("picture"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>picture</b>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(QStringLiteral("image/png")), png, 3000);
}

void tst_E2EApp::f12WhileOpenOnlyRaisesThePicker()
{
    UseTestLibrary(true);
    SelectText(QStringLiteral("once"));
    Key(QStringLiteral("F12"));
    const QString picker = WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Activate(EditorWindow);
    Key(QStringLiteral("F12"));
    QTRY_COMPARE_WITH_TIMEOUT(
        Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed(),
        picker.toLatin1(), 3000);
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>once</b>"), 5000);
}

void tst_E2EApp::twoTagHotKeysInQuickSuccession()
{
    UseTestLibrary(true);
    SetClipboard("mine");
    SelectText(QStringLiteral("twice"));
    // The second press comes while the first insertion is still pasting.
    Key(QStringLiteral("ctrl+alt+b"));
    QThread::msleep(100);
    Key(QStringLiteral("ctrl+alt+b"));
    QThread::msleep(2500);
    // Both are inserted, one after the other, and the clipboard comes back.
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>twice</b><b></b>"), 8000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("mine"), 3000);
}

void tst_E2EApp::twoHundredActivationsInARow()
{
    UseTestLibrary(true);
    SetClipboard("kept through 200 rounds");
    for (int round = 0; round < 200; ++round) {
        const QString text = QStringLiteral("round %1").arg(round);
        SelectText(text);
        if (round % 2 == 0) {
            Key(QStringLiteral("F12"));
            QVERIFY2(!WaitForPicker().isEmpty(), qPrintable(text));
            Key(QStringLiteral("0"));
            Key(QStringLiteral("0"));
        } else {
            Key(QStringLiteral("ctrl+alt+b"));
        }
        // The clipboard comes back last; only then is the editor read (reading presses Ctrl+A,
        // which must not meet the activation's own key events).
        QThread::msleep(300);
        QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept through 200 rounds"), 5000);
        QCOMPARE(EditorText(), QStringLiteral("<b>%1</b>").arg(text));
    }
}

void tst_E2EApp::sigtermStoresTheRunAndARestartKeepsIt()
{
    // The running program holds the library in memory; with the store gone, only its shutdown
    // can write it again.
    UseTestLibrary(true);
    QVERIFY(QFile::remove(StoreFile()));
    StopApp();
    QVERIFY(QFile::exists(StoreFile()));
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
        QCOMPARE(store.value(QStringLiteral("Tags/0/0/T/T")).toString(), QStringLiteral("b"));
        QVERIFY(store.contains(QStringLiteral("Window/Width")));
    }
    // The next run reads the library from the store.
    QVERIFY(StartApp());
    SelectText(QStringLiteral("again"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>again</b>"), 5000);
}

QTEST_GUILESS_MAIN(tst_E2EApp)
#include "tst_e2e_app.moc"
