// SPDX-License-Identifier: GPL-3.0-or-later
// Find tag and find next tag: the dialog, its settings, and where each search starts.
#include "ModalDriver.h"
#include "PickerFixture.h"
#include "PickerParts.h"
#include "ScriptedAnswers.h"
#include "ui/commands/FindCommands.h"
#include "ui/dialogs/TfrmFind.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the find dialog and the two commands that use it, searching a small library whose very
// last slot is filled as well. A test registers its answer to the dialog, usually through
// AnswerFind, before it triggers Find; Find next opens no dialog and works from the text and
// fields already held. Results are read from the picker's current slot, and failed searches from
// the messages that ScriptedAnswers collects. Several tests depend on the default in which only
// the Tag box is checked.
class tst_FindCommands : public QObject, public PickerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { CancelModalActs(); }
    void okNeedsATextAndAField();
    void boxesInTheirTabOrder();
    void findStartsAtTheFirstSlotAndGoesOn();
    void findInTheChosenFields_data();
    void findInTheChosenFields();
    void lastSlotThenNotFound();
    void findNextBeforeAnyFind();
    void cancelledFindKeepsItsTextButNotItsBoxes();
    void theGroupRemembersTheMatch();

private:
    // Answers the find dialog with Text and, when given, only these boxes checked.
    void AnswerFind(const QString &Text, const QStringList &Boxes = {});
};

void tst_FindCommands::init()
{
    // Must come first: the lines below write into the library it prepares. The texts put into slot
    // Z Z are what the searches for "small" and "line" find.
    SetUp();
    // Far down the library, in its very last slot.
    TTag &last = *Library.TagByKey(u'Z', u'Z');
    last.Name = QStringLiteral("Last");
    last.HtmlTag = QStringLiteral("small");
    last.Hint = QStringLiteral("the end of the line");
}

void tst_FindCommands::AnswerFind(const QString &Text, const QStringList &Boxes)
{
    // Text and Boxes are captured by value, since the dialog opens only after this function has
    // returned.
    OnNextModal([this, Text, Boxes](QDialog *) {
        FindDialog->edtText->setText(Text);
        // An empty list leaves the boxes as the dialog opened them. It cannot be used to ask for
        // all boxes unchecked.
        if (!Boxes.isEmpty()) {
            for (QCheckBox *box : FindDialog->grbWhere->findChildren<QCheckBox *>())
                box->setChecked(Boxes.contains(box->objectName()));
            // setChecked() does not emit clicked(), so the state of OK is refreshed explicitly. It
            // matters because click() does nothing on a disabled button, and the dialog would then
            // stay open.
            FindDialog->UpdateOkButton();
        }
        FindDialog->btnOk->click();
    });
}

void tst_FindCommands::okNeedsATextAndAField()
{
    // Both flags start as the opposite of what is expected, so the test fails if the lambda does
    // not run.
    bool withText = false;
    bool withoutField = true;
    OnNextModal([&](QDialog *Dialog) {
        QVERIFY(!FindDialog->btnOk->isEnabled());
        QTest::keyClicks(FindDialog->edtText, QStringLiteral("b"));
        withText = FindDialog->btnOk->isEnabled();
        // Tag is the one box checked by default. Clicking it off leaves no field to search, and OK
        // must go off although there is a text.
        FindDialog->chbTag->click();
        withoutField = FindDialog->btnOk->isEnabled();
        Dialog->reject();
    });
    QVERIFY(!FindDialog->Execute());
    QVERIFY(withText);
    QVERIFY(!withoutField);
}

void tst_FindCommands::boxesInTheirTabOrder()
{
    QStringList order;
    QWidget *widget = FindDialog->edtText;
    // Nine stops are expected after the text field: six boxes, then three buttons. The dialog need
    // not be open for this, as the focus chain exists without it.
    for (int i = 0; i < 9; ++i) {
        widget = widget->nextInFocusChain();
        // The focus chain also holds widgets that Tab does not stop at, such as the group box
        // around the check boxes if it takes no focus; they are skipped.
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(order,
             QStringList({u"chbTextBefore"_s, u"chbTextAfter"_s, u"chbName"_s, u"chbHint"_s,
                          u"chbTag"_s, u"chbParams"_s, u"btnHelp"_s, u"btnOk"_s, u"btnCancel"_s}));
}

void tst_FindCommands::findStartsAtTheFirstSlotAndGoesOn()
{
    Show();
    // A later tag is selected: Find still starts at group 0, tag 0.
    SelectSlot(u'L', u'1');
    ScriptedAnswers user;
    AnswerFind(QStringLiteral("p"));
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'0'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'P'));
    // After a match the keyboard focus is in the tag list, not just the selection.
    QCOMPARE(Picker->focusWidget(), TagList(*Picker));
    QVERIFY(PickerAction(*Picker, u"tbtFindNext"_s)->isEnabled());
    // On from the slot after the match, across groups.
    PickerAction(*Picker, u"tbtFindNext"_s)->trigger();
    // The search matches part of a text: "p" is found in "input", the tag of slot F 3.
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'F'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'3'));
    PickerAction(*Picker, u"mniFindNext"_s)->trigger();
    QCOMPARE(user.Messages, QStringList{u"Cannot find \"p\"."_s});
    // A failed search disables the toolbar button, while the menu item stays enabled and can be
    // chosen again.
    QVERIFY(!PickerAction(*Picker, u"tbtFindNext"_s)->isEnabled());
    QVERIFY(PickerAction(*Picker, u"mniFindNext"_s)->isEnabled());
    // The selection stays on the last match.
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'F'));
}

