// SPDX-License-Identifier: GPL-3.0-or-later
// The picker's editing commands (load, save, the clears, group and tag properties) from the
// toolbar and the context menu, with empty items shown and hidden, on the offscreen platform.
#include "ModalDriver.h"
#include "PickerFixture.h"
#include "PickerParts.h"
#include "ScriptedAnswers.h"
#include "TestFiles.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "ui/commands/LibraryCommands.h"
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

// Exercises the picker's editing commands by triggering their actions and then checking the
// library data, the rows and selection of both lists, and the questions or errors raised. Qt Test
// runs init before every test function or data row, so each starts from a fresh SetUp. A test then
// shows the picker, selects a slot, sets up the scripted answers and dialog acts, and only then
// triggers the command. That order matters because the dialogs are modal: trigger() does not
// return until they close, so whatever answers them must already be in place.
class tst_LibraryCommands : public QObject, public PickerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // A test can end with a dialog act still waiting, as when it proves that no dialog opens.
    // Those acts capture the test's locals by reference, so one that fired in a later test would
    // write to variables that no longer exist.
    void cleanup() { CancelModalActs(); }
    void toolbarAndMenuInTheirOrder();
    void everyButtonShowsAtTheDesignedWidth();
    void editButtonsFollowHideEmpty();
    void rightButtonSelectsQuietlyAndOpensTheMenuOnRelease();
    void commandsWithoutARowDoNothing_data();
    void commandsWithoutARowDoNothing();
    void clearsAskFirst_data();
    void clearsAskFirst();
    void clearTag_data();
    void clearTag();
    void clearGroup_data();
    void clearGroup();
    void clearAllSelectsTheFirstGroup_data();
    void clearAllSelectsTheFirstGroup();
    void loadReplacesTheLibrary_data();
    void loadReplacesTheLibrary();
    void loadAnsweredNoShowsNoFileDialog();
    void loadRefusals_data();
    void loadRefusals();
    void saveAsksBeforeOverwriting_data();
    void saveAsksBeforeOverwriting();
    void saveFailureIsReported();
    void fileDialogsKeepTheirNamesForTheRun();
    void loadOffersTheLibrariesThatComeWithTheProgram_data();
    void loadOffersTheLibrariesThatComeWithTheProgram();
    void editTagRewritesItsRow_data();
    void editTagRewritesItsRow();
    void editTagThatEmptiesTheTagWhileHidden();
    void editGroupRewritesItsRow();
};

// A failed check here makes Qt Test skip the test function itself, so no test goes on to read or
// write files in a temporary folder that could not be created.
void tst_LibraryCommands::init()
{
    SetUp();
    QVERIFY(Folder->isValid());
}

void tst_LibraryCommands::toolbarAndMenuInTheirOrder()
{
    QStringList toolbar;
    // Separators are kept as markers, so the comparison covers the grouping as well as the order:
    // a button moved across a separator fails just as a missing one does.
    for (const QAction *action : Toolbar(*Picker)->actions())
        toolbar << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    QCOMPARE(toolbar, QStringList({u"Load tags"_s,
                                   u"Save tags"_s,
                                   u"|"_s,
                                   u"Print tags"_s,
                                   u"|"_s,
                                   u"Find tag"_s,
                                   u"Find next tag"_s,
                                   u"|"_s,
                                   u"Hide empty items"_s,
                                   u"|"_s,
                                   u"Group properties"_s,
                                   u"Tag properties"_s,
                                   u"|"_s,
                                   u"Exchange groups"_s,
                                   u"Exchange tags"_s,
                                   u"Copy tag data"_s,
                                   u"|"_s,
                                   u"Clear all"_s,
                                   u"Clear group"_s,
                                   u"Clear tag"_s}));
    QStringList menu;
    for (const QAction *action : ListMenu(*Picker)->actions())
        menu << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The ampersands are part of the comparison, so a changed access key fails too. The menu has
    // no entry for hiding empty items; that command is on the toolbar alone.
    QCOMPARE(menu, QStringList({u"&Load tags..."_s, u"&Save tags..."_s, u"-"_s, u"&Print..."_s,
                                u"-"_s, u"&Find tag..."_s, u"Find &next tag"_s, u"-"_s,
                                u"&Group properties..."_s, u"&Tag properties..."_s, u"-"_s,
                                u"&Exchange groups..."_s, u"E&xchange tags..."_s, u"-"_s,
                                u"Clear &all tags"_s, u"Clear gro&up"_s, u"Clear ta&g"_s}));
    // Nothing has been searched for at this point, so there is nothing to find next.
    QVERIFY(!PickerAction(*Picker, u"tbtFindNext"_s)->isEnabled());
    QVERIFY(PickerAction(*Picker, u"tbtHideEmpty"_s)->isCheckable());
    // Every button has a picture, from the theme or the program's own.
    for (const QAction *action : Toolbar(*Picker)->actions())
        QVERIFY(action->isSeparator() || !action->icon().pixmap(18, 18).isNull());
}

