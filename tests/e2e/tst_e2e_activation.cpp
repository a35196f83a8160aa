// SPDX-License-Identifier: GPL-3.0-or-later
// The activation road as a user meets it on a real desktop: F12 or a tray click in an editor,
// the picker, the wrapped text, the clipboard given back, group and tag hot keys.
#include "Desktop.h"
#include "PickerActions.h"
#include "QuilltagSession.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

using namespace Desktop;

namespace {

// The buttons at the right of the picker's bottom row, counted from the right edge.
enum PickerButton
{
    CancelButton,
    OkButton
};

// The middle of a button of the picker on the screen, from xwininfo's view of its inside.
QPoint PickerButtonCenter(const QString &Picker, PickerButton Button)
{
    const QRect inside = WindowGeometry(Picker);
    // Buttons 77 pixels wide, 6 apart and from the edge.
    const int fromRight = 6 + 38 + (Button == OkButton ? 77 + 6 : 0);
    return QPoint(inside.right() + 1 - fromRight, inside.bottom() + 1 - 19);
}

} // namespace

class tst_E2EActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void f12PicksAndInserts();
    void shiftOnTheTagKeyAddsLineBreaks();
    void closingWithoutPickingChangesNothing_data();
    void closingWithoutPickingChangesNothing();
    void enterInsertsTheRememberedTag();
    void tagHotKeyInsertsAtOnce();
    void trayClickOpensThePickerOnThePreviousWindow();
    void okButtonClickInserts();
    void searchFindsAndInserts();
    void clickedRowsAreShownAndRemembered();
    void groupHotKeyOpensOnItsGroup();
    void hotKeysDisabledDoNothing();
    void awkwardSelections_data();
    void awkwardSelections();
    void zenityEntry_data();
    void zenityEntry();
    void clipboardImageComesBack();
    void clipboardCopiedInTheEditorComesBackAsItWas();
    void f12WhileOpen_data();
    void f12WhileOpen();
    void twoTagHotKeysInQuickSuccession_data();
    void twoTagHotKeysInQuickSuccession();
    void fortyActivationsInARow();
    void aMegabyteSelection();
    void silentClipboardOwnerLosesNothing();
    // Last: it leaves the picker at another size.
    void pickerScreenshotForTheCatalogue();

private:
    QuilltagSession Session;
};

void tst_E2EActivation::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh, with mousepad");
}

void tst_E2EActivation::init()
{
    QVERIFY(Session.BeginTest());
}

void tst_E2EActivation::cleanup()
{
    Session.EndTest();
}

void tst_E2EActivation::cleanupTestCase()
{
    Session.EndSuite();
}

void tst_E2EActivation::f12PicksAndInserts()
{
    SetClipboard("the user's clipboard");
    Session.SelectText(QStringLiteral("hello"));
    Key(QStringLiteral("F12"));
    QVERIFY2(!Session.WaitForPicker().isEmpty(), "the picker did not open");
    // The first showing of a first run brings the default library: group 0, tag 0 is strong.
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>hello</strong>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("the user's clipboard"), 3000);
}

void tst_E2EActivation::shiftOnTheTagKeyAddsLineBreaks()
{
    Session.SelectText(QStringLiteral("lines"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("0"));
    Key(QStringLiteral("shift+0"));
    // LF alone, as a Linux editor keeps its lines: a CR would stay in the user's file.
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>\nlines\n</strong>\n"), 5000);
}

void tst_E2EActivation::closingWithoutPickingChangesNothing_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Cancel button") << "Cancel";
    QTest::newRow("close box") << "alt+F4"; // the title bar's close box, through openbox
}

