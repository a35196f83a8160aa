#include "FindCommands.h"

#include "PlainMessage.h"
#include "SlotKey.h"
#include "TTabListBox.h"
#include "TTags.h"
#include "TfrmFind.h"
#include "TfrmTags.h"

#include <QAction>
#include <QLineEdit>

FindCommands::FindCommands(TfrmTags &picker, TTags &library, TfrmFind &findDialog)
    : QObject(&picker), Picker(picker), Library(library), FindDialog(findDialog)
{
    connect(Picker.tbtFind, &QAction::triggered, this, &FindCommands::eveFindClick);
    connect(Picker.mniFind, &QAction::triggered, this, &FindCommands::eveFindClick);
    connect(Picker.tbtFindNext, &QAction::triggered, this, &FindCommands::eveFindNextClick);
    connect(Picker.mniFindNext, &QAction::triggered, this, &FindCommands::eveFindNextClick);
}

void FindCommands::eveFindClick()
{
    if (!FindDialog.Execute())
        return;
    // Always from the first slot, whatever the picker shows.
    FindNextGroup = SlotKeyAt(0);
    FindNextTag = SlotKeyAt(0);
    FindFields = FindDialog.Fields();
    Search(FindDialog.edtText->text());
}

void FindCommands::eveFindNextClick()
{
    // The text the dialog holds now, also one typed into a cancelled dialog.
    Search(FindDialog.edtText->text());
}

void FindCommands::Search(const QString &Text)
{
    QChar group;
    QChar tag;
    if (!Library.FindText(Text, FindFields, FindNextGroup, FindNextTag, group, tag)) {
        Picker.tbtFindNext->setEnabled(false);
        PlainMessage::Show(QStringLiteral("Cannot find \"%1\".").arg(Text));
        return;
    }
    Picker.tbtFindNext->setEnabled(true);
    Picker.lsbTags->setFocus();
    Picker.SelectGroup(group);
    // The group remembers the match, so coming back to it shows the match again.
    Library.GroupByKey(group)->SelectedTag = tag;
    Picker.SelectTag(tag);
    FindNextGroup = group;
    FindNextTag = tag;
    NextSlotKey(FindNextGroup, FindNextTag);
}