void tst_LibraryCommands::everyButtonShowsAtTheDesignedWidth()
{
    // The window has to be shown first: isVisible() is false for any child of a hidden window, and
    // the layout gives the buttons their final geometry only then.
    Show();
    // The width is pinned because it decides whether the buttons fit. Adding a button or widening
    // the icons at 407 pixels can push the last ones into the overflow menu, which the loop below
    // detects.
    QCOMPARE(Picker->width(), 407);
    for (QAction *action : Toolbar(*Picker)->actions()) {
        const QWidget *button = Toolbar(*Picker)->widgetForAction(action);
        QVERIFY(button);
        // None is left to the toolbar's overflow menu.
        QVERIFY2(button->isVisible(), qPrintable(action->toolTip()));
        // A button is a child of the toolbar, so its geometry is already in the toolbar's
        // coordinates and can be compared with rect() without mapping.
        QVERIFY(Toolbar(*Picker)->rect().contains(button->geometry()));
    }
}

// Hiding empty items disables the editing buttons but not the matching menu items. Triggering a
// disabled action does nothing, so tests that edit with empty items hidden must go through the
// "mni" actions rather than the "tbt" ones.
void tst_LibraryCommands::editButtonsFollowHideEmpty()
{
    Show();
    const QStringList editing = {u"tbtGroup"_s,        u"tbtTag"_s,     u"tbtExchangeGroups"_s,
                                 u"tbtExchangeTags"_s, u"tbtCopyTag"_s, u"tbtClearAll"_s,
                                 u"tbtClearGroup"_s,   u"tbtClearTag"_s};
    for (const QString &name : editing)
        QVERIFY(Command(name)->isEnabled());
    // The action is checkable, so each trigger toggles it: this one hides the empty items and the
    // second, further down, shows them again.
    PickerAction(*Picker, u"tbtHideEmpty"_s)->trigger();
    for (const QString &name : editing)
        QVERIFY2(!Command(name)->isEnabled(), qPrintable(name));
    QVERIFY(Command(QStringLiteral("tbtLoad"))->isEnabled());
    QVERIFY(Command(QStringLiteral("tbtSave"))->isEnabled());
    QVERIFY(Command(QStringLiteral("tbtFind"))->isEnabled());
    QVERIFY(Command(QStringLiteral("tbtPrint"))->isEnabled());
    // The menu's own actions stay enabled throughout, which is how a tag or group can still be
    // edited or cleared while empty items are hidden.
    for (const QAction *item : ListMenu(*Picker)->actions())
        QVERIFY(item->isEnabled());
    PickerAction(*Picker, u"tbtHideEmpty"_s)->trigger();
    for (const QString &name : editing)
        QVERIFY(Command(name)->isEnabled());
}

void tst_LibraryCommands::rightButtonSelectsQuietlyAndOpensTheMenuOnRelease()
{
    Show();
    // This makes P the tag that group 0 remembers, so the press on B below can be seen to move the
    // current row without changing that memory.
    SelectSlot(u'0', u'P');
    QWidget *viewport = TagList(*Picker)->viewport();
    // visualItemRect() gives viewport coordinates, which is why the mouse events are sent to the
    // viewport and not to the list widget.
    const QPoint onB =
        TagList(*Picker)->visualItemRect(TagList(*Picker)->item(Picker->TagRowOf(u'B'))).center();
    QTest::mousePress(viewport, Qt::RightButton, {}, onB);
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    // No selection-change handling: the group's remembered tag stays.
    QCOMPARE(Library.GroupByKey(u'0')->SelectedTag, QChar(u'P'));
    QVERIFY(!ListMenu(*Picker)->isVisible());
    QTest::mouseRelease(viewport, Qt::RightButton, {}, onB);
    // The menu is polled for because it may open only once events have been processed. It is
    // hidden straight afterwards so that the popup does not take the mouse events that follow.
    QTRY_VERIFY(ListMenu(*Picker)->isVisible());
    ListMenu(*Picker)->hide();

    // The command acts on the row the right button chose (the list may have scrolled to it).
    ScriptedAnswers user;
    SelectSlot(u'0', u'P');
    const QPoint onBNow =
        TagList(*Picker)->visualItemRect(TagList(*Picker)->item(Picker->TagRowOf(u'B'))).center();
    QTest::mouseClick(viewport, Qt::RightButton, {}, onBNow);
    QTRY_VERIFY(ListMenu(*Picker)->isVisible());
    PickerAction(*Picker, u"mniClearTag"_s)->trigger();
    ListMenu(*Picker)->hide();
    // B cleared and P untouched shows that the command uses the current row, not the tag the group
    // remembers, which is still P here.
    QVERIFY(Library.TagByKey(u'0', u'B')->IsEmpty());
    QVERIFY(!Library.TagByKey(u'0', u'P')->IsEmpty());
}

