// SPDX-License-Identifier: GPL-3.0-or-later
// Exchange groups, exchange tags and copy tag data: their key dialogs and how the picker
// follows the moved content, with empty items shown and hidden.
#include "ModalDriver.h"
#include "PickerFixture.h"
#include "PickerParts.h"
#include "ScriptedAnswers.h"
#include "ui/commands/ExchangeCommands.h"
#include "ui/dialogs/TfrmXGroups.h"
#include "ui/dialogs/TfrmXTags.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"
#include "ui/widgets/SlotKeyEdit.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the picker's exchange and copy commands, and the two key dialogs behind them, mostly
// through simulated key presses. A modal dialog blocks its caller, so each test first registers
// what to do in the dialog, with OnNextModal or AnswerKeys, and then calls Execute or triggers an
// action. The earlier tests run the dialogs alone and check which keys they take, when they beep
// and what they return. The later ones call Show and SelectSlot, run a command, and compare the
// library, the lists and the current slot.
class tst_ExchangeCommands : public QObject, public PickerFixture
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every data row, not once per function. The rows rely on it: each
    // row of a test expects, say, Forms in group F or Bold in slot B again.
    void init() { SetUp(); }
    // Runs after each row even when a check failed early, for example before a dialog had opened
    // to use up the act registered for it.
    void cleanup() { CancelModalActs(); }
    void groupKeyField_data();
    void groupKeyField();
    void tagKeyFieldsBeepOnBackspace();
    void pastedTextIsNeverAKey();
    void tagDialogWordings_data();
    void tagDialogWordings();
    void exchangeGroupsMovesTheSelection_data();
    void exchangeGroupsMovesTheSelection();
    void exchangeGroupsShowsTheRememberedTag();
    void exchangeTagsAcrossGroups_data();
    void exchangeTagsAcrossGroups();
    void exchangeWithItselfChangesNothing_data();
    void exchangeWithItselfChangesNothing();
    void copyTag_data();
    void copyTag();

private:
    // Answers the next key dialog by typing Keys into its first field (and, after a Tab,
    // into the second) and pressing Enter.
    void AnswerKeys(const QString &First, const QString &Second = QString());
};

void tst_ExchangeCommands::AnswerKeys(const QString &First, const QString &Second)
{
    // The strings are captured by value because the lambda runs later, when the dialog opens, and
    // by then AnswerKeys has returned and its arguments may be gone.
    OnNextModal([First, Second](QDialog *Dialog) {
        QWidget *field = Dialog->focusWidget();
        QTest::keyClicks(field, First);
        // Without a second key there is no Tab, which suits the group dialog with its one key
        // field.
        if (!Second.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Tab);
            // The focus is asked for again because Tab has just moved it; field still points to
            // the first edit.
            QTest::keyClicks(Dialog->focusWidget(), Second);
        }
        QTest::keyClick(Dialog->focusWidget(), Qt::Key_Return);
    });
}

void tst_ExchangeCommands::groupKeyField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("okEnabled");
    QTest::newRow("lower-case letter") << "b"
                                       << "B" << 0 << true;
    QTest::newRow("digit") << "7"
                           << "7" << 0 << true;
    // A refused key beeps and leaves the field as it was, so the offered "0" stays and OK remains
    // enabled.
    QTest::newRow("full stop") << "."
                               << "0" << 1 << true;
    // The comma and the semicolon beep once each, then x is accepted in upper case: two beeps, and
    // "X" shown.
    QTest::newRow("punctuation and a letter") << ",;x"
                                              << "X" << 2 << true;
}

