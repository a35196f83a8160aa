// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuilltagSession.h"

#include "Desktop.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/TTags.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Desktop;

namespace {

// Keeps one mousepad window for a whole suite and starts the tray program anew for each test.
// BeginSuite clears the store once, so what a run or StoreTestLibrary writes carries over to the
// following tests. SelectText and WaitForPicker work on these two programs through the Desktop
// functions. TrayIconCenter finds the point in the tray that ClickAt can then click.
constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
constexpr TShortCut CtrlAltL = scCtrl | scAlt | 'L';
constexpr TShortCut CtrlAltZ = scCtrl | scAlt | 'Z';

} // namespace

bool QuilltagSession::BeginSuite()
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        return false;
    // Without a store the program's next start is a first run; a file that is already absent is
    // fine.
    QFile::remove(StoreFile());
    Editor = std::make_unique<QProcess>();
    Editor->start(QStringLiteral("mousepad"), {Folder.filePath(QStringLiteral("page.html"))});
    if (!Editor->waitForStarted())
        return false;
    EditorWindow = WaitForWindow(QStringLiteral("mousepad"));
    return !EditorWindow.isEmpty();
}

void QuilltagSession::EndSuite()
{
    // BeginSuite may have returned before it created the editor.
    if (!Editor)
        return;
    // Killing it outright keeps unsaved text from holding it open with a question.
    Editor->kill();
    Editor->waitForFinished();
}

bool QuilltagSession::BeginTest()
{
    // Checked before anything starts, so trouble left from earlier is not blamed on this test.
    if (!DesktopBeforeTest())
        return false;
    // A modifier still held from an earlier test would combine with every key sent later.
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift")});
    return StartApp();
}

void QuilltagSession::EndTest()
{
    // Comes before StopApp so that a failure's screenshot still shows the program's windows.
    DesktopAfterTest();
    StopApp();
}

bool QuilltagSession::StartApp(const QString &Path)
{
    AppProcess = std::make_unique<QProcess>();
    // The program's own messages appear in the test's output.
    AppProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    AppProcess->start(Path.isEmpty() ? QStringLiteral(QUILLTAG_APP) : Path);
    if (!AppProcess->waitForStarted())
        return false;
    // Time to take its hot keys and put up the tray icon.
    QThread::msleep(1500);
    return AppProcess->state() == QProcess::Running;
}

void QuilltagSession::StopApp()
{
    // Makes a second call harmless, as when a test stopped the program itself before EndTest.
    if (!AppProcess || AppProcess->state() != QProcess::Running)
        return;
    AppProcess->terminate(); // SIGTERM: the orderly shutdown of Exit
    if (!AppProcess->waitForFinished(10000))
        AppProcess->kill();
    // Returns only once the process is gone, so the caller can rewrite the store or start another
    // copy.
    AppProcess->waitForFinished();
}

void QuilltagSession::SelectText(const QString &Text)
{
    ReplaceTextAndSelectAll(EditorWindow, Text);
}

QString QuilltagSession::WaitForPicker() const
{
    // The anchors demand the exact title, so a window whose title merely contains the word does
    // not match.
    return WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"));
}

bool QuilltagSession::UseTestLibrary(bool HotKeysEnabled)
{
    // The order matters: the program writes its store as it shuts down, and would overwrite the
    // test library if it were stored first.
    StopApp();
    StoreTestLibrary(HotKeysEnabled);
    return StartApp();
}

QString StoreFile()
{
    // This must be the file the program really uses, or BeginSuite would delete nothing and the
    // suite would start with old settings.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/Quilltag.conf");
}

void StoreTestLibrary(bool HotKeysEnabled)
{
    TTags library;
    // Groups and tags are looked up by their key character, and the references change the library
    // in place, so the save below includes the edits.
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
    TTag &emphasis = *tags.TagByKey(u'3');
    emphasis.Name = QStringLiteral("Emphasis");
    emphasis.HtmlTag = QStringLiteral("em");
    emphasis.Hint = QStringLiteral("Stress a word");
    emphasis.HotKey = CtrlAltZ;
    TTagGroup &lists = *library.GroupByKey(u'1');
    lists.Name = QStringLiteral("Lists");
    lists.HotKey = CtrlAltL;
    lists.SelectedTag = u'3';
    lists.TagByKey(u'3')->Name = QStringLiteral("Item");
    lists.TagByKey(u'3')->HtmlTag = QStringLiteral("li");

    Settings options;
    options.HotKeysEnabled = HotKeysEnabled;
    // Library and options go into the same store, which is closed before UseTestLibrary starts the
    // program.
    SettingsStore store;
    library.SaveToRegistry(store);
    SaveSettings(options, store);
    store.Close();
}

namespace {

QPoint TrayIconPlace()
{
    // The icon is a small quilltag window inside trayer's panel in the window tree.
    const QList<QByteArray> lines =
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")})
            .split('\n');
    // The tree lists a parent before its children, so the program's windows listed before trayer's
    // are passed over.
    bool inTrayer = false;
    for (const QByteArray &line : lines) {
        if (line.contains("(\"trayer\" \"Trayer\")"))
            inTrayer = true;
        if (!inTrayer || !line.contains("(\"quilltag\" \"Quilltag\")"))
            continue;
        // "... 22x22+0+0  +1257+1": the size, then the place on the screen last.
        const QList<QByteArray> words = line.simplified().split(' ');
        // For that example "22x22+0+0" yields 22 and 22, and "+1257+1" splits into an empty part,
        // 1257 and 1. The middle is then 1257 + 11 = 1268 across and 1 + 11 = 12 down.
        const QList<QByteArray> size = words.value(words.size() - 2).split('+').value(0).split('x');
        const QList<QByteArray> place = words.last().split('+');
        if (size.size() == 2 && place.size() == 3)
            return QPoint(place[1].toInt() + size[0].toInt() / 2,
                          place[2].toInt() + size[1].toInt() / 2);
    }
    return QPoint();
}

} // namespace

QPoint TrayIconCenter()
{
    // The panel grows and moves its icons while icons come and go: a place counts once it has
    // held still for a moment, so a click cannot miss the icon and land on the desktop.
    QPoint place = TrayIconPlace();
    // Two equal looks in a row settle it: 1257, 1234, 1234 returns on the second pass. An icon
    // that vanishes ends the loop, and one that keeps moving is given up after 20 looks, at least
    // 3 seconds; both give a null point.
    for (int look = 0; look < 20 && !place.isNull(); ++look) {
        QThread::msleep(150);
        const QPoint again = TrayIconPlace();
        if (again == place)
            return place;
        place = again;
    }
    return QPoint();
}

void ClickAt(const QPoint &Point, int Button)
{
    // Without a window argument the coordinates count from the screen's corner, which is what
    // TrayIconCenter returns. A null point would click that corner, so callers have to check for
    // it first.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(Point.x()), QString::number(Point.y()),
         QStringLiteral("click"), QString::number(Button)});
}