// Makes six rows: each of the four commands without a group, and the two whose names contain "Tag"
// once more with a group selected but no tag.
void tst_LibraryCommands::commandsWithoutARowDoNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("noGroup");
    for (const char *command :
         {"mniGroupProperties", "mniTagProperties", "mniClearGroup", "mniClearTag"}) {
        QTest::addRow("%s, no group row", command) << command << true;
        if (QByteArray(command).contains("Tag"))
            QTest::addRow("%s, no tag row", command) << command << false;
    }
}

void tst_LibraryCommands::commandsWithoutARowDoNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, noGroup);
    Show();
    {
        // Without a selected row, as the program leaves a list after some commands.
        TTabListBox *list = noGroup ? GroupList(*Picker) : TagList(*Picker);
        // With the list's signals blocked, the picker does not react to losing its row and cannot
        // select another. The enclosing scope ends the blocking before the command runs.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(-1);
    }
    // The blocked signal would normally have led to the tag list being refilled, so it is refilled
    // by hand to match having no group.
    if (noGroup)
        Picker->FillTagList();
    const QByteArray before = Library.SaveToData();
    ScriptedAnswers user;
    bool dialogShown = false;
    // Should a dialog open after all, it is noted and rejected. Without the rejection the modal
    // loop would hang the test instead of failing it.
    OnNextModal([&](QDialog *Dialog) {
        dialogShown = true;
        Dialog->reject();
    });
    Command(command)->trigger();
    // Runs the event loop for a moment so that a dialog opened with a delay is caught before the
    // checks.
    QTest::qWait(50);
    QVERIFY(!dialogShown);
    QVERIFY(user.Questions.isEmpty());
    QCOMPARE(Library.SaveToData(), before);
}

// Crosses three commands with both answers, giving six rows. The texts are compared exactly,
// including the carriage return that separates their two sentences.
void tst_LibraryCommands::clearsAskFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    const QList<std::pair<const char *, QString>> clears = {
        {"tbtClearAll", QStringLiteral("All tags data will be cleared.\rContinue?")},
        {"tbtClearGroup", QStringLiteral("All current group data and all contained tags data "
                                         "will be cleared.\rContinue?")},
        {"mniClearTag", QStringLiteral("All current tag data will be cleared.\rContinue?")}};
    for (const auto &[command, question] : clears) {
        QTest::addRow("%s, Yes", command) << command << question << true;
        QTest::addRow("%s, No", command) << command << question << false;
    }
}

void tst_LibraryCommands::clearsAskFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    Show();
    SelectSlot(u'0', u'B');
    const QStringList groupLines = Lines(GroupList(*Picker));
    const QStringList tagLines = Lines(TagList(*Picker));
    ScriptedAnswers user({yes});
    Command(command)->trigger();
    QCOMPARE(user.Questions, QStringList{question});
    // One check serves all three commands, because slot B of group 0 is the current tag, lies in
    // the current group and is part of the library. Whichever command ran, it is empty exactly
    // when the answer was Yes.
    QCOMPARE(Library.TagByKey(u'0', u'B')->IsEmpty(), yes);
    if (!yes) {
        QCOMPARE(Lines(GroupList(*Picker)), groupLines);
        QCOMPARE(Lines(TagList(*Picker)), tagLines);
        QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    }
    // Hot keys stay whatever is cleared.
    QCOMPARE(Library.TagByKey(u'0', u'B')->HotKey, TShortCut(scCtrl | scAlt | 'B'));
    QCOMPARE(Library.GroupByKey(u'0')->HotKey, TShortCut(scCtrl | scAlt | 'T'));
}

