// SPDX-License-Identifier: GPL-3.0-or-later
// Editing the library in the picker on a real desktop, as a user does it: a tag edited through
// the toolbar and used at once, and kept over a restart; the library saved, cleared and loaded
// back through the real file dialogs.
#include "Desktop.h"
#include "PickerActions.h"
#include "QuilltagSession.h"

#include <QFileInfo>
#include <QTest>
#include <QThread>

using namespace Desktop;
using namespace PickerActions;

namespace {

// Picks a tag in the picker by its group key and tag key, as a user types them.
void PickByKeys(QuilltagSession &Session, const QString &Text, const QString &Group,
                const QString &Tag)
{
    Session.SelectText(Text);
    Key(QStringLiteral("F12"));
    QVERIFY2(!Session.WaitForPicker().isEmpty(), "the picker did not open");
    Key(Group);
    Key(Tag);
}

} // namespace

class tst_E2EEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh"); }
    void init() { QVERIFY(Session.BeginTest()); }
    void cleanup() { Session.EndTest(); }
    void cleanupTestCase() { Session.EndSuite(); }
    void editedTagWorksAtOnceAndAfterARestart();
    void saveClearAllAndLoadBack();
    void exchangedTagsKeepTheirHotKeys();
    void findByAWordOfTheHintAndInsert();

private:
    QuilltagSession Session;
};

void tst_E2EEditing::editedTagWorksAtOnceAndAfterARestart()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("home page"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");

    // The picker opens on group 0 with its remembered tag 0, b.
    ClickToolButton(picker, TagProperties);
    const QString dialog =
        WaitForWindow(QStringLiteral("^Tag Properties - 0 0$"), QStringLiteral("--name"));
    QVERIFY2(!dialog.isEmpty(), "the tag properties button did not open the dialog");
    // The name is selected for typing over; the other fields by their labels' keys. Selecting
    // and copying in the fields must leave the editor's selection and its copy alone.
    Type(QStringLiteral("Home link"));
    Key(QStringLiteral("alt+k"));
    Key(QStringLiteral("ctrl+alt+k"));
    Key(QStringLiteral("alt+p"));
    Type(QStringLiteral("href=\"index.html\""));
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+c"));
    Key(QStringLiteral("shift+Tab"));
    Key(QStringLiteral("shift+Tab"));
    Key(QStringLiteral("ctrl+a"));
    Type(QStringLiteral("a"));
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);

    // At once through the picker...
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<a href=\"index.html\">home page</a>"),
                              5000);
    // ...and through its new hot key, which the watch took when the picker closed.
    Session.SelectText(QStringLiteral("docs"));
    Key(QStringLiteral("ctrl+alt+k"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<a href=\"index.html\">docs</a>"),
                              5000);
    // The old hot key inserts nothing any more.
    Session.SelectText(QStringLiteral("bold"));
    Key(QStringLiteral("ctrl+alt+b"));
    QThread::msleep(1000);
    QCOMPARE(EditorText(), QStringLiteral("bold"));

    // Kept over a restart.
    Session.StopApp();
    QVERIFY(Session.StartApp());
    Session.SelectText(QStringLiteral("again"));
    Key(QStringLiteral("ctrl+alt+k"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<a href=\"index.html\">again</a>"),
                              5000);
}

void tst_E2EEditing::saveClearAllAndLoadBack()
{
    QVERIFY(Session.UseTestLibrary(true));
    // The library as stored, for comparing.
    const QString reference = Session.Folder.filePath(QStringLiteral("reference.tag"));
    Session.StopApp();
    Run(QStringLiteral(QUILLTAG_TOOL), {QStringLiteral("export"), reference});
    const QByteArray listing = Listing(reference);
    QVERIFY(listing.contains("Emphasis"));
    QVERIFY(Session.StartApp());

    Session.SelectText(QStringLiteral("kept"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");

    const QString saved = Session.Folder.filePath(QStringLiteral("saved.tag"));
    ClickToolButton(picker, Save);
    QVERIFY2(ChooseFile(QStringLiteral("Save Quilltag Tags"), saved), "no save dialog");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(saved), 5000);
    QCOMPARE(Listing(saved), listing);

    ClickToolButton(picker, ClearAll);
    AnswerYes(picker);
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);

    // Load through the lists' context menu: released right button, then the item's key.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), picker, QStringLiteral("60"),
         QStringLiteral("80"), QStringLiteral("click"), QStringLiteral("3")});
    QThread::msleep(500);
    Key(QStringLiteral("l"));
    AnswerYes(picker);
    // Typed without its suffix, as users do: Qt's dialog matches "saved" to the file it lists
    // and, when its field has not yet taken the focus, writes "saved.tag" into it while the
    // typing goes on, which made "saved.tag.tag" once on a busy machine.
    QVERIFY2(ChooseFile(QStringLiteral("Load Quilltag Tags"),
                        Session.Folder.filePath(QStringLiteral("saved"))),
             "no open dialog");
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);

    // The library as it was: cancel the picker, let the program store its run, and list it.
    Key(QStringLiteral("Escape"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 5000);
    QCOMPARE(EditorText(), QStringLiteral("kept"));
    Session.StopApp();
    const QString stored = Session.Folder.filePath(QStringLiteral("stored.tag"));
    Run(QStringLiteral(QUILLTAG_TOOL), {QStringLiteral("export"), stored});
    QCOMPARE(Listing(stored), listing);
}

void tst_E2EEditing::exchangedTagsKeepTheirHotKeys()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("unchanged"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");
    // b (group 0, tag 0) with li (group 1, tag 3), keys typed into the dialog.
    ClickToolButton(picker, ExchangeTags);
    QVERIFY2(!WaitForWindow(QStringLiteral("^Exchange tags$"), QStringLiteral("--name")).isEmpty(),
             "the exchange tags button did not open the dialog");
    Type(QStringLiteral("3"));
    Key(QStringLiteral("Tab"));
    Type(QStringLiteral("1"));
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);
    Key(QStringLiteral("Escape"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 5000);
    QCOMPARE(EditorText(), QStringLiteral("unchanged"));

    // Each slot now inserts the other tag...
    PickByKeys(Session, QStringLiteral("item"), QStringLiteral("0"), QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<li>item</li>"), 5000);
    PickByKeys(Session, QStringLiteral("bold"), QStringLiteral("1"), QStringLiteral("3"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>bold</b>"), 5000);
    // ...and b's hot key, which moved with it, still inserts b.
    Session.SelectText(QStringLiteral("still bold"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>still bold</b>"), 5000);
}

void tst_E2EEditing::findByAWordOfTheHintAndInsert()
{
    QVERIFY(Session.UseTestLibrary(true));
    Session.SelectText(QStringLiteral("found"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");
    ClickToolButton(picker, Find);
    QVERIFY2(!WaitForWindow(QStringLiteral("^Find Tag$"), QStringLiteral("--name")).isEmpty(),
             "the find button did not open the dialog");
    Type(QStringLiteral("stress"));
    Key(QStringLiteral("alt+i")); // look in the hints too
    QThread::msleep(300);         // the box is clicked after a short show of its press
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);
    // The match is selected in the tag list, which has the focus: Enter inserts it.
    Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<em>found</em>"), 5000);
}

QTEST_MAIN(tst_E2EEditing)
#include "tst_e2e_editing.moc"
