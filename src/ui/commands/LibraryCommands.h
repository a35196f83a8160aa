// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/LazyDialog.h"

#include <QObject>
#include <QString>

class QFileDialog;
class TTags;
class TfrmGroup;
class TfrmTag;
class TfrmTags;
struct Settings;

// The picker's commands that change the library as a whole or its current group or tag: load,
// save, the three clears and the group and tag properties. Each asks before it destroys
// anything, then brings the lists and panes up to date. A command needs a selected row of the
// list it works on; without one it does nothing.
class LibraryCommands : public QObject
{
    Q_OBJECT

public:
    // Wires the picker's toolbar buttons and context-menu items to the commands.
    LibraryCommands(TfrmTags &Picker, TTags &Library, Settings &Options,
                    LazyDialog<TfrmGroup> &GroupDialog, LazyDialog<TfrmTag> &TagDialog);

    void eveLoadClick();
    void eveSaveClick();
    void eveClearAllClick();
    void eveClearGroupClick();
    void eveClearTagClick();
    void eveEditGroup();
    void eveEditTag();

    // The file dialogs of the picker, made at their first use (a file dialog is slow to make
    // and the program starts with the session); each keeps its folder and file name for the run.
    QFileDialog *OpenTagsDialog();
    // The folder of the libraries that come with the program (Markdown, LaTeX and the like):
    // the load dialog opens there the first time and keeps it in its side bar. Call before the
    // dialog is first made; a folder that does not exist is left out.
    void OfferLibraries(const QString &Folder) { LibrariesFolder = Folder; }
    QFileDialog *SaveTagsDialog();

private:
    // The chosen file, or an empty name when the user cancelled.
    static QString RunFileDialog(QFileDialog *Dialog, QString &LastName);

    TfrmTags &Picker;
    TTags &Library;
    Settings &Options;
    LazyDialog<TfrmGroup> &GroupDialog;
    LazyDialog<TfrmTag> &TagDialog;
    QFileDialog *opdTags = nullptr;
    QFileDialog *svdTags = nullptr;
    QString LibrariesFolder;
    QString LastLoadName;
    QString LastSaveName;
};