// The first row leaves its expected lists empty because clearTag() does not read them when empty
// items are shown. In the last row, 3 is the only tag in F, so F disappears and group 0 is
// selected with P, the tag it remembers, rather than with its first row B.
void tst_LibraryCommands::clearTag_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<QChar>("group");
    QTest::addColumn<QChar>("tag");
    QTest::addColumn<QStringList>("groupsAfter");
    QTest::addColumn<QStringList>("tagsAfter");
    QTest::addColumn<QChar>("groupSelected");
    QTest::addColumn<QChar>("tagSelected");
    QTest::newRow("shown: the row keeps its place, key and tab only")
        << true << QChar(u'0') << QChar(u'B') << QStringList() << QStringList() << QChar(u'0')
        << QChar(u'B');
    QTest::newRow("hidden: the tag's row goes, the first row is selected")
        << false << QChar(u'0') << QChar(u'P')
        << QStringList({u"0\tText"_s, u"F\tForms"_s, u"L\tLists"_s}) << QStringList({u"B\tBold"_s})
        << QChar(u'0') << QChar(u'B');
    QTest::newRow("hidden: the group's last tag takes the group's row with it")
        << false << QChar(u'F') << QChar(u'3') << QStringList({u"0\tText"_s, u"L\tLists"_s})
        << QStringList({u"B\tBold"_s, u"P\tParagraph"_s}) << QChar(u'0') << QChar(u'P');
}

void tst_LibraryCommands::clearTag()
{
    QFETCH(bool, showEmpty);
    QFETCH(QChar, group);
    QFETCH(QChar, tag);
    QFETCH(QStringList, groupsAfter);
    QFETCH(QStringList, tagsAfter);
    QFETCH(QChar, groupSelected);
    QFETCH(QChar, tagSelected);
    Show(showEmpty);
    SelectSlot(group, tag);
    ScriptedAnswers user;
    PickerAction(*Picker, u"mniClearTag"_s)->trigger();
    QVERIFY(Library.TagByKey(group, tag)->IsEmpty());
    if (showEmpty) {
        QCOMPARE(TagList(*Picker)->count(), 36);
        // All 36 slots keep a row when empty items are shown. A cleared one is reduced to its key
        // and a tab, so slot B reads "B" plus the tab with no label after it.
        QCOMPARE(TagList(*Picker)->item(Picker->TagRowOf(tag))->text(), QString(tag) + u'\t');
        QCOMPARE(GroupList(*Picker)->count(), 36);
    } else {
        QCOMPARE(Lines(GroupList(*Picker)), groupsAfter);
        QCOMPARE(Lines(TagList(*Picker)), tagsAfter);
    }
    QCOMPARE(Picker->CurrentGroupKey(), groupSelected);
    QCOMPARE(Picker->CurrentTagKey(), tagSelected);
}

void tst_LibraryCommands::clearGroup_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void tst_LibraryCommands::clearGroup()
{
    QFETCH(bool, showEmpty);
    Show(showEmpty);
    SelectSlot(u'L', u'1');
    // Taken before the command, so that the check afterwards proves the cleared group kept its
    // position and not merely that some row has its key.
    const int row = GroupList(*Picker)->currentRow();
    ScriptedAnswers user;
    PickerAction(*Picker, u"mniClearGroup"_s)->trigger();
    QVERIFY(Library.GroupByKey(u'L')->IsEmpty());
    QCOMPARE(Library.GroupByKey(u'L')->Name, QString());
    if (showEmpty) {
        // In its place, with its key only; its tags all listed with their keys only.
        QCOMPARE(GroupList(*Picker)->item(row)->text(), QStringLiteral("L\t"));
        QCOMPARE(Picker->CurrentGroupKey(), QChar(u'L'));
        QCOMPARE(TagList(*Picker)->count(), 36);
        for (const QString &line : Lines(TagList(*Picker)))
            QCOMPARE(line.size(), 2);
    } else {
        // Group L's row goes and no other group is selected in its place, which leaves the tag
        // list and the hint pane empty. This differs from clearing a group's last tag, after which
        // group 0 is selected.
        QCOMPARE(Lines(GroupList(*Picker)), QStringList({u"0\tText"_s, u"F\tForms"_s}));
        QCOMPARE(Picker->CurrentGroupKey(), QChar());
        QCOMPARE(TagList(*Picker)->count(), 0);
        QCOMPARE(HintPane(*Picker)->toPlainText(), QString());
    }
}

