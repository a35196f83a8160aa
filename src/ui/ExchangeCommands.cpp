/*
 * Wires the picker's toolbar buttons and menu items to commands that exchange two groups, exchange
 * two tags or copy one tag onto another. Each command takes the picker's current keys, lets a
 * dialog fill in the destination, changes the library and then refreshes the picker with the
 * destination selected. A missing source or a cancelled dialog leaves both library and picker
 * alone. The tag commands share ShowMovedTag for the display step, which has to follow the library
 * change.
 */
#include "ExchangeCommands.h"

#include "Confirmation.h"
#include "Settings.h"
#include "TTabListBox.h"
#include "TTags.h"
#include "TfrmTags.h"
#include "TfrmXGroups.h"
#include "TfrmXTags.h"

#include <QAction>

ExchangeCommands::ExchangeCommands(TfrmTags &picker, TTags &library, Settings &options,
                                   TfrmXGroups &groupsDialog, TfrmXTags &tagsDialog)
    : QObject(&picker), Picker(picker), Library(library), Options(options),
      GroupsDialog(groupsDialog), TagsDialog(tagsDialog)
{
    const std::pair<QAction *, void (ExchangeCommands::*)()> wiring[] = {
        {Picker.tbtExchangeGroups, &ExchangeCommands::eveExchangeGroupsClick},
        {Picker.mniXGroup, &ExchangeCommands::eveExchangeGroupsClick},
        {Picker.tbtExchangeTags, &ExchangeCommands::eveExchangeTagsClick},
        {Picker.mniXTags, &ExchangeCommands::eveExchangeTagsClick},
        {Picker.tbtCopyTag, &ExchangeCommands::tbtCopyTagClick},
    };
    for (const auto &[action, command] : wiring)
        connect(action, &QAction::triggered, this, command);
}

void ExchangeCommands::eveExchangeGroupsClick()
{
    const QChar g = Picker.CurrentGroupKey();
    QChar other;
    // The lookup comes first, so no dialog opens when the picker has no group to exchange.
    if (!Library.GroupByKey(g) || !GroupsDialog.Execute(g, other))
        return;
    Library.ExchangeGroups(g, other);
    if (Options.ShowEmptyItems) {
        Picker.RewriteGroupRow(g);
        Picker.RewriteGroupRow(other);
    } else {
        // With empty items hidden, an exchange can change which groups have a row at all, so the
        // list is refilled instead of two rows being rewritten.
        Picker.FillGroupList();
        TfrmTags::SelectRow(Picker.lsbGroups, -1);
    }
    // The group's remembered tag is selected now, which need not be the tag that was.
    Picker.SelectGroup(other);
    Picker.UpdateHint();
    Picker.UpdatePreview();
}

void ExchangeCommands::eveExchangeTagsClick()
{
    const QChar g = Picker.CurrentGroupKey();
    const QChar t = Picker.CurrentTagKey();
    QChar otherTag;
    QChar otherGroup;
    if (!Library.TagByKey(g, t) || !TagsDialog.Execute(true, g, t, otherTag, otherGroup))
        return;
    Library.ExchangeTags(g, t, otherGroup, otherTag);
    ShowMovedTag(g, t, otherGroup, otherTag);
}

void ExchangeCommands::tbtCopyTagClick()
{
    const QChar g = Picker.CurrentGroupKey();
    const QChar t = Picker.CurrentTagKey();
    QChar otherTag;
    QChar otherGroup;
    if (!Library.TagByKey(g, t) || !TagsDialog.Execute(false, g, t, otherTag, otherGroup))
        return;
    const TTag *destination = Library.TagByKey(otherGroup, otherTag);
    // Copying loses what the destination held, so a filled one needs a yes; an exchange asks
    // nothing, since both contents survive it.
    if (!destination->IsEmpty() &&
        !Confirmation::Ask(QStringLiteral("Destination tag is not empty.\rOverwrite data?")))
        return;
    Library.CopyTag(g, t, otherGroup, otherTag);
    ShowMovedTag(g, t, otherGroup, otherTag);
}

void ExchangeCommands::ShowMovedTag(QChar FromGroup, QChar FromTag, QChar G, QChar T)
{
    if (Options.ShowEmptyItems) {
        // For a destination in another group no tag row is rewritten, as SelectGroup below moves
        // to that group.
        if (G == FromGroup) {
            Picker.RewriteTagRow(G, FromTag);
            Picker.RewriteTagRow(G, T);
        }
    } else {
        Picker.FillGroupList();
        // Clearing the row makes SelectGroup below a real change, even for the group that was
        // current before.
        TfrmTags::SelectRow(Picker.lsbGroups, -1);
    }
    Picker.SelectGroup(G);
    Picker.SelectTag(T);
    // Selecting the row that is already selected refreshes nothing; the panes follow anyway.
    Picker.UpdateHint();
    Picker.UpdatePreview();
}
