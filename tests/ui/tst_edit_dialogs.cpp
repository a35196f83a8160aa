// SPDX-License-Identifier: GPL-3.0-or-later
// The tag and group properties dialogs on the offscreen platform: what they show, what they
// write back on OK and what they leave on Cancel, and the hot-key check that keeps them open.
#include "ModalDriver.h"
#include "ScriptedAnswers.h"
#include "core/HotKeyRules.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TextUtil.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#ifdef Q_OS_UNIX
#include "platform/wayland/WaylandHotKeys.h"
#endif
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/widgets/BindingHint.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// Opens the real dialogs and works their controls as a user would. Execute() does not return until
// its dialog closes, so a test first hands OnNextModal a function that runs inside the open
// dialog, reads or edits the fields and then closes it by OK or reject(). What was seen is carried
// out in local variables and checked after Execute(), whose result tells whether OK was accepted.
// Both dialogs work on the shared Library, which init() refills, and help requests end up as
// numbers in HelpOpened.
class tst_EditDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Called after each test and data row, a failed one too, so that an act whose dialog did not
    // open is not left for the dialog of a later test.
    void cleanup() { CancelModalActs(); }
    void captionsNameTheSlot();
    void preview_data();
    void preview();
    void textTagOpensOnTextPage();
    void writeBackKeepsOnlyTheChosenMode_data();
    void writeBackKeepsOnlyTheChosenMode();
    void cancelChangesNothing();
    void refusedHotKeyKeepsTheDialogOpen_data();
    void refusedHotKeyKeepsTheDialogOpen();
    void hotKeyFieldDropsShiftAlone();
    void namesAreLimitedButLongStoredTextsKept();
    void longTextsOpenAtTheirStart();
    void groupDialogEditsNameHintAndHotKey();
    void compositorBindingsUnderTheHotKey();
    void serviceAssignmentUnderTheHotKey();
    void helpContexts_data();
    void helpContexts();

private:
    // The library asks for the case through this function, so a TagCase set later in a test takes
    // effect without building it anew. Options is declared after Library and does not exist yet
    // while Library is constructed, so the function must not be called that early.
    TTags Library{[this] {
        return Options.TagCase;
    }};
    Settings Options;
    FakeKeyboard Keys;
    // The context numbers the dialogs asked help for, in order. The dialogs get a function that
    // appends here in place of one that opens a help page.
    QList<int> HelpOpened;
    // Both dialogs are declared after Library, Options and Keys, so they are destroyed before what
    // they were built on.
    std::unique_ptr<TfrmTag> TagDialog;
    std::unique_ptr<TfrmGroup> GroupDialog;
};

void tst_EditDialogs::init()
{
    Library.ClearAll();
    Options = Settings();
    HelpOpened.clear();
    // Slot 5 of group A holds a tag in HTML mode and slot N one in text mode, so that the tests
    // can start from either mode and change to the other.
    TTag &link = *Library.TagByKey(u'A', u'5');
    link.Name = QStringLiteral("Link");
    link.Hint = QStringLiteral("A link to a page");
    link.HtmlTag = QStringLiteral("A");
    link.Params = QStringLiteral("HREF=\"Index.HTML\"");
    link.Closed = true;
    link.HotKey = scCtrl | scAlt | 'L';
    TTag &note = *Library.TagByKey(u'A', u'N');
    note.Mode = tmText;
    note.Name = QStringLiteral("Note");
    // Stored texts break lines with CR LF, while the text fields use LF alone. The tests rely on
    // the conversion in both directions.
    note.TextBefore = QStringLiteral("<!-- note\r\n");
    note.TextAfter = QStringLiteral("\r\n-->");
    TagDialog = std::make_unique<TfrmTag>(Library, Options, Keys,
                                          [this](int Context) { HelpOpened << Context; });
    GroupDialog =
        std::make_unique<TfrmGroup>(Library, Keys, [this](int Context) { HelpOpened << Context; });
}