void tst_LibraryCommands::clearAllSelectsTheFirstGroup_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void tst_LibraryCommands::clearAllSelectsTheFirstGroup()
{
    QFETCH(bool, showEmpty);
    Show(showEmpty);
    // Starts away from group 0, so that finding it selected afterwards shows that the command
    // moved the selection.
    SelectSlot(u'L', u'1');
    ScriptedAnswers user;
    PickerAction(*Picker, u"mniClearAll"_s)->trigger();
    // The name is checked apart from IsEmpty(), so the test does not depend on whether a group's
    // name counts towards its being empty.
    for (const auto &group : Library.GroupList)
        QVERIFY(group->IsEmpty() && group->Name.isEmpty());
    if (showEmpty) {
        QCOMPARE(GroupList(*Picker)->count(), 36);
        QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
        // The tag that group remembered.
        QCOMPARE(Picker->CurrentTagKey(), QChar(u'P'));
    } else {
        // With everything empty and empty items hidden there is no row left to select, and the
        // current group key is a null QChar.
        QCOMPARE(GroupList(*Picker)->count(), 0);
        QCOMPARE(TagList(*Picker)->count(), 0);
        QCOMPARE(Picker->CurrentGroupKey(), QChar());
    }
}

void tst_LibraryCommands::loadReplacesTheLibrary_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<QChar>("firstGroup");
    QTest::newRow("shown: group 0") << true << QChar(u'0');
    QTest::newRow("hidden: the first non-empty group") << false << QChar(u'K');
}

// Builds a library whose only content is tag 2 in group K, saves it to a file and loads it over
// the fixture's library. The old selection L/1 must not survive the load.
void tst_LibraryCommands::loadReplacesTheLibrary()
{
    QFETCH(bool, showEmpty);
    QFETCH(QChar, firstGroup);
    TTags other;
    TTagGroup &group = *other.GroupByKey(u'K');
    group.Name = QStringLiteral("Kept");
    // Makes 2 the remembered tag of K, which is the tag expected to be current once K is selected
    // after the load.
    group.SelectedTag = u'2';
    group.TagByKey(u'2')->Name = QStringLiteral("Two");
    group.TagByKey(u'2')->Hint = QStringLiteral("The second");
    group.TagByKey(u'2')->HotKey = scAlt | 'Q';
    const QString fileName = Folder->filePath(QStringLiteral("other.tag"));
    other.SaveToFile(fileName);

    Show(showEmpty);
    SelectSlot(u'L', u'1');
    ScriptedAnswers user;
    AnswerFileDialog(fileName);
    PickerAction(*Picker, u"mniLoadTags"_s)->trigger();
    QCOMPARE(user.Questions, QStringList{QStringLiteral("All tags will be replaced.\rContinue?")});
    // Comparing the serialised form of both libraries covers the whole content at once, including
    // leftovers of the old library in slots the file leaves empty.
    QCOMPARE(Library.SaveToData(), other.SaveToData());
    QCOMPARE(GroupList(*Picker)->count(), showEmpty ? 36 : 1);
    QCOMPARE(Picker->CurrentGroupKey(), firstGroup);
    // K is looked up by its key because its row depends on the mode: it is the only row when empty
    // items are hidden, but one of 36, and not the selected one, when they are shown.
    QCOMPARE(GroupList(*Picker)->item(Picker->GroupRowOf(u'K'))->text(), QStringLiteral("K\tKept"));
    if (!showEmpty) {
        QCOMPARE(Lines(TagList(*Picker)), QStringList{QStringLiteral("2\tTwo")});
        QCOMPARE(Picker->CurrentTagKey(), QChar(u'2'));
        // The pane's text depends on which list has the focus. The tag's hint is expected with the
        // tag list focused, while editGroupRewritesItsRow focuses the group list and expects the
        // group's hint.
        TagList(*Picker)->setFocus();
        Picker->RefreshPanes();
        QCOMPARE(HintPane(*Picker)->toPlainText(), QStringLiteral("The second"));
    }
}