void tst_E2EActivation::closingWithoutPickingChangesNothing()
{
    QFETCH(QString, closing);
    SetClipboard("kept");
    Session.SelectText(QStringLiteral("untouched"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    if (closing == u"Cancel")
        ClickAt(PickerButtonCenter(picker, CancelButton), 1);
    else
        Key(closing);
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept"), 3000);
    QCOMPARE(EditorText(), QStringLiteral("untouched"));
}

void tst_E2EActivation::enterInsertsTheRememberedTag()
{
    Session.SelectText(QStringLiteral("by button"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Key(QStringLiteral("Return")); // the default button, on the remembered group and tag
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>by button</strong>"), 5000);
}

void tst_E2EActivation::tagHotKeyInsertsAtOnce()
{
    // The default library gives strong the hot key Ctrl+Alt+B.
    Session.SelectText(QStringLiteral("direct"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>direct</strong>"), 5000);
    QVERIFY(WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
}

void tst_E2EActivation::trayClickOpensThePickerOnThePreviousWindow()
{
    Session.SelectText(QStringLiteral("from the tray"));
    QTRY_VERIFY_WITH_TIMEOUT(!TrayIconCenter().isNull(), 5000);
    ClickAt(TrayIconCenter(), 3); // the right button opens only the menu
    QThread::msleep(500);
    QVERIFY(Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
    ClickAt(TrayIconCenter(), 1);
    QVERIFY2(!Session.WaitForPicker().isEmpty(), "a left click opened no picker");
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>from the tray</strong>"), 5000);
}

void tst_E2EActivation::okButtonClickInserts()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("clicked"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    ClickAt(PickerButtonCenter(picker, OkButton), 1);
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>clicked</b>"), 5000);
}

void tst_E2EActivation::searchFindsAndInserts()
{
    SetClipboard("the user's clipboard");
    Session.SelectText(QStringLiteral("found"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    // The default library's "Emphasis", found by a part of its name, wherever it is.
    Key(QStringLiteral("slash"));
    Type(QStringLiteral("emph"));
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>found</em>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("the user's clipboard"), 3000);
}

void tst_E2EActivation::clickedRowsAreShownAndRemembered()
{
    // A row chosen with the mouse must leave the picker as the same row chosen with the keys
    // does: selected, with its hint and preview, in the list that has the focus.
    using namespace PickerActions;
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("clicked"));
    Key(QStringLiteral("F12"));
    QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    const ListRows rows = MeasureRows(picker);
    QVERIFY2(rows.Pitch > 0, "the group list's rows were not found on the screen");
    Key(QStringLiteral("Right"));
    for (int row = 0; row < 3; ++row)
        Key(QStringLiteral("Down"));
    const QImage byKeys = ScreenshotWithoutPointer(picker);
    for (int row = 0; row < 3; ++row)
        Key(QStringLiteral("Up"));
    Key(QStringLiteral("Left"));
    ClickRow(picker, rows, TagList, 3);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenshotWithoutPointer(picker) == byKeys, 3000);
    // The clicked tag is the group's remembered one: reopened, Enter inserts it.
    Key(QStringLiteral("Escape"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 3000);
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>clicked</em>"), 5000);

    // A clicked group shows its tags on its remembered one, and Enter inserts that.
    Session.SelectText(QStringLiteral("listed"));
    Key(QStringLiteral("F12"));
    picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Key(QStringLiteral("Down"));
    const QImage groupByKeys = ScreenshotWithoutPointer(picker);
    Key(QStringLiteral("Up"));
    Key(QStringLiteral("Right"));
    ClickRow(picker, rows, GroupList, 1);
    QTRY_VERIFY_WITH_TIMEOUT(ScreenshotWithoutPointer(picker) == groupByKeys, 3000);
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<li>listed</li>"), 5000);
}

void tst_E2EActivation::groupHotKeyOpensOnItsGroup()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("item"));
    Key(QStringLiteral("ctrl+alt+l"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    // The focus is in the tag list, on the group's remembered tag: Enter inserts it.
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<li>item</li>"), 5000);
}

void tst_E2EActivation::hotKeysDisabledDoNothing()
{
    QVERIFY(Session.UseTestLibrary(false));
    SetClipboard("untouched clipboard");
    Session.SelectText(QStringLiteral("plain"));
    Key(QStringLiteral("ctrl+alt+b"));
    Key(QStringLiteral("ctrl+alt+l"));
    QThread::msleep(800);
    QVERIFY(WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty());
    QCOMPARE(EditorText(), QStringLiteral("plain"));
    QCOMPARE(ClipboardContent(), QByteArray("untouched clipboard"));
    // The activation hot key still works.
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("Escape"));
}

void tst_E2EActivation::awkwardSelections_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");

    // Line breaks around the selection stay outside the tag: nothing selected is lost.
    QTest::newRow("line breaks at both ends") << "\nabc\n"
                                              << true << "00"
                                              << "\n<b>abc</b>\n";
    QTest::newRow("several lines") << "one\ntwo" << true << "00"
                                   << "<b>one\ntwo</b>";
    QTest::newRow("nothing selected") << "text" << false << "00"
                                      << "text<b></b>";
    QTest::newRow("text-mode tag") << "sel" << true << "01"
                                   << "selEND";
    QTest::newRow("no end tag") << "line" << true << "02"
                                << "<hr>line";
}

void tst_E2EActivation::awkwardSelections()
{
    QFETCH(QString, typed);
    QFETCH(bool, selectAll);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QString());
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
    QVERIFY(!Session.WaitForPicker().isEmpty());
    for (const QChar key : keys)
        Key(QString(key));
    // Reading the editor selects all; the paste must have landed first.
    QThread::msleep(1500);
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), result, 5000);
}

void tst_E2EActivation::zenityEntry_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("F12 and the picker") << QStringList{u"F12"_s, u"0"_s, u"0"_s};
    QTest::newRow("tag hot key") << QStringList{u"ctrl+alt+b"_s};
}

void tst_E2EActivation::zenityEntry()
{
    QFETCH(QStringList, keys);
    QVERIFY(Session.UseTestLibrary(true));
    SetClipboard("zenity's user");
    QProcess zenity;
    zenity.start(QStringLiteral("zenity"), {QStringLiteral("--entry"), QStringLiteral("--text=Say"),
                                            QStringLiteral("--entry-text=in a dialog")});
    QVERIFY(zenity.waitForStarted());
    const QString window = WaitForWindow(QStringLiteral("zenity"));
    QVERIFY(!window.isEmpty());
    Activate(window);
    Key(QStringLiteral("ctrl+a"));
    for (const QString &key : keys) {
        if (key == u"0")
            QVERIFY(!Session.WaitForPicker().isEmpty());
        Key(key);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("zenity's user"), 5000);
    // Enter closes the dialog, which prints what its entry holds.
    Activate(window);
    Key(QStringLiteral("Return"));
    QVERIFY(zenity.waitForFinished(5000));
    QCOMPARE(zenity.readAllStandardOutput().trimmed(), QByteArray("<b>in a dialog</b>"));
}

void tst_E2EActivation::clipboardImageComesBack()
{
    QVERIFY(Session.UseTestLibrary(true));
    const QString image = Session.Folder.filePath(QStringLiteral("dot.png"));
    Run(QStringLiteral("convert"),
        {QStringLiteral("-size"), QStringLiteral("4x4"), QStringLiteral("xc:blue"), image});
    QFile file(image);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    SetClipboard(png, QStringLiteral("image/png"));
    Session.SelectText(QStringLiteral("picture"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>picture</b>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(QStringLiteral("image/png")), png, 3000);
}

void tst_E2EActivation::clipboardCopiedInTheEditorComesBackAsItWas()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QString());
    Type(QStringLiteral("first"));
    Key(QStringLiteral("Return"));
    Type(QStringLiteral("second"));
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+c"));
    QThread::msleep(200);
    Key(QStringLiteral("ctrl+alt+b"));
    QThread::msleep(1500);
    // GTK offers the text with LF and, as "text/plain", with CR LF: each comes back as it was.
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("first\nsecond"), 3000);
    QCOMPARE(ClipboardContent(QStringLiteral("text/plain;charset=utf-8")),
             QByteArray("first\r\nsecond"));
    QCOMPARE(EditorText(), QStringLiteral("<b>first\nsecond</b>"));
}