void tst_EditDialogs::captionsNameTheSlot()
{
    QCOMPARE(TagDialog->windowTitle(), QStringLiteral("Tag Properties"));
    QCOMPARE(GroupDialog->windowTitle(), QStringLiteral("Group Properties"));
    // Has to be set before Execute(), which blocks while the dialog is open. The titles survive
    // the closing, so they can be read afterwards.
    OnNextModal([](QDialog *Dialog) { Dialog->reject(); });
    QVERIFY(!TagDialog->Execute(u'A', u'5'));
    QCOMPARE(TagDialog->windowTitle(), QStringLiteral("Tag Properties - A 5"));
    OnNextModal([](QDialog *Dialog) { Dialog->reject(); });
    QVERIFY(!GroupDialog->Execute(u'G'));
    QCOMPARE(GroupDialog->windowTitle(), QStringLiteral("Group Properties - G"));
    // A key that names no slot shows nothing.
    QVERIFY(!TagDialog->Execute(QChar(), u'5'));
    QVERIFY(!GroupDialog->Execute(u'#'));
}

void tst_EditDialogs::compositorBindingsUnderTheHotKey()
{
    // Where the program takes its hot keys itself, nothing is shown.
    QVERIFY(TagDialog->lblBinding->isHidden());
#ifndef Q_OS_UNIX
    QSKIP("only sway's compositor takes the hot keys");
#else
    // Set before swayKeys is constructed, and for the whole process, so it stays set for the tests
    // that follow.
    qputenv("SWAYSOCK", "/run/user/1000/sway-ipc.sock");
    const WaylandHotKeys swayKeys(QStringLiteral("/opt/quilltag"));
    TagDialog->ShowCompositorBindings(swayKeys);
    GroupDialog->ShowCompositorBindings(swayKeys);
    QString shown;
    bool hiddenWhenEmptied = false;
    QString afterChange;
    OnNextModal([&](QDialog *) {
        // Inside the open dialog isVisible() is meaningful, and a label that is not shown leaves
        // the string empty, which the check further down then reports.
        shown = TagDialog->lblBinding->isVisible() ? TagDialog->lblBinding->text() : QString();
        // The lines follow the field as a key is typed into it, and go with an emptied field.
        TagDialog->htkHotKey->SetHotKey(0);
        hiddenWhenEmptied = TagDialog->lblBinding->isHidden();
        TagDialog->htkHotKey->SetHotKey(scAlt | 0x71);
        afterChange = TagDialog->lblBinding->text();
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    // A tag gets two lines, as its key with Shift added is a request of its own and is passed on
    // as --shift. The letter is written in lower case, unlike in the shortcut value.
    QVERIFY2(shown.contains(QLatin1String(
                 "bindsym Ctrl+Alt+l exec /opt/quilltag --trigger tag A 5\n"
                 "bindsym Ctrl+Alt+Shift+l exec /opt/quilltag --trigger tag A 5 --shift")),
             qPrintable(shown));
    QVERIFY(hiddenWhenEmptied);
    QVERIFY2(afterChange.contains(QLatin1String("bindsym Alt+F2 exec")), qPrintable(afterChange));

    // A group has no Shift variant, so its line must be the last one: endsWith fails if another
    // binding followed it.
    Library.GroupByKey(u'G')->HotKey = scAlt | 'G';
    OnNextModal([&](QDialog *) {
        shown = GroupDialog->lblBinding->text();
        GroupDialog->reject();
    });
    GroupDialog->Execute(u'G');
    QVERIFY2(shown.endsWith(QLatin1String("\nbindsym Alt+g exec /opt/quilltag --trigger group G")),
             qPrintable(shown));
#endif
}

void tst_EditDialogs::serviceAssignmentUnderTheHotKey()
{
    // Where a service of the desktop assigns the hot keys (KDE's), the field tells what it did
    // with the combination in it, and follows the field.
    FakeHotKeys service;
    const QString held = QStringLiteral("Ctrl+Alt+L belongs to Other tool (Grab)");
    const QString free = QStringLiteral("F2 is free");
    // Two combinations have a text and the third one tried below, Alt with 0x72, has none. The
    // label must then disappear and not keep the text of the key before it.
    service.Assignments = {{TShortCut(scCtrl | scAlt | 'L'), held}, {TShortCut(0x71), free}};
    TagDialog->ShowCompositorBindings(service);
    QString shown;
    QString afterChange;
    bool hiddenWithoutWord = false;
    OnNextModal([&](QDialog *) {
        shown = TagDialog->lblBinding->isVisible() ? TagDialog->lblBinding->text() : QString();
        TagDialog->htkHotKey->SetHotKey(0x71);
        afterChange = TagDialog->lblBinding->text();
        TagDialog->htkHotKey->SetHotKey(scAlt | 0x72);
        hiddenWithoutWord = TagDialog->lblBinding->isHidden();
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    QCOMPARE(shown, held);
    QCOMPARE(afterChange, free);
    QVERIFY(hiddenWithoutWord);
}

void tst_EditDialogs::preview_data()
{
    QTest::addColumn<int>("tagCase");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("params");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("preview");
    QTest::newRow("lower, end tag") << int(tcLower) << "B"
                                    << "" << true << "<b>\n</b>";
    QTest::newRow("no parameters, no blank") << int(tcLower) << "p"
                                             << "" << false << "<p>";
    // Names are lowered and so is an unquoted value, while a quoted one is kept: HREF="Index.HTML"
    // becomes href="Index.HTML", but Target=_Top becomes target=_top.
    QTest::newRow("quoted values keep their case")
        << int(tcLower) << "A"
        << "HREF=\"Index.HTML\" Target=_Top" << true << "<a href=\"Index.HTML\" target=_top>\n</a>";
    // The same rule upwards: src turns into SRC and the quoted x.png stays as it is. With no end
    // tag there is no second line either.
    QTest::newRow("upper") << int(tcUpper) << "img"
                           << "src=\"x.png\"" << false << "<IMG SRC=\"x.png\">";
    QTest::newRow("as entered") << int(tcAsEntered) << "Em"
                                << "" << true << "<Em>\n</Em>";
}

void tst_EditDialogs::preview()
{
    QFETCH(int, tagCase);
    QFETCH(QString, tag);
    QFETCH(QString, params);
    QFETCH(bool, closed);
    QFETCH(QString, preview);
    // Set before the dialog opens, and read through the function that Library was built with.
    Options.TagCase = tagCase;
    QString shown;
    OnNextModal([&](QDialog *) {
        // Typed into the fields: the preview follows each change.
        TagDialog->edtTag->setText(tag);
        TagDialog->edtParams->setText(params);
        TagDialog->chbClosed->setChecked(closed);
        shown = TagDialog->memPreview->toPlainText();
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    QCOMPARE(shown, preview);
}

void tst_EditDialogs::textTagOpensOnTextPage()
{
    int page = -1;
    QString before;
    QString htmlPreview;
    OnNextModal([&](QDialog *) {
        page = TagDialog->ntbProps->currentIndex();
        before = TagDialog->memTextBefore->toPlainText();
        // What a text-mode tag stores for the other mode: no tag text, End tag checked.
        TagDialog->ModeButtons->button(TfrmTag::pgTag)->click();
        htmlPreview = TagDialog->memPreview->toPlainText();
        QCOMPARE(TagDialog->ntbProps->currentIndex(), int(TfrmTag::pgTag));
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'N');
    QCOMPARE(page, int(TfrmTag::pgText));
    // The stored CR LF arrives in the field as a single LF.
    QCOMPARE(before, QStringLiteral("<!-- note\n"));
    QCOMPARE(htmlPreview, QStringLiteral("<>\n</>"));
}

void tst_EditDialogs::writeBackKeepsOnlyTheChosenMode_data()
{
    QTest::addColumn<QChar>("slot");
    QTest::addColumn<int>("mode");
    QTest::newRow("tag to text blocks") << QChar(u'5') << int(tmText);
    QTest::newRow("text blocks to tag") << QChar(u'N') << int(tmTag);
    QTest::newRow("tag stays tag") << QChar(u'5') << int(tmTag);
}

void tst_EditDialogs::writeBackKeepsOnlyTheChosenMode()
{
    QFETCH(QChar, slot);
    QFETCH(int, mode);
    // The fields of both modes are filled, whichever mode is chosen, so that anything saved from
    // the other one would show in the library.
    OnNextModal([&](QDialog *) {
        TagDialog->edtName->setText(QStringLiteral("Edited"));
        TagDialog->edtHint->setText(QStringLiteral("New hint"));
        // The modes tmTag and tmText serve directly as the ids of the buttons and so have to keep
        // the same numbers as pgTag and pgText.
        TagDialog->ModeButtons->button(mode)->click();
        TagDialog->edtTag->setText(QStringLiteral("em"));
        TagDialog->chbClosed->setChecked(false);
        TagDialog->edtParams->setText(QStringLiteral("class=x"));
        TagDialog->memTextBefore->setPlainText(QStringLiteral("one\ntwo\n"));
        TagDialog->memTextAfter->setPlainText(QStringLiteral("three"));
        TagDialog->btnOk->click();
    });
    QVERIFY(TagDialog->Execute(u'A', slot));
    const TTag &tag = *Library.TagByKey(u'A', slot);
    QCOMPARE(tag.Name, QStringLiteral("Edited"));
    QCOMPARE(tag.Hint, QStringLiteral("New hint"));
    QCOMPARE(int(tag.Mode), mode);
    // A text tag is saved with the other mode's fields at their defaults. Closed is therefore true
    // although the box was cleared, and the LF line ends typed come back as CR LF.
    if (mode == tmText) {
        QCOMPARE(tag.HtmlTag, QString());
        QCOMPARE(tag.Params, QString());
        QVERIFY(tag.Closed);
        QCOMPARE(tag.TextBefore, QStringLiteral("one\r\ntwo\r\n"));
        QCOMPARE(tag.TextAfter, QStringLiteral("three"));
    } else {
        QCOMPARE(tag.HtmlTag, QStringLiteral("em"));
        QCOMPARE(tag.Params, QStringLiteral("class=x"));
        QVERIFY(!tag.Closed);
        QCOMPARE(tag.TextBefore, QString());
        QCOMPARE(tag.TextAfter, QString());
    }
}

void tst_EditDialogs::cancelChangesNothing()
{
    // Comparing the saved form of the whole library catches a change in any other slot as well as
    // in the one edited.
    const QByteArray before = Library.SaveToData();
    OnNextModal([&](QDialog *) {
        TagDialog->edtName->setText(QStringLiteral("Typed"));
        TagDialog->ModeButtons->button(TfrmTag::pgText)->click();
        QTest::keyClick(TagDialog.get(), Qt::Key_Escape);
    });
    QVERIFY(!TagDialog->Execute(u'A', u'5'));
    QCOMPARE(Library.SaveToData(), before);
    // The next call shows the tag again, not what was typed.
    QString name;
    int page = -1;
    // The same dialog object is opened again, so Execute() must load its fields and its page from
    // the tag each time. Otherwise "Typed" and the text page would still be there.
    OnNextModal([&](QDialog *Dialog) {
        name = TagDialog->edtName->text();
        page = TagDialog->ntbProps->currentIndex();
        Dialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    QCOMPARE(name, QStringLiteral("Link"));
    QCOMPARE(page, int(TfrmTag::pgTag));
}

void tst_EditDialogs::refusedHotKeyKeepsTheDialogOpen_data()
{
    // A letter or digit needs Ctrl or Alt, since it would otherwise be lost for typing, while a
    // function key may stand alone. Shift is refused in either case, even beside Ctrl. Zero means
    // no hot key and is accepted.
    QTest::addColumn<int>("hotKey");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("letter alone") << int('A') << false;
    QTest::newRow("digit alone") << int('5') << false;
    QTest::newRow("Ctrl+Shift+A") << int(scCtrl | scShift | 'A') << false;
    QTest::newRow("Shift+F2") << int(scShift | 0x71) << false;
    QTest::newRow("Ctrl+A") << int(scCtrl | 'A') << true;
    QTest::newRow("F2 alone") << int(0x71) << true;
    QTest::newRow("none") << 0 << true;
}

void tst_EditDialogs::refusedHotKeyKeepsTheDialogOpen()
{
    QFETCH(int, hotKey);
    QFETCH(bool, accepted);
    // Both dialogs name these controls alike, so one body serves for both by looking them up by
    // object name through the common base class.
    for (THelpedDialog *dialog : {static_cast<THelpedDialog *>(TagDialog.get()),
                                  static_cast<THelpedDialog *>(GroupDialog.get())}) {
        // Takes the place of the user who answers the message, and is new for each dialog, so the
        // messages of the first are not counted for the second.
        ScriptedAnswers user;
        auto *field = dialog->findChild<THotKeyEdit *>(QStringLiteral("htkHotKey"));
        bool openAfterOk = false;
        bool focusOnField = false;
        QString nameAfterOk;
        OnNextModal([&](QDialog *) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edtName"))
                ->setText(QStringLiteral("Kept"));
            field->SetHotKey(TShortCut(hotKey));
            dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            openAfterOk = dialog->isVisible();
            focusOnField = dialog->focusWidget() == field;
            nameAfterOk = dialog->findChild<QLineEdit *>(QStringLiteral("edtName"))->text();
            // A refused key leaves the dialog open, and Execute() would then not return. After an
            // accepted one it is closed already and must not be rejected as well.
            if (openAfterOk)
                dialog->reject();
        });
        const bool changed =
            dialog == TagDialog.get() ? TagDialog->Execute(u'A', u'5') : GroupDialog->Execute(u'A');
        QCOMPARE(changed, accepted);
        QCOMPARE(openAfterOk, !accepted);
        if (!accepted) {
            // After the refusal the user can go on at once: the focus is in the field at fault,
            // and the name typed before is still there.
            QVERIFY(focusOnField);
            QCOMPARE(nameAfterOk, QStringLiteral("Kept"));
            QCOMPARE(user.Messages, QStringList{InvalidHotKeyMessage()});
        } else {
            QVERIFY(user.Messages.isEmpty());
        }
    }
}

void tst_EditDialogs::hotKeyFieldDropsShiftAlone()
{
    // Shift alone is no modifier of a group or tag hot key: the key is taken without it.
    THotKeyEdit *field = TagDialog->htkHotKey;
    // The key goes straight to the field, so the dialog need not be open. Shift+F5 is stored as F5
    // alone, whereas Ctrl and Alt in the next step are kept.
    QTest::keyClick(field, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(field->HotKey(), TShortCut(0x74));
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(field->HotKey(), TShortCut(scCtrl | scAlt | 'K'));
}

void tst_EditDialogs::namesAreLimitedButLongStoredTextsKept()
{
    TTag &link = *Library.TagByKey(u'A', u'5');
    // Both texts are longer than a field would normally hold: 300 characters against the limit of
    // 255 for a name, and 40009 against the 32767 a QLineEdit takes by default. Setting them in a
    // field that cuts would shorten them on OK without any edit.
    const QString longName(300, u'n');
    const QString longParams = QStringLiteral("data-x=\"") + QString(40000, u'p') + u'"';
    link.Name = longName;
    link.Params = longParams;
    OnNextModal([&](QDialog *) { TagDialog->btnOk->click(); });
    QVERIFY(TagDialog->Execute(u'A', u'5'));
    QCOMPARE(link.Name, longName);
    QCOMPARE(link.Params, longParams);

    // Starts from an empty name so that the 260 typed characters alone meet the limit and exactly
    // 255 remain. The hint still has its old text, which counts too, so only its length is
    // compared.
    link.Name.clear();
    OnNextModal([&](QDialog *) {
        QTest::keyClicks(TagDialog->edtName, QString(260, u'x'));
        QTest::keyClicks(TagDialog->edtHint, QString(260, u'y'));
        TagDialog->btnOk->click();
    });
    QVERIFY(TagDialog->Execute(u'A', u'5'));
    QCOMPARE(link.Name, QString(255, u'x'));
    QCOMPARE(link.Hint.size(), 255);
}

// QLineEdit puts the cursor at the end when its text is set and scrolls there, which would show
// the tail of a long hint. The dialogs have to move it back to 0.
void tst_EditDialogs::longTextsOpenAtTheirStart()
{
    const QString hint = QStringLiteral("Phrases: emphasis, strong emphasis, citations, "
                                        "definitions, abbreviations and the rest of them");
    Library.GroupByKey(u'G')->Hint = hint;
    Library.TagByKey(u'A', u'5')->Hint = hint;
    int groupCursor = -1;
    int tagCursor = -1;
    OnNextModal([&](QDialog *) {
        groupCursor = GroupDialog->edtHint->cursorPosition();
        GroupDialog->reject();
    });
    GroupDialog->Execute(u'G');
    OnNextModal([&](QDialog *) {
        tagCursor = TagDialog->edtHint->cursorPosition();
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    QCOMPARE(groupCursor, 0);
    QCOMPARE(tagCursor, 0);
}

void tst_EditDialogs::groupDialogEditsNameHintAndHotKey()
{
    TTagGroup &group = *Library.GroupByKey(u'A');
    group.SelectedTag = u'N';
    // The list holds pointers, so the tags themselves are copied. Copied pointers would lead to
    // the same tags and could not show a change.
    std::vector<TTag> before;
    for (const auto &tag : group.TagList)
        before.push_back(*tag);
    OnNextModal([&](QDialog *) {
        // The name has the focus as the dialog opens, so the user can type at once.
        QCOMPARE(GroupDialog->focusWidget(), GroupDialog->edtName);
        GroupDialog->edtName->setText(QStringLiteral("Anchors"));
        GroupDialog->edtHint->setText(QStringLiteral("Links and targets"));
        GroupDialog->htkHotKey->SetHotKey(scAlt | 'A');
        GroupDialog->btnOk->click();
    });
    QVERIFY(GroupDialog->Execute(u'A'));
    QCOMPARE(group.Name, QStringLiteral("Anchors"));
    QCOMPARE(group.Hint, QStringLiteral("Links and targets"));
    QCOMPARE(group.HotKey, TShortCut(scAlt | 'A'));
    // Its tags and remembered tag are not the dialog's.
    QCOMPARE(group.SelectedTag, QChar(u'N'));
    for (size_t i = 0; i < group.TagList.size(); ++i)
        QVERIFY(*group.TagList[i] == before[i]);
}

void tst_EditDialogs::helpContexts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("context");
    QTest::newRow("name") << "edtName" << 103;
    QTest::newRow("hint") << "edtHint" << 104;
    QTest::newRow("tag") << "edtTag" << 107;
    QTest::newRow("end tag") << "chbClosed" << 108;
    QTest::newRow("parameters") << "edtParams" << 109;
    QTest::newRow("preview") << "memPreview" << 110;
    QTest::newRow("text before") << "memTextBefore" << 111;
    QTest::newRow("text after") << "memTextAfter" << 112;
    // A button has a context of its own for F1. Pressing F1 on btnHelp gives 57, while clicking it
    // asks for help on the whole dialog.
    QTest::newRow("OK") << "btnOk" << 31;
    QTest::newRow("Cancel") << "btnCancel" << 32;
    QTest::newRow("Help") << "btnHelp" << 57;
}

void tst_EditDialogs::helpContexts()
{
    QFETCH(QString, control);
    QFETCH(int, context);
    OnNextModal([&](QDialog *) {
        // Both pages, so every control can take the focus.
        TagDialog->ModeButtons
            ->button(control.startsWith(u"memText") ? TfrmTag::pgText : TfrmTag::pgTag)
            ->click();
        auto *widget = TagDialog->findChild<QWidget *>(control);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        // The mode's radio buttons stand for their group box.
        TagDialog->ModeButtons->button(TfrmTag::pgTag)->setFocus();
        QTest::keyClick(TagDialog->ModeButtons->button(TfrmTag::pgTag), Qt::Key_F1);
        TagDialog->btnHelp->click();
        TagDialog->reject();
    });
    TagDialog->Execute(u'A', u'5');
    // Three requests in the order of the act: F1 on the control, F1 on the mode button, which
    // gives its group box's 106, and the click on Help, which gives the dialog's 105.
    QCOMPARE(HelpOpened, QList<int>({context, 106, 105}));

    // Emptied so that the group dialog's single request can be compared on its own.
    HelpOpened.clear();
    OnNextModal([&](QDialog *) {
        GroupDialog->btnHelp->click();
        GroupDialog->reject();
    });
    GroupDialog->Execute(u'A');
    QCOMPARE(HelpOpened, QList<int>({102}));
}

// These tests create widgets, so they need the full QApplication that this macro sets up.
QTEST_MAIN(tst_EditDialogs)
#include "tst_edit_dialogs.moc"
