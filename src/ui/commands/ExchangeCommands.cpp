// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/ExchangeCommands.h"

#include "core/Settings.h"
#include "core/TTags.h"
#include "ui/dialogs/TfrmXGroups.h"
#include "ui/dialogs/TfrmXTags.h"
#include "ui/messages/Confirmation.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

// Each command reads the picker's current keys, lets a dialog name the other slot, changes the
// library, and then brings the picker's rows, selection and panes into line with it. The commands
// arrive through one signal of the picker, and values that are not handled here fall through to
// the default branch. The picker is the parent of this object and so deletes it.
ExchangeCommands::ExchangeCommands(TfrmTags &picker, TTags &library, Settings &options,
                                   LazyDialog<TfrmXGroups> &groupsDialog,
                                   LazyDialog<TfrmXTags> &tagsDialog)
    : QObject(&picker), Picker(picker), Library(library), Options(options),
      GroupsDialog(groupsDialog), TagsDialog(tagsDialog)
{
    connect(&Picker, &TfrmTags::CommandChosen, this, [this](TfrmTags::Command Chosen) {
        switch (Chosen) {
        case TfrmTags::Command::ExchangeGroups:
            eveExchangeGroupsClick();
            break;
        case TfrmTags::Command::ExchangeTags:
            eveExchangeTagsClick();
            break;
        case TfrmTags::Command::CopyTag:
            tbtCopyTagClick();
            break;
        default:
            break;
        }
    });
}

void ExchangeCommands::eveExchangeGroupsClick()
{
    const QChar g = Picker.CurrentGroupKey();
    QChar other;
    // The lookup comes first, so the dialog never opens for a key without a group; other is read
    // only after the dialog has accepted.
    if (!Library.GroupByKey(g) || !GroupsDialog->Execute(g, other))
        return;
    Library.ExchangeGroups(g, other);
    // An exchange can change which slots are empty. With A filled and B empty, hiding empty items
    // means A's row must go and B's must appear, which rewriting two rows cannot do.
    if (Options.ShowEmptyItems) {
        Picker.RewriteGroupRow(g);
        Picker.RewriteGroupRow(other);
    } else {
        Picker.RefillGroupList();
    }
    // The group's remembered tag is selected now, which need not be the tag that was.
    Picker.SelectGroup(other);
    Picker.RefreshPanes();
}

void ExchangeCommands::eveExchangeTagsClick()
{
    const QChar g = Picker.CurrentGroupKey();
    const QChar t = Picker.CurrentTagKey();
    QChar otherTag;
    QChar otherGroup;
    if (!Library.TagByKey(g, t) || !TagsDialog->Execute(true, g, t, otherTag, otherGroup))
        return;
    // Both contents survive an exchange, so unlike the copy below it asks no question about
    // overwriting.
    Library.ExchangeTags(g, t, otherGroup, otherTag);
    ShowMovedTag(g, t, otherGroup, otherTag);
}

void ExchangeCommands::tbtCopyTagClick()
{
    const QChar g = Picker.CurrentGroupKey();
    const QChar t = Picker.CurrentTagKey();
    QChar otherTag;
    QChar otherGroup;
    if (!Library.TagByKey(g, t) || !TagsDialog->Execute(false, g, t, otherTag, otherGroup))
        return;
    const TTag *destination = Library.TagByKey(otherGroup, otherTag);
    if (!destination->IsEmpty() &&
        !Confirmation::Ask(QStringLiteral("Destination tag is not empty.\rOverwrite data?")))
        return;
    Library.CopyTag(g, t, otherGroup, otherTag);
    ShowMovedTag(g, t, otherGroup, otherTag);
}

void ExchangeCommands::ShowMovedTag(QChar FromGroup, QChar FromTag, QChar G, QChar T)
{
    if (Options.ShowEmptyItems) {
        // The tag rows on show belong to the group the tag came from. Moving A/1 to A/5 rewrites
        // rows 1 and 5; moving it to C/5 rewrites none, as C is selected below.
        if (G == FromGroup) {
            Picker.RewriteTagRow(G, FromTag);
            Picker.RewriteTagRow(G, T);
        }
    } else {
        Picker.RefillGroupList();
    }
    // The group must be selected before the tag, because selecting a group also selects its
    // remembered tag and would undo the choice.
    Picker.SelectGroup(G);
    Picker.SelectTag(T);
    // Selecting the row that is already selected refreshes nothing; the panes follow anyway.
    Picker.RefreshPanes();
}
