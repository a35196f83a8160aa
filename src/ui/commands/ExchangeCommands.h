// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/LazyDialog.h"

#include <QObject>

class TTags;
class TfrmTags;
class TfrmXGroups;
class TfrmXTags;
struct Settings;

// The picker's commands that move content between slots: exchange the current group with
// another group slot, exchange the current tag with another tag slot, and copy the current tag
// over another one. The selection follows the content that was current. Without a selected
// row of the list a command needs, it does nothing.
class ExchangeCommands : public QObject
{
    Q_OBJECT

public:
    // Wires the picker's toolbar buttons and context-menu items to the commands.
    ExchangeCommands(TfrmTags &Picker, TTags &Library, Settings &Options,
                     LazyDialog<TfrmXGroups> &GroupsDialog, LazyDialog<TfrmXTags> &TagsDialog);

    void eveExchangeGroupsClick();
    void eveExchangeTagsClick();
    void tbtCopyTagClick();

private:
    // The lists after a tag moved to (G, T): rows rewritten in place while every slot is
    // listed, rebuilt while empty ones are hidden (a move may empty or fill a slot); then the
    // selection on the moved tag.
    void ShowMovedTag(QChar FromGroup, QChar FromTag, QChar G, QChar T);

    TfrmTags &Picker;
    TTags &Library;
    Settings &Options;
    LazyDialog<TfrmXGroups> &GroupsDialog;
    LazyDialog<TfrmXTags> &TagsDialog;
};