void tst_LibraryCommands::loadAnsweredNoShowsNoFileDialog()
{
    Show();
    const QByteArray before = Library.SaveToData();
    ScriptedAnswers user({false});
    bool shown = false;
    // Waits for a dialog that must not appear: the question comes first, and answering No ends the
    // command before any file is chosen.
    AnswerFileDialog(QStringLiteral("/nonexistent.tag"), &shown);
    PickerAction(*Picker, u"tbtLoad"_s)->trigger();
    QTest::qWait(50);
    QVERIFY(!shown);
    QCOMPARE(Library.SaveToData(), before);
    // A cancelled file dialog: nothing either.
    ScriptedAnswers again;
    AnswerFileDialog(QString(), &shown);
    PickerAction(*Picker, u"tbtLoad"_s)->trigger();
    // The same flag that stayed false above must now be set, which proves that the dialog did open
    // and that cancelling it is what left the library alone.
    QVERIFY(shown);
    QCOMPARE(Library.SaveToData(), before);
}

// A refusal arrives either as a message or as an error, and an empty column means that channel
// must stay silent. The "*" stands for exactly one error that contains the file's path, since the
// rest of its wording is not fixed here. Empty content means the file is not created at all.
void tst_LibraryCommands::loadRefusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::newRow("no magic") << QByteArray("Hello\r\nworld\r\n")
                              << "Wrong format or corrupted file.\rLoading is impossible."
                              << "";
    QTest::newRow("version not a number") << QByteArray("KMTFxy\r\n") << ""
                                          << "Invalid file format.";
    QTest::newRow("missing file") << QByteArray() << ""
                                  << "*";
}

void tst_LibraryCommands::loadRefusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, error);
    const QString fileName = Folder->filePath(QStringLiteral("bad.tag"));
    if (!content.isEmpty())
        QVERIFY(WriteTestFile(fileName, content));
    Show(false);
    SelectSlot(u'L', u'1');
    // The library, the rows and the selection are recorded before the load, because a refused file
    // must be rejected before anything in the library or the picker is replaced.
    const QByteArray before = Library.SaveToData();
    const QStringList groupLines = Lines(GroupList(*Picker));
    ScriptedAnswers user;
    AnswerFileDialog(fileName);
    PickerAction(*Picker, u"tbtLoad"_s)->trigger();
    QCOMPARE(user.Messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (error == u"*") {
        QCOMPARE(user.Errors.size(), 1);
        QVERIFY2(user.Errors.first().contains(QDir::toNativeSeparators(fileName)),
                 qPrintable(user.Errors.first()));
    } else {
        QCOMPARE(user.Errors, error.isEmpty() ? QStringList() : QStringList{error});
    }
    // Nothing lost, nothing moved.
    QCOMPARE(Library.SaveToData(), before);
    QCOMPARE(Lines(GroupList(*Picker)), groupLines);
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'L'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'1'));
}

// In the new-file row no question is asked, so the answer is not used there. It is still set to
// true because the final comparison takes it to mean that the library was written.
void tst_LibraryCommands::saveAsksBeforeOverwriting_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("yes");
    QTest::newRow("new file: no question") << false << true;
    QTest::newRow("existing file, Yes") << true << true;
    QTest::newRow("existing file, No") << true << false;
}

void tst_LibraryCommands::saveAsksBeforeOverwriting()
{
    QFETCH(bool, exists);
    QFETCH(bool, yes);
    const QString fileName = Folder->filePath(QStringLiteral("library.tag"));
    if (exists)
        QVERIFY(WriteTestFile(fileName, "old content"));
    Show();
    ScriptedAnswers user({yes});
    AnswerFileDialog(fileName);
    PickerAction(*Picker, u"mniSaveTags"_s)->trigger();
    if (exists) {
        QCOMPARE(user.Questions,
                 QStringList{QStringLiteral("File \"%1\" already exists.\rOverwrite?")
                                 .arg(QDir::toNativeSeparators(fileName))});
    } else {
        QVERIFY(user.Questions.isEmpty());
    }
    // Answering No to an existing file leaves "old content" in place. Both other rows expect
    // exactly the bytes that SaveToData() gives.
    QCOMPARE(ReadTestFile(fileName), yes ? Library.SaveToData() : QByteArray("old content"));
    QVERIFY(user.Errors.isEmpty());
}

// The parent folder does not exist, so the file cannot be created whatever the permissions are.
// The failure must be reported once, and no file may be left behind.
void tst_LibraryCommands::saveFailureIsReported()
{
    Show();
    const QString fileName = Folder->filePath(QStringLiteral("no such folder/library.tag"));
    ScriptedAnswers user;
    AnswerFileDialog(fileName);
    PickerAction(*Picker, u"tbtSave"_s)->trigger();
    QCOMPARE(user.Errors.size(), 1);
    QVERIFY(!QFileInfo::exists(fileName));
}

