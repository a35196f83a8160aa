// SPDX-License-Identifier: GPL-3.0-or-later
#include "PickerFixture.h"
#include "PickerParts.h"

#include "ui/commands/LibraryCommands.h"
#include "ui/commands/PickerEditing.h"
#include "ui/dialogs/TfrmFind.h"
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmPrint.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/dialogs/TfrmXGroups.h"
#include "ui/dialogs/TfrmXTags.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QAction>
#include <QTest>

// Builds a picker with its dialogs and commands over a small library, anew at each SetUp; Show,
// SelectSlot and Command then act on that picker, so SetUp must come first. The library gets a
// callback that reads Options.TagCase when called, so it follows later changes to Options.
PickerFixture::PickerFixture() : Library([this] { return Options.TagCase; }) {}

PickerFixture::~PickerFixture() = default;

void PickerFixture::SetUp()
{
    Library.ClearAll();
    // No slot keeps a hot key or a remembered tag from an earlier test; group 0 gets its own again
    // below.
    for (const auto &group : Library.GroupList) {
        group->HotKey = 0;
        group->SelectedTag = u'0';
        for (const auto &tag : group->TagList)
            tag->HotKey = 0;
    }
    TTagGroup &text = *Library.GroupByKey(u'0');
    text.Name = QStringLiteral("Text");
    text.Hint = QStringLiteral("Text styles");
    text.HotKey = scCtrl | scAlt | 'T';
    text.SelectedTag = u'P';
    TTag &bold = *text.TagByKey(u'B');
    bold.Name = QStringLiteral("Bold");
    bold.HtmlTag = QStringLiteral("STRONG");
    bold.HotKey = scCtrl | scAlt | 'B';
    TTag &para = *text.TagByKey(u'P');
    para.Name = QStringLiteral("Paragraph");
    para.HtmlTag = QStringLiteral("P");
    para.Closed = true;
    TTagGroup &lists = *Library.GroupByKey(u'L');
    lists.Name = QStringLiteral("Lists");
    lists.TagByKey(u'1')->Name = QStringLiteral("Item");
    lists.TagByKey(u'1')->HtmlTag = QStringLiteral("li");
    TTagGroup &forms = *Library.GroupByKey(u'F');
    forms.Name = QStringLiteral("Forms");
    forms.TagByKey(u'3')->Name = QStringLiteral("Input");
    forms.TagByKey(u'3')->HtmlTag = QStringLiteral("input");
    Library.GroupByKey(u'5')->Name = QStringLiteral("Named but empty");

    Options = Settings();
    Windows = FakeWindowSystem();
    Picker = std::make_unique<TfrmTags>(Library, Options, Keys, Board.LineBreak(), [](int) {});
    Editing.reset();
    // Assigned in place: the printers refer to this one log, so a test reads all their jobs here.
    Printed = RecordingPrinter::Log();
    // The last argument makes a new printer at each call, each of them writing to Printed.
    Editing = std::make_unique<PickerEditing>(
        *Picker, Library, Options, Keys, Windows, HotKeyWatch, [](int) {},
        [this] { return std::make_unique<RecordingPrinter>(Printed); });
    // These pointers are borrowed from Editing and hold only until the next SetUp replaces it.
    GroupDialog = &*Editing->frmGroup;
    TagDialog = &*Editing->frmTag;
    XGroupsDialog = &*Editing->frmXGroups;
    XTagsDialog = &*Editing->frmXTags;
    FindDialog = &*Editing->frmFind;
    PrintDialog = &*Editing->frmPrint;
    Commands = Editing->Commands;
    Prints = Editing->Prints;
    // Replacing the folder deletes the previous one with its files.
    Folder = std::make_unique<QTemporaryDir>();
}

void PickerFixture::Show(bool ShowEmpty)
{
    Options.ShowEmptyItems = ShowEmpty;
    Picker->ShowNewLibrary();
    Picker->UpdateEditButtons();
    Picker->show();
    // A failed check returns from Show only: the test is marked as failed, but its caller runs on.
    QVERIFY(QTest::qWaitForWindowExposed(Picker.get()));
    TagList(*Picker)->setFocus();
}

void PickerFixture::SelectSlot(QChar Group, QChar Tag)
{
    Picker->SelectGroup(Group);
    Picker->SelectTag(Tag);
    // Read back because a request for a slot alone does not prove that the picker went there.
    QCOMPARE(Picker->CurrentGroupKey(), Group);
    QCOMPARE(Picker->CurrentTagKey(), Tag);
}

QAction *PickerFixture::Command(const QString &Name) const
{
    auto *action = Picker->findChild<QAction *>(Name);
    // Ends the whole run, so callers need not check for null and a mistyped name shows at once.
    if (!action)
        qFatal("no action %s", qPrintable(Name));
    return action;
}

// Gives the row texts from top to bottom; a list without rows gives an empty result.
QStringList PickerFixture::Lines(const TTabListBox *List)
{
    QStringList lines;
    for (int row = 0; row < List->count(); ++row)
        lines << List->item(row)->text();
    return lines;
}
