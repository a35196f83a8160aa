// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/LazyDialog.h"

#include "core/TTag.h"

#include <QObject>

class TTags;
class TfrmFind;
class TfrmTags;

// Find and find next: a search of the whole library for a tag whose chosen fields hold a text,
// from the first slot, and then on from the slot after the last match, never starting over by
// itself. A match becomes the picker's current group and tag.
class FindCommands : public QObject
{
    Q_OBJECT

public:
    // Wires the picker's toolbar buttons and context-menu items to the commands.
    FindCommands(TfrmTags &Picker, TTags &Library, LazyDialog<TfrmFind> &FindDialog);

    void eveFindClick();
    void eveFindNextClick();

    // Where the next search starts; null characters when nothing is left to search.
    QChar FindNextGroup;
    QChar FindNextTag;
    // The fields of the last accepted Find.
    TFindFields FindFields;

private:
    void Search(const QString &Text);

    TfrmTags &Picker;
    TTags &Library;
    LazyDialog<TfrmFind> &FindDialog;
};