void tst_LibraryCommands::fileDialogsKeepTheirNamesForTheRun()
{
    QCOMPARE(Commands->OpenTagsDialog()->windowTitle(), QStringLiteral("Load Quilltag Tags"));
    QCOMPARE(Commands->SaveTagsDialog()->windowTitle(), QStringLiteral("Save Quilltag Tags"));
    QCOMPARE(Commands->OpenTagsDialog()->nameFilters(),
             QStringList({u"Quilltag tag files (*.tag)"_s, u"Any files (*.*)"_s}));
    QCOMPARE(Commands->SaveTagsDialog()->nameFilters(),
             QStringList({u"Quilltag tag files (*.tag)"_s}));
    Show();
    // A name without an extension gets ".tag".
    ScriptedAnswers user;
    AnswerFileDialog(Folder->filePath(QStringLiteral("backup")));
    PickerAction(*Picker, u"tbtSave"_s)->trigger();
    const QString saved = Folder->filePath(QStringLiteral("backup.tag"));
    QVERIFY(QFileInfo::exists(saved));
    QString offered;
    QString folder;
    // The second opening only reads what the dialog offers and then rejects it. Both the name,
    // with its added extension, and the folder must have been carried over from the first save.
    OnNextModal([&](QDialog *Dialog) {
        auto *files = static_cast<QFileDialog *>(Dialog);
        // "fileNameEdit" is the name of the field inside Qt's own file dialog. A native dialog has
        // no such child, so this lookup relies on the Qt dialog being used.
        offered = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = files->directory().absolutePath();
        Dialog->reject();
    });
    PickerAction(*Picker, u"tbtSave"_s)->trigger();
    QCOMPARE(offered, QStringLiteral("backup.tag"));
    QCOMPARE(folder, QDir(Folder->path()).absolutePath());
}

void tst_LibraryCommands::loadOffersTheLibrariesThatComeWithTheProgram_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("not there") << false;
}

void tst_LibraryCommands::loadOffersTheLibrariesThatComeWithTheProgram()
{
    QFETCH(bool, installed);
    const QString libraries = QDir(Folder->path()).absoluteFilePath(QStringLiteral("libraries"));
    TTags markdown;
    markdown.GroupByKey(u'0')->TagByKey(u'0')->Name = QStringLiteral("Strong");
    if (installed) {
        QVERIFY(QDir().mkpath(libraries));
        markdown.SaveToFile(libraries + QStringLiteral("/Markdown.tag"));
    }
    // Has to come before the first load, since the dialog's starting folder is decided by then. In
    // the "not there" row the folder has not been created.
    Commands->OfferLibraries(libraries);
    Show();
    ScriptedAnswers user;
    QString folder;
    QList<QUrl> sidebar;
    OnNextModal([&](QDialog *Dialog) {
        auto *files = static_cast<QFileDialog *>(Dialog);
        folder = files->directory().absolutePath();
        sidebar = files->sidebarUrls();
        if (installed) {
            // Typed, as a user does: Qt 6.8's selectFile leaves the focused name field alone.
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("Markdown.tag"));
            Dialog->accept();
        } else {
            Dialog->reject();
        }
    });
    PickerAction(*Picker, u"tbtLoad"_s)->trigger();
    // The first opening shows the libraries, and the side bar keeps them at hand.
    QCOMPARE(folder, installed ? libraries : QDir::homePath());
    QCOMPARE(sidebar.contains(QUrl::fromLocalFile(libraries)), installed);
    if (installed)
        QCOMPARE(Library.SaveToData(), markdown.SaveToData());
}

// The label after the key follows the option: with labels by tag the edited row reads "b", the new
// tag text, and with labels by name it reads "Bolder". The option is stored as an int because the
// column is declared as one.
void tst_LibraryCommands::editTagRewritesItsRow_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QString>("row");
    QTest::newRow("shown, labels by tag") << true << int(tlTags) << "B\tb";
    QTest::newRow("shown, labels by name") << true << int(tlNames) << "B\tBolder";
    QTest::newRow("hidden, labels by name") << false << int(tlNames) << "B\tBolder";
}