void tst_ExchangeCommands::groupKeyField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(bool, okEnabled);
    // These locals are filled by reference while the dialog is open and compared after Execute has
    // returned. ok starts as false, the opposite of what the rows expect, so a lambda that did not
    // run cannot pass.
    QString label;
    QString field;
    bool ok = false;
    OnNextModal([&](QDialog *Dialog) {
        label = XGroupsDialog->lblChar->text();
        // The key is selected, so the first slot key typed replaces it.
        QTest::keyClicks(XGroupsDialog->edtChar, typed);
        field = XGroupsDialog->edtChar->text();
        // Read before the Backspace below, which disables OK.
        ok = XGroupsDialog->btnOk->isEnabled();
        // Backspace empties the field, and OK cannot be pressed then, not even by Enter.
        QTest::keyClick(XGroupsDialog->edtChar, Qt::Key_End);
        QTest::keyClick(XGroupsDialog->edtChar, Qt::Key_Backspace);
        QVERIFY(XGroupsDialog->edtChar->text().isEmpty());
        QVERIFY(!XGroupsDialog->btnOk->isEnabled());
        QTest::keyClick(XGroupsDialog->edtChar, Qt::Key_Return);
        // Enter on the empty field must leave the dialog open; the reject() that follows is what
        // makes Execute return false.
        QVERIFY(Dialog->isVisible());
        Dialog->reject();
    });
    QChar other;
    QVERIFY(!XGroupsDialog->Execute(u'0', other));
    QCOMPARE(label, QStringLiteral("Exchange \"0\" with"));
    QCOMPARE(field, shown);
    QCOMPARE(ok, okEnabled);
    // The count covers the whole life of the dialog. The rows with 0 beeps therefore also show
    // that Backspace and Enter on the empty field are silent here, unlike Backspace in the tag
    // dialog.
    QCOMPARE(Windows.Requests.count(QStringLiteral("beep")), beeps);
}

void tst_ExchangeCommands::tagKeyFieldsBeepOnBackspace()
{
    OnNextModal([&](QDialog *Dialog) {
        QTest::keyClick(XTagsDialog->edtTag, Qt::Key_End);
        QTest::keyClick(XTagsDialog->edtTag, Qt::Key_Backspace);
        // In this dialog Backspace is refused: the key stays and one beep is recorded, where the
        // group dialog's field would be emptied.
        QCOMPARE(XTagsDialog->edtTag->text(), QStringLiteral("B"));
        QTest::keyClick(XTagsDialog->edtTag, Qt::Key_Tab);
        QCOMPARE(Dialog->focusWidget(), XTagsDialog->edtGroup);
        QTest::keyClicks(XTagsDialog->edtGroup, QStringLiteral("l"));
        QTest::keyClick(XTagsDialog->edtGroup, Qt::Key_Return);
    });
    QChar tag;
    QChar group;
    // Mind the order of the keys: the source goes in as group, then tag, but the answer comes back
    // as tag, then group. Tag B is returned as offered, and the typed l comes back as L.
    QVERIFY(XTagsDialog->Execute(true, u'0', u'B', tag, group));
    QCOMPARE(tag, QChar(u'B'));
    QCOMPARE(group, QChar(u'L'));
    QCOMPARE(Windows.Requests.count(QStringLiteral("beep")), 1);
}

void tst_ExchangeCommands::pastedTextIsNeverAKey()
{
    // What a paste through the field's menu may bring: OK stays off, and no key comes back.
    OnNextModal([&](QDialog *Dialog) {
        // setText() sends no key event, so a filter on key presses does not see this text. It
        // reaches the field the way pasted text would, and the dialog has to judge the text
        // itself.
        XGroupsDialog->edtChar->setText(QStringLiteral("#"));
        QVERIFY(!XGroupsDialog->btnOk->isEnabled());
        XGroupsDialog->edtChar->setText(QStringLiteral("q"));
        QCOMPARE(XGroupsDialog->edtChar->text(), QStringLiteral("Q"));
        XGroupsDialog->edtChar->setText(QStringLiteral("é"));
        // Calling accept() goes around the OK button, so its disabled state does not matter here.
        // The false result below shows that Execute checks the final text again before handing
        // back a key.
        Dialog->accept();
    });
    QChar other;
    QVERIFY(!XGroupsDialog->Execute(u'0', other));
}

void tst_ExchangeCommands::tagDialogWordings_data()
{
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<QString>("first");
    QTest::newRow("exchange") << true << "Exchange tag \"5\" from group \"A\" with";
    QTest::newRow("copy") << false << "Copy tag \"5\" from group \"A\" with";
}

void tst_ExchangeCommands::tagDialogWordings()
{
    QFETCH(bool, exchange);
    QFETCH(QString, first);
    QString label;
    QString fields;
    OnNextModal([&](QDialog *Dialog) {
        label = XTagsDialog->lblSource->text();
        // Both fields open filled with the source slot, tag first: tag 5 of group A reads "5A".
        fields = XTagsDialog->edtTag->text() + XTagsDialog->edtGroup->text();
        QCOMPARE(Dialog->focusWidget(), XTagsDialog->edtTag);
        Dialog->reject();
    });
    QChar tag;
    QChar group;
    QVERIFY(!XTagsDialog->Execute(exchange, u'A', u'5', tag, group));
    QCOMPARE(label, first);
    QCOMPARE(fields, QStringLiteral("5A"));
    // The first label tells exchange from copy; the window title is expected to be the same for
    // both rows.
    QCOMPARE(XTagsDialog->windowTitle(), QStringLiteral("Exchange tags"));
}