void tst_E2EActivation::f12WhileOpen_data()
{
    QTest::addColumn<bool>("fromTheEditor");
    QTest::addColumn<QString>("inserted");
    // Pressed in the picker, F12 leaves it as it is.
    QTest::newRow("in the picker") << false << "<b>once</b> more";
    // Pressed in another window after selecting new text there, F12 closes the old picker as
    // Cancel and starts over with the new selection, which the old one would have overwritten.
    QTest::newRow("in the editor") << true << "once <b>more</b>";
}

void tst_E2EActivation::f12WhileOpen()
{
    QFETCH(bool, fromTheEditor);
    QFETCH(QString, inserted);
    QVERIFY(Session.UseTestLibrary(true));
    SetClipboard("kept");
    Session.SelectText(QStringLiteral("once more"));
    Key(QStringLiteral("ctrl+Home"));
    Key(QStringLiteral("shift+ctrl+Right"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    if (fromTheEditor) {
        Activate(Session.EditorWindow);
        Key(QStringLiteral("End"));
        Key(QStringLiteral("shift+ctrl+Left"));
    }
    Key(QStringLiteral("F12"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.WaitForPicker(), 5000);
    QThread::msleep(300);
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    // Read only once the paste has landed: reading selects all, and a paste that lands after
    // that would replace the whole text.
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept"), 5000);
    QThread::msleep(300);
    QCOMPARE(EditorText(), inserted);
}

void tst_E2EActivation::twoTagHotKeysInQuickSuccession_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("secondHeld");
    QTest::newRow("two taps") << 100 << 0;
    // While B is down, X hands every key to the program that grabbed the hot key: a paste
    // played then would never reach the editor.
    QTest::newRow("second key held while the first pastes") << 0 << 400;
}

void tst_E2EActivation::twoTagHotKeysInQuickSuccession()
{
    QFETCH(int, gap);
    QFETCH(int, secondHeld);
    QVERIFY(Session.UseTestLibrary(true));
    SetClipboard("mine");
    Session.SelectText(QStringLiteral("twice"));
    // The second press comes while the first insertion is still pasting.
    Key(QStringLiteral("ctrl+alt+b"));
    QThread::msleep(gap);
    if (secondHeld == 0) {
        Key(QStringLiteral("ctrl+alt+b"));
    } else {
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+b")});
        QThread::msleep(secondHeld);
        Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("b")});
        Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
    }
    // Both are inserted, one after the other, and the clipboard comes back. The editor is read
    // only once the clipboard has rested: reading it presses Ctrl+A, which would mix with the
    // second paste's keys.
    QDeadlineTimer deadline(10000);
    bool rested = false;
    while (!rested && !deadline.hasExpired()) {
        QThread::msleep(200);
        if (ClipboardContent() != "mine")
            continue;
        QThread::msleep(1500);
        rested = ClipboardContent() == "mine";
    }
    QVERIFY2(rested, "the clipboard did not come back");
    QCOMPARE(EditorText(), QStringLiteral("<b>twice</b><b></b>"));
}