void tst_LibraryCommands::editTagRewritesItsRow()
{
    QFETCH(bool, showEmpty);
    QFETCH(int, labels);
    QFETCH(QString, row);
    // Set before the picker is shown, so that the lists are first filled with the labels under
    // test.
    Options.TagLabels = labels;
    Show(showEmpty);
    SelectSlot(u'0', u'B');
    const int place = TagList(*Picker)->currentRow();
    // Runs while trigger() is still waiting on the dialog. Clicking OK closes it, so by the time
    // trigger() returns the edit has been applied and the row can be checked.
    OnNextModal([&](QDialog *) {
        TagDialog->edtName->setText(QStringLiteral("Bolder"));
        TagDialog->edtHint->setText(QStringLiteral("Heavier"));
        TagDialog->edtTag->setText(QStringLiteral("b"));
        TagDialog->chbClosed->setChecked(true);
        TagDialog->btnOk->click();
    });
    PickerAction(*Picker, u"mniTagProperties"_s)->trigger();
    QCOMPARE(TagList(*Picker)->item(place)->text(), row);
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    QCOMPARE(HintPane(*Picker)->toPlainText(), QStringLiteral("Heavier"));
    // Ticking the closed box adds the end tag. The preview therefore shows the selection marker
    // between "<b>" and "</b>", where the selected text would go.
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<b>%1</b>").arg(TfrmTags::SelectionMarker()));

    // Cancel leaves the picker exactly as it was.
    const QStringList lines = Lines(TagList(*Picker));
    OnNextModal([&](QDialog *Dialog) {
        TagDialog->edtName->setText(QStringLiteral("Never"));
        Dialog->reject();
    });
    PickerAction(*Picker, u"mniTagProperties"_s)->trigger();
    QCOMPARE(Lines(TagList(*Picker)), lines);
    QCOMPARE(Library.TagByKey(u'0', u'B')->Name, QStringLiteral("Bolder"));
}

// Emptying a tag through its properties differs from clearing it: the clear command removes the
// row at once when empty items are hidden, while the edit only rewrites the row it was opened on.
void tst_LibraryCommands::editTagThatEmptiesTheTagWhileHidden()
{
    Options.TagLabels = tlNames;
    Show(false);
    SelectSlot(u'0', u'B');
    OnNextModal([&](QDialog *) {
        TagDialog->edtName->clear();
        TagDialog->edtTag->clear();
        TagDialog->btnOk->click();
    });
    PickerAction(*Picker, u"mniTagProperties"_s)->trigger();
    QVERIFY(Library.TagByKey(u'0', u'B')->IsEmpty());
    // Its row stays, with an empty label, until the list is next rebuilt.
    QCOMPARE(Lines(TagList(*Picker)), QStringList({u"B\t"_s, u"P\tParagraph"_s}));
}

void tst_LibraryCommands::editGroupRewritesItsRow()
{
    Show();
    SelectSlot(u'L', u'1');
    const int place = GroupList(*Picker)->currentRow();
    // Gives the group list the focus so that the hint pane shows the group's hint, not the tag's,
    // when it is checked after the edit.
    GroupList(*Picker)->setFocus();
    OnNextModal([&](QDialog *) {
        GroupDialog->edtName->setText(QStringLiteral("All lists"));
        GroupDialog->edtHint->setText(QStringLiteral("ul, ol and li"));
        GroupDialog->btnOk->click();
    });
    PickerAction(*Picker, u"tbtGroup"_s)->trigger();
    QCOMPARE(GroupList(*Picker)->item(place)->text(), QStringLiteral("L\tAll lists"));
    QCOMPARE(GroupList(*Picker)->count(), 36);
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'L'));
    QCOMPARE(HintPane(*Picker)->toPlainText(), QStringLiteral("ul, ol and li"));

    // A name on an empty group adds no row while empty items are hidden.
    PickerAction(*Picker, u"tbtHideEmpty"_s)->trigger();
    const QStringList hidden = Lines(GroupList(*Picker));
    SelectSlot(u'0', u'B');
    OnNextModal([&](QDialog *) {
        GroupDialog->edtName->setText(QStringLiteral("Text styles"));
        GroupDialog->btnOk->click();
    });
    // Goes through the menu's action because the toolbar's group button is disabled while empty
    // items are hidden. The edit must rewrite row 0 in place and leave the number of rows as it
    // was.
    PickerAction(*Picker, u"mniGroupProperties"_s)->trigger();
    QCOMPARE(GroupList(*Picker)->count(), hidden.size());
    QCOMPARE(GroupList(*Picker)->item(0)->text(), QStringLiteral("0\tText styles"));
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_LibraryCommands)
#include "tst_library_commands.moc"