void tst_FindCommands::findInTheChosenFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("boxes");
    // Group key first, then tag key, so "0B" is tag B in group 0. An empty value means that no
    // match is expected.
    QTest::addColumn<QString>("slot");
    // The word is the name of slot 0 B, whose tag is "strong"; with only Tag checked it must not
    // be found.
    QTest::newRow("tag only: names ignored") << "bold" << QStringList{u"chbTag"_s} << "";
    QTest::newRow("name, any case") << "BOLD" << QStringList{u"chbName"_s} << "0B";
    QTest::newRow("hint") << "line" << QStringList{u"chbHint"_s} << "ZZ";
    // Forms is the name of group F. Even with names and hints both searched, only those of tags
    // count.
    QTest::newRow("group names never") << "Forms" << QStringList{u"chbName"_s, u"chbHint"_s} << "";
}

void tst_FindCommands::findInTheChosenFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, boxes);
    QFETCH(QString, slot);
    Show();
    ScriptedAnswers user;
    AnswerFind(text, boxes);
    PickerAction(*Picker, u"mniFind"_s)->trigger();
    // Without a match the message is the whole result, and it repeats the text as typed. The
    // current slot is not compared in this case.
    if (slot.isEmpty()) {
        QCOMPARE(user.Messages, QStringList{QStringLiteral("Cannot find \"%1\".").arg(text)});
        return;
    }
    QCOMPARE(QString(Picker->CurrentGroupKey()) + Picker->CurrentTagKey(), slot);
    QVERIFY(user.Messages.isEmpty());
}

void tst_FindCommands::lastSlotThenNotFound()
{
    // Empty items are hidden here. Slot Z Z is still reachable because init has filled it.
    Show(false);
    ScriptedAnswers user;
    AnswerFind(QStringLiteral("small"));
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'Z'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'Z'));
    // Nothing after the last slot, and no starting over.
    PickerAction(*Picker, u"tbtFindNext"_s)->trigger();
    // Starting over from the top would find "small" in this same slot again and give no message,
    // so the message is what proves that the search stopped at the end.
    QCOMPARE(user.Messages, QStringList{u"Cannot find \"small\"."_s});
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'Z'));
}

void tst_FindCommands::findNextBeforeAnyFind()
{
    Show();
    ScriptedAnswers user;
    // No dialog answer is registered, because Find next goes straight to searching. With no text
    // entered yet, it reports that nothing was found.
    PickerAction(*Picker, u"mniFindNext"_s)->trigger();
    QCOMPARE(user.Messages, QStringList{u"Cannot find \"\"."_s});
}

void tst_FindCommands::cancelledFindKeepsItsTextButNotItsBoxes()
{
    Show();
    ScriptedAnswers user;
    AnswerFind(QStringLiteral("strong"));
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
    // A new text and other boxes, then Cancel.
    OnNextModal([&](QDialog *Dialog) {
        FindDialog->edtText->setText(QStringLiteral("in"));
        FindDialog->chbName->setChecked(true);
        FindDialog->chbTag->setChecked(false);
        Dialog->reject();
    });
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    // Cancel must not write the changed boxes to the options: Tag is still on and Name still off,
    // as in the Find accepted before.
    QVERIFY(Options.FindInTag);
    QVERIFY(!Options.FindInName);
    // Find next looks for the cancelled text in the fields of the last accepted Find: "input",
    // the tag of slot F 3, after the match at 0 B.
    PickerAction(*Picker, u"tbtFindNext"_s)->trigger();
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'F'));
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'3'));
    // The dialog opens again with the stored boxes and the kept text.
    bool name = true;
    QString kept;
    // This act only looks at the dialog and cancels it again. name starts as true, so the check
    // below fails unless the box was really read as unchecked.
    OnNextModal([&](QDialog *Dialog) {
        name = FindDialog->chbName->isChecked();
        kept = FindDialog->edtText->text();
        Dialog->reject();
    });
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QVERIFY(!name);
    QCOMPARE(kept, QStringLiteral("in"));
}

void tst_FindCommands::theGroupRemembersTheMatch()
{
    Show();
    AnswerFind(QStringLiteral("li"));
    PickerAction(*Picker, u"tbtFind"_s)->trigger();
    QCOMPARE(Picker->CurrentGroupKey(), QChar(u'L'));
    // The match is stored in the group itself and not just shown in the picker. That is why
    // leaving for group 0 and coming back to L selects tag 1 again.
    QCOMPARE(Library.GroupByKey(u'L')->SelectedTag, QChar(u'1'));
    Picker->SelectGroup(u'0');
    Picker->SelectGroup(u'L');
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'1'));
}

QTEST_MAIN(tst_FindCommands)
#include "tst_find_commands.moc"
