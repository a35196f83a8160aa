// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/LibraryCommands.h"

#include "core/Settings.h"
#include "core/TTags.h"
#include "ui/UiLog.h"
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/messages/Confirmation.h"
#include "ui/messages/ErrorReport.h"
#include "ui/messages/ModalRun.h"
#include "ui/messages/PlainMessage.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// The commands here load, save, clear and edit the library, and each one that changes it then
// updates the picker. Loading and saving run through file dialogs that are built by this helper at
// first use and then kept, with the last chosen name remembered separately for each. Clearing asks
// first and then refreshes rows, lists and panes in an order that depends on whether empty items
// are shown. The default suffix completes a bare name, so "mine" typed for saving becomes
// "mine.tag" before the check for an existing file.
QFileDialog *TagFileDialog(QWidget *Parent, const QString &Name, const QString &Title,
                           QFileDialog::AcceptMode Mode, const QStringList &Filters)
{
    auto *dialog = new QFileDialog(Parent, Title, QDir::homePath());
    dialog->setObjectName(Name);
    dialog->setAcceptMode(Mode);
    // The save command asks its own question before overwriting, and a name typed into the
    // open dialog that names no file is reported when it cannot be read.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDefaultSuffix(QStringLiteral("tag"));
    dialog->setNameFilters(Filters);
    return dialog;
}

} // namespace

LibraryCommands::LibraryCommands(TfrmTags &picker, TTags &library, Settings &options,
                                 LazyDialog<TfrmGroup> &groupDialog, LazyDialog<TfrmTag> &tagDialog)
    : QObject(&picker), Picker(picker), Library(library), Options(options),
      GroupDialog(groupDialog), TagDialog(tagDialog)
{
    // The picker sends every command through this one signal, so values that this class does not
    // handle must pass silently through the default branch.
    connect(&Picker, &TfrmTags::CommandChosen, this, [this](TfrmTags::Command Chosen) {
        switch (Chosen) {
        case TfrmTags::Command::LoadTags:
            eveLoadClick();
            break;
        case TfrmTags::Command::SaveTags:
            eveSaveClick();
            break;
        case TfrmTags::Command::GroupProperties:
            eveEditGroup();
            break;
        case TfrmTags::Command::TagProperties:
            eveEditTag();
            break;
        case TfrmTags::Command::ClearAll:
            eveClearAllClick();
            break;
        case TfrmTags::Command::ClearGroup:
            eveClearGroupClick();
            break;
        case TfrmTags::Command::ClearTag:
            eveClearTagClick();
            break;
        default:
            break;
        }
    });
}

QFileDialog *LibraryCommands::OpenTagsDialog()
{
    // The folder and the sidebar are set up only when the dialog is created. Later calls return
    // the same dialog, so the sidebar entry is not added again each time.
    if (!opdTags) {
        opdTags = TagFileDialog(
            &Picker, QStringLiteral("opdTags"), QStringLiteral("Load Quilltag Tags"),
            QFileDialog::AcceptOpen,
            {QStringLiteral("Quilltag tag files (*.tag)"), QStringLiteral("Any files (*.*)")});
        if (!LibrariesFolder.isEmpty() && QFileInfo(LibrariesFolder).isDir()) {
            opdTags->setDirectory(LibrariesFolder);
            // Setting the sidebar replaces its whole list, so the present entries are passed back
            // with the new one at the end. The path is made absolute because a relative one would
            // give no usable file URL.
            opdTags->setSidebarUrls(opdTags->sidebarUrls()
                                    << QUrl::fromLocalFile(QDir(LibrariesFolder).absolutePath()));
        } else if (!LibrariesFolder.isEmpty()) {
            qCInfo(lcUi, "the libraries that come with the program are not in \"%s\"",
                   qPrintable(LibrariesFolder));
        }
    }
    return opdTags;
}

QFileDialog *LibraryCommands::SaveTagsDialog()
{
    if (!svdTags) {
        svdTags =
            TagFileDialog(&Picker, QStringLiteral("svdTags"), QStringLiteral("Save Quilltag Tags"),
                          QFileDialog::AcceptSave, {QStringLiteral("Quilltag tag files (*.tag)")});
    }
    return svdTags;
}

QString LibraryCommands::RunFileDialog(QFileDialog *Dialog, QString &LastName)
{
    // LastName belongs to the caller and is changed only after an accepted choice, so a cancelled
    // dialog keeps the earlier name for next time. An empty result tells the caller to stop.
    if (!LastName.isEmpty())
        Dialog->selectFile(LastName);
    const int result = RunModal(*Dialog);
    if (result != QDialog::Accepted || Dialog->selectedFiles().isEmpty())
        return {};
    const QString chosen = QFileInfo(Dialog->selectedFiles().constFirst()).absoluteFilePath();
    LastName = chosen;
    return chosen;
}