void tst_ExchangeCommands::exchangeGroupsMovesTheSelection_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("groupsAfter");
    // The list of groups stays empty in this row because the test reads it only when empty items
    // are hidden.
    QTest::newRow("shown, toolbar") << true << "tbtExchangeGroups" << QStringList();
    QTest::newRow("hidden, menu") << false << "mniXGroup"
                                  << QStringList({u"0\tText"_s, u"L\tLists"_s, u"Z\tForms"_s});
}

void tst_ExchangeCommands::exchangeGroupsMovesTheSelection()
{
    QFETCH(bool, showEmpty);
    QFETCH(QString, command);
    QFETCH(QStringList, groupsAfter);
    // The group remembers tag 3 and takes it along.
    Library.GroupByKey(u'F')->SelectedTag = u'3';
    Show(showEmpty);
    SelectSlot(u'F', u'3');
    // The answer has to be registered before trigger(), which does not return until the dialog is
    // closed. The typed z arrives as key Z.
    AnswerKeys(QStringLiteral("z"));
    Command(command)->trigger();
    QCOMPARE(Library.GroupByKey(u'Z')->Name, QStringLiteral("Forms"));
    QVERIFY(Library.GroupByKey(u'F')->IsEmpty());
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'Z'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'3'));
    // With empty items shown, both keys keep a row, so the rows are looked up by key and F is
    // expected with nothing after its tab. With empty items hidden, F drops out and Z appears, so
    // the whole list is compared.
    if (showEmpty) {
        QCOMPARE(GroupList(*Picker)->item(Picker->GroupRowOf(u'F'))->text(), QStringLiteral("F\t"));
        QCOMPARE(GroupList(*Picker)->item(Picker->GroupRowOf(u'Z'))->text(),
                 QStringLiteral("Z\tForms"));
    } else {
        QCOMPARE(Lines(GroupList(*Picker)), groupsAfter);
        // The tag pane must list the moved group's content, not that of the group left behind in
        // F.
        QCOMPARE(Lines(TagList(*Picker)), QStringList{u"3\tInput"_s});
    }
}

void tst_ExchangeCommands::exchangeGroupsShowsTheRememberedTag()
{
    // Tag B is selected, but group 0 remembers P: after the move, P is selected, and the panes
    // show P, not B.
    Show();
    SelectSlot(u'0', u'B');
    AnswerKeys(QStringLiteral("9"));
    PickerAction(*Picker, u"tbtExchangeGroups"_s)->trigger();
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'9'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'P'));
    // The preview is compared as well as the keys, since a pane still showing B would contain the
    // strong tag here.
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<p>%1</p>").arg(TfrmTags::SelectionMarker()));
}

void tst_ExchangeCommands::exchangeTagsAcrossGroups_data()
{
    QTest::addColumn<bool>("showEmpty");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void tst_ExchangeCommands::exchangeTagsAcrossGroups()
{
    QFETCH(bool, showEmpty);
    Show(showEmpty);
    SelectSlot(u'0', u'B');
    AnswerKeys(QStringLiteral("4"), QStringLiteral("L"));
    PickerAction(*Picker, u"mniXTags"_s)->trigger();
    // The bold tag, with its hot key, now in slot 4 of group L, and the picker there.
    const TTag &moved = *Library.TagByKey(u'L', u'4');
    QCOMPARE(moved.Name, QStringLiteral("Bold"));
    // An exchange takes the hot key along with the name. This differs from copying, where the
    // destination keeps its own.
    QCOMPARE(moved.HotKey, TShortCut(scCtrl | scAlt | 'B'));
    QVERIFY(Library.TagByKey(u'0', u'B')->IsEmpty());
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'L'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'4'));
    QCOMPARE(TagList(*Picker)->currentItem()->text(), QStringLiteral("4\tBold"));
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<strong>%1</strong>").arg(TfrmTags::SelectionMarker()));
    if (!showEmpty)
        QCOMPARE(Lines(TagList(*Picker)), QStringList({u"1\tItem"_s, u"4\tBold"_s}));
    // The group it left no longer lists it, or lists it empty.
    Picker->SelectGroup(u'0');
    // The test looks for the full text of the line, not just key B, because with empty items shown
    // a line for slot B may still be there without the name.
    QCOMPARE(Lines(TagList(*Picker)).contains(u"B\tBold"_s), false);
}

