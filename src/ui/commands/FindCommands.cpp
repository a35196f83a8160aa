// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/FindCommands.h"

#include "core/SlotKey.h"
#include "core/TTags.h"
#include "ui/dialogs/TfrmFind.h"
#include "ui/messages/PlainMessage.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QLineEdit>

FindCommands::FindCommands(TfrmTags &picker, TTags &library, LazyDialog<TfrmFind> &findDialog)
    : QObject(&picker), Picker(picker), Library(library), FindDialog(findDialog)
{
    connect(&Picker, &TfrmTags::CommandChosen, this, [this](TfrmTags::Command Chosen) {
        if (Chosen == TfrmTags::Command::Find)
            eveFindClick();
        else if (Chosen == TfrmTags::Command::FindNext)
            eveFindNextClick();
    });
}

void FindCommands::eveFindClick()
{
    if (!FindDialog->Execute())
        return;
    // Always from the first slot, whatever the picker shows.
    FindNextGroup = SlotKeyAt(0);
    FindNextTag = SlotKeyAt(0);
    FindFields = FindDialog->Fields();
    Search(FindDialog->edtText->text());
}

void FindCommands::eveFindNextClick()
{
    // The text the dialog holds now, also one typed into a cancelled dialog.
    Search(FindDialog->edtText->text());
}

void FindCommands::Search(const QString &Text)
{
    QChar group;
    QChar tag;
    if (!Library.FindText(Text, FindFields, FindNextGroup, FindNextTag, group, tag)) {
        Picker.SetFindNextEnabled(false);
        PlainMessage::Show(QStringLiteral("Cannot find \"%1\".").arg(Text));
        return;
    }
    Picker.SetFindNextEnabled(true);
    Picker.Focus(TfrmTags::FocusList::Tags);
    Picker.SelectGroup(group);
    // The group remembers the match, so coming back to it shows the match again.
    Library.GroupByKey(group)->SelectedTag = tag;
    Picker.SelectTag(tag);
    FindNextGroup = group;
    FindNextTag = tag;
    NextSlotKey(FindNextGroup, FindNextTag);
}