void LibraryCommands::eveLoadClick()
{
    // Asked before any file is chosen.
    if (!Confirmation::Ask(QStringLiteral("All tags will be replaced.\rContinue?")))
        return;
    const QString fileName = RunFileDialog(OpenTagsDialog(), LastLoadName);
    if (fileName.isEmpty())
        return;
    // Two outcomes are kept apart: RunCommand returns false when the call itself failed, while
    // loaded carries the library's own answer about the format. Only the second gets the message
    // below.
    bool loaded = false;
    if (!ErrorReport::RunCommand([&] { loaded = Library.LoadFromFile(fileName); }))
        return;
    if (!loaded) {
        qCWarning(lcUi, "\"%s\" is not a tag file", qPrintable(fileName));
        PlainMessage::Show(
            QStringLiteral("Wrong format or corrupted file.\rLoading is impossible."));
        return;
    }
    qCInfo(lcUi, "the library was loaded from \"%s\"", qPrintable(fileName));
    Picker.ShowNewLibrary();
}

void LibraryCommands::eveSaveClick()
{
    const QString fileName = RunFileDialog(SaveTagsDialog(), LastSaveName);
    if (fileName.isEmpty())
        return;
    // The dialog's own overwrite question is switched off, so this is the one place that asks.
    // Declining ends the command without returning to the dialog, and the file stays as it was.
    if (QFileInfo::exists(fileName) &&
        !Confirmation::Ask(QStringLiteral("File \"%1\" already exists.\rOverwrite?")
                               .arg(QDir::toNativeSeparators(fileName))))
        return;
    // The log line is written only when RunCommand reports success, so a failed save is never
    // logged as saved.
    if (ErrorReport::RunCommand([&] { Library.SaveToFile(fileName); }))
        qCInfo(lcUi, "the library was saved to \"%s\"", qPrintable(fileName));
}

void LibraryCommands::eveClearAllClick()
{
    if (!Confirmation::Ask(QStringLiteral("All tags data will be cleared.\rContinue?")))
        return;
    Library.ClearAll();
    // While empty items are hidden both lists are empty now.
    Picker.ShowNewLibrary();
}

void LibraryCommands::eveClearGroupClick()
{
    const QChar groupKey = Picker.CurrentGroupKey();
    // A key that names no group ends the command before the question, so the user is never asked
    // about clearing nothing.
    TTagGroup *group = Library.GroupByKey(groupKey);
    if (!group)
        return;
    if (!Confirmation::Ask(QStringLiteral("All current group data and all contained tags data "
                                          "will be cleared.\rContinue?")))
        return;
    group->Clear();
    // Clearing empties the slot but does not remove it from the library, so its row stays,
    // rewritten, while empty items are shown.
    if (Options.ShowEmptyItems) {
        Picker.RewriteGroupRow(groupKey);
    } else {
        // The emptied group has no row any more, and no group is selected.
        Picker.RefillGroupList();
    }
    // The tag list is filled again in both cases, since clearing the group also emptied the tags
    // it lists. The panes come last so that they follow the final selection.
    Picker.FillTagList();
    Picker.RefreshPanes();
}

void LibraryCommands::eveClearTagClick()
{
    const QChar groupKey = Picker.CurrentGroupKey();
    const QChar tagKey = Picker.CurrentTagKey();
    TTag *tag = Library.TagByKey(groupKey, tagKey);
    if (!tag)
        return;
    if (!Confirmation::Ask(QStringLiteral("All current tag data will be cleared.\rContinue?")))
        return;
    tag->Clear();
    // One row is enough while empty items are shown, because no other tag has changed and the
    // selection stays where it is.
    if (Options.ShowEmptyItems) {
        Picker.RewriteTagRow(groupKey, tagKey);
    } else {
        // The emptied tag has no row any more; the group goes too when it has no tag left.
        Picker.DropEmptiedTag();
    }
    Picker.RefreshPanes();
}

void LibraryCommands::eveEditGroup()
{
    // The key is read once, before the dialog runs, and then names the row to rewrite, so the row
    // matches the group that was edited. A cancelled dialog leaves the picker untouched.
    const QChar groupKey = Picker.CurrentGroupKey();
    if (!GroupDialog->Execute(groupKey))
        return;
    Picker.RewriteGroupRow(groupKey);
    Picker.RefreshPanes();
}

void LibraryCommands::eveEditTag()
{
    const QChar groupKey = Picker.CurrentGroupKey();
    const QChar tagKey = Picker.CurrentTagKey();
    if (!TagDialog->Execute(groupKey, tagKey))
        return;
    // Both keys are needed, since a tag key alone does not say which group the row belongs to.
    Picker.RewriteTagRow(groupKey, tagKey);
    Picker.RefreshPanes();
}