void tst_ExchangeCommands::exchangeWithItselfChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("groups") << "tbtExchangeGroups";
    QTest::newRow("tags") << "tbtExchangeTags";
}

void tst_ExchangeCommands::exchangeWithItselfChangesNothing()
{
    QFETCH(QString, command);
    Show();
    SelectSlot(u'0', u'B');
    // The whole library is saved after the slot has been selected, so a difference in the later
    // comparison can come only from the command.
    const QByteArray before = Library.SaveToData();
    const QStringList tags = Lines(TagList(*Picker));
    // The dialog offers the current slot; Enter takes it.
    OnNextModal([](QDialog *Dialog) { QTest::keyClick(Dialog->focusWidget(), Qt::Key_Return); });
    Command(command)->trigger();
    QCOMPARE(Library.SaveToData(), before);
    QCOMPARE(Lines(TagList(*Picker)), tags);
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
}

void tst_ExchangeCommands::copyTag_data()
{
    // Two characters, tag key first and group key second: "1L" is tag 1 in group L.
    QTest::addColumn<QString>("destination"); // tag key, group key
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("nameAfter");
    QTest::newRow("empty slot") << "70" << false << true << "Bold";
    // Slot 9 of group 0 gets its hot key in copyTag. A hot key alone does not count as data, so no
    // question is expected.
    QTest::newRow("only a hot key: empty") << "90" << false << true << "Bold";
    QTest::newRow("not empty, Yes") << "1L" << true << true << "Bold";
    QTest::newRow("not empty, No") << "1L" << true << false << "Item";
    // The source slot is itself not empty, so copying B onto B still asks before overwriting.
    QTest::newRow("onto itself, Yes") << "B0" << true << true << "Bold";
}

void tst_ExchangeCommands::copyTag()
{
    QFETCH(QString, destination);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    QFETCH(QString, nameAfter);
    const QChar tag = destination[0];
    const QChar group = destination[1];
    // This must come before the next line: for destination "90" the same slot is read there, and
    // Alt+N is the hot key that has to survive the copy.
    Library.TagByKey(u'0', u'9')->HotKey = scAlt | 'N';
    // A copy of the value, taken before the command runs, so that it still holds the old hot key
    // when the slot is compared afterwards.
    const TShortCut hotKey = Library.TagByKey(group, tag)->HotKey;
    Show();
    SelectSlot(u'0', u'B');
    // Has to exist before the command is triggered, because it supplies the answer to the
    // overwrite question and records the questions asked.
    ScriptedAnswers user({yes});
    AnswerKeys(QString(tag), QString(group));
    PickerAction(*Picker, u"tbtCopyTag"_s)->trigger();
    QCOMPARE(user.Questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(user.Questions[0],
                 QStringLiteral("Destination tag is not empty.\rOverwrite data?"));
    const TTag &copied = *Library.TagByKey(group, tag);
    QCOMPARE(copied.Name, nameAfter);
    // The destination keeps its own hot key; the source is unchanged.
    QCOMPARE(copied.HotKey, hotKey);
    QCOMPARE(Library.TagByKey(u'0', u'B')->Name, QStringLiteral("Bold"));
    QCOMPARE(Library.TagByKey(u'0', u'B')->HotKey, TShortCut(scCtrl | scAlt | 'B'));
    // yes is also true in the rows without a question, so it stands for "the copy took place". The
    // picker then moves to the destination, for example "7\tBold" for "70"; after a No it stays on
    // the source slot.
    if (yes) {
        QCOMPARE(Picker->CurrentGroupKey(), group);
        QCOMPARE(Picker->CurrentTagKey(), tag);
        QCOMPARE(TagList(*Picker)->currentItem()->text(), QString(tag) + u'\t' + nameAfter);
    } else {
        QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
        QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    }
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file, so its generated code has to be compiled here.
QTEST_MAIN(tst_ExchangeCommands)
#include "tst_exchange_commands.moc"