void tst_E2EActivation::fortyActivationsInARow()
{
    // Twenty rounds of each entry, one after the other: what one activation leaves behind (a
    // key held, the clipboard not given back, a waiting activation) shows in the next.
    QVERIFY(Session.UseTestLibrary(true));
    SetClipboard("kept through 40 rounds");
    for (int round = 0; round < 40; ++round) {
        const QString text = QStringLiteral("round %1").arg(round);
        Session.SelectText(text);
        if (round % 2 == 0) {
            Key(QStringLiteral("F12"));
            QVERIFY2(!Session.WaitForPicker().isEmpty(), qPrintable(text));
            Key(QStringLiteral("0"));
            Key(QStringLiteral("0"));
        } else {
            Key(QStringLiteral("ctrl+alt+b"));
        }
        // The clipboard comes back last; only then is the editor read (reading presses Ctrl+A,
        // which must not meet the activation's own key events).
        QThread::msleep(300);
        QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("kept through 40 rounds"), 5000);
        QCOMPARE(EditorText(), QStringLiteral("<b>%1</b>").arg(text));
    }
}

void tst_E2EActivation::aMegabyteSelection()
{
    QVERIFY(Session.UseTestLibrary(true));
    // A megabyte of lines, put into the editor by pasting it.
    QByteArray page;
    for (int line = 0; page.size() < 1024 * 1024; ++line)
        page += QByteArray::number(line).rightJustified(7, '0') + " quilltag wraps this line\n";
    SetClipboard(page);
    Session.SelectText(QString());
    Key(QStringLiteral("ctrl+v"));
    QThread::msleep(3000);
    SetClipboard("mine");
    Activate(Session.EditorWindow);
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+alt+b"));
    // Both transfers of a megabyte go in pieces; the clipboard comes back after the paste.
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("mine"), 20000);
    // The editor saves its text to its file, read here whole.
    QThread::msleep(1000);
    Key(QStringLiteral("ctrl+s"));
    const QString path = Session.Folder.filePath(QStringLiteral("page.html"));
    // The last line's line break stays after the closing tag.
    const QByteArray wrapped = "<b>" + page.chopped(1) + "</b>\n";
    QTRY_COMPARE_WITH_TIMEOUT(ReadTestFile(path).size(), wrapped.size(), 10000);
    QVERIFY(ReadTestFile(path) == wrapped);
}

void tst_E2EActivation::silentClipboardOwnerLosesNothing()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("kept selection"));
    {
        Program owner(QStringLiteral(QUILLTAG_SILENT_OWNER));
        QCOMPARE(owner.NextLine(), QStringLiteral("owner"));
        Activate(Session.EditorWindow);
        Key(QStringLiteral("F12"));
        // After Qt's wait for an answer the program says why, in a box of its own.
        QString box;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(box = WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")))
                 .isEmpty(),
            15000);
        Activate(box);
        Key(QStringLiteral("Return"));
        QThread::msleep(500);
        QCOMPARE(EditorText(), QStringLiteral("kept selection"));
        // It asked the silent owner, and took the clipboard away from it neither for the
        // capture nor afterwards.
        QStringList said;
        for (QString line; !(line = owner.NextLine(500)).isEmpty();)
            said << line;
        QVERIFY2(said.contains(u"asked"_s), qPrintable(said.join(u' ')));
        QVERIFY2(!said.contains(u"lost"_s), qPrintable(said.join(u' ')));
    }
    // Once that program is gone, the next activation works.
    Session.SelectText(QStringLiteral("after"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>after</b>"), 5000);
}

void tst_E2EActivation::pickerScreenshotForTheCatalogue()
{
    // The picker as a new user meets it, at a size the software catalogues show well; saved
    // where QUILLTAG_CATALOGUE_SCREENSHOT says (scripts/screenshot.sh puts it in the tree).
    Session.SelectText(QStringLiteral("Quilltag"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY(!picker.isEmpty());
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowsize"), picker, QStringLiteral("720"), QStringLiteral("460")});
    Key(QStringLiteral("Right"));
    QTRY_COMPARE_WITH_TIMEOUT(WindowGeometry(picker).size(), QSize(720, 460), 3000);
    QThread::msleep(500);
    const QImage shot = PickerActions::ScreenshotWithoutPointer(picker);
    Key(QStringLiteral("Escape"));
    QCOMPARE(shot.size(), QSize(720, 460));
    // A picture of the window, not of an empty screen: the lists, the panes and the toolbar.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7) {
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    }
    QVERIFY2(colours.size() > 20, "the screenshot is nearly of one colour");
    const QString target = qEnvironmentVariable("QUILLTAG_CATALOGUE_SCREENSHOT",
                                                Session.Folder.filePath(u"picker.png"_s));
    QVERIFY(shot.save(target, "PNG"));
}

QTEST_GUILESS_MAIN(tst_E2EActivation)
#include "tst_e2e_activation.moc"
