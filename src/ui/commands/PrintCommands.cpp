// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/PrintCommands.h"

#include "core/ListingFile.h"
#include "core/QuilltagError.h"
#include "core/TTags.h"
#include "ui/UiLog.h"
#include "ui/dialogs/TfrmPrint.h"
#include "ui/messages/Confirmation.h"
#include "ui/messages/ErrorReport.h"
#include "ui/messages/ModalRun.h"
#include "ui/messages/PlainMessage.h"
#include "ui/picker/TfrmTags.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// Carries a print request from the picker to a listing output. A click runs the print dialog,
// checks that the chosen scope has something selected, picks a printer or a file, and then writes
// the listing between the output's Open and Close. The scope is passed along as a number, while
// the group and tag keys are read from the picker again at each step. The picker is the QObject
// parent and deletes this object.
PrintCommands::PrintCommands(TfrmTags &picker, TTags &library, LazyDialog<TfrmPrint> &printDialog,
                             PrinterMaker makePrinter)
    : QObject(&picker), Picker(picker), Library(library), PrintDialog(printDialog),
      MakePrinter(std::move(makePrinter))
{
    // The signal carries the picker's other commands too, so they are filtered out here.
    connect(&Picker, &TfrmTags::CommandChosen, this, [this](TfrmTags::Command Chosen) {
        if (Chosen == TfrmTags::Command::Print)
            evePrintClick();
    });
}

QFileDialog *PrintCommands::PrintFileDialog()
{
    if (!svdPrint) {
        // The dialog's own title is the system's standard one.
        svdPrint = new QFileDialog(&Picker, QString(), QDir::homePath());
        svdPrint->setObjectName(QStringLiteral("svdPrint"));
        svdPrint->setAcceptMode(QFileDialog::AcceptSave);
        // The command asks its own question, with the full path, before overwriting.
        svdPrint->setOption(QFileDialog::DontConfirmOverwrite);
        // Typing "tags" yields "tags.txt", so the overwrite check in ChooseOutput looks at the
        // name that will really be written.
        svdPrint->setDefaultSuffix(QStringLiteral("txt"));
        svdPrint->setNameFilter(QStringLiteral("Text Files (*.txt)"));
    }
    return svdPrint;
}

void PrintCommands::evePrintClick()
{
    const int result = PrintDialog->Execute();
    if (result != TfrmPrint::prPrint && result != TfrmPrint::prPrintToFile)
        return;
    // The result says where the listing goes, the action how much of it is printed.
    const int action = PrintDialog->ChosenAction();
    // A list without a selected row names no slot: rather than a blank page or an empty file,
    // the user is told.
    if (!ScopeHasSlot(action)) {
        qCInfo(lcUi, "nothing to print: scope %d has no current row", action);
        PlainMessage::Show(action == TfrmPrint::paGroupTags
                               ? QStringLiteral("There is no current group to print.")
                               : QStringLiteral("There is no current tag to print."));
        return;
    }
    // Chosen before anything is opened, so a cancel here leaves no job or file begun and is not
    // reported as an error.
    std::unique_ptr<ListingOutput> output = ChooseOutput(result);
    if (!output)
        return;
    const bool printed = ErrorReport::RunCommand([&] {
        // Outside the inner try: an output that failed to open is not closed.
        output->Open();
        try {
            WriteListing(*output, action);
        } catch (const QuilltagError &) {
            // The job is ended (or the file left as it was) before the first error is shown.
            try {
                // An error from this Close is only logged. Let out, it would take the place of the
                // first error, which tells the user what really went wrong.
                output->Close();
            } catch (const QuilltagError &error) {
                qCWarning(lcUi, "closing the listing output failed too: %s",
                          qPrintable(error.Message));
            }
            // Rethrows the writing error; the one from Close was already dealt with in its own
            // handler.
            throw;
        }
        // Also outside the try, so a failing Close is not called a second time and its error
        // reaches the user.
        output->Close();
    });
    if (printed)
        qCInfo(lcUi, "the listing of scope %d was written to its output", action);
}

bool PrintCommands::ScopeHasSlot(int Action) const
{
    const QChar groupKey = Picker.CurrentGroupKey();
    switch (Action) {
    case TfrmPrint::paGroupTags:
        return Library.GroupByKey(groupKey) != nullptr;
    case TfrmPrint::paCurrentTag:
        return Library.TagByKey(groupKey, Picker.CurrentTagKey()) != nullptr;
    default:
        // The whole library needs no selected row, so it passes even when the lists have none.
        return true;
    }
}

std::unique_ptr<ListingOutput> PrintCommands::ChooseOutput(int DialogResult)
{
    if (DialogResult == TfrmPrint::prPrint)
        return MakePrinter();
    QFileDialog *dialog = PrintFileDialog();
    if (!LastFileName.isEmpty())
        dialog->selectFile(LastFileName);
    if (RunModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return nullptr;
    const QString fileName = QFileInfo(dialog->selectedFiles().constFirst()).absoluteFilePath();
    // Remembered before the overwrite question, so after a No the next print still proposes this
    // name. Cancelling the file dialog keeps the earlier one.
    LastFileName = fileName;
    // No is final: the save dialog is not shown again.
    if (QFileInfo::exists(fileName) &&
        !Confirmation::Ask(QStringLiteral("File \"%1\" already exists.\rOverwrite?")
                               .arg(QDir::toNativeSeparators(fileName))))
        return nullptr;
    return std::make_unique<ListingFile>(fileName);
}

void PrintCommands::WriteListing(ListingOutput &Output, int Action) const
{
    const QChar groupKey = Picker.CurrentGroupKey();
    switch (Action) {
    case TfrmPrint::paAllTags:
        Library.Print(Output);
        break;
    case TfrmPrint::paGroupTags:
        // The same lookup as in ScopeHasSlot; without a match nothing is written. The tag case
        // belongs to the library, so it is passed to the group.
        if (const TTagGroup *group = Library.GroupByKey(groupKey))
            group->Print(Output, Library.TagCase());
        break;
    case TfrmPrint::paCurrentTag:
        // Headed by the group's key, the block reads as it does in the whole listing.
        if (const TTag *tag = Library.TagByKey(groupKey, Picker.CurrentTagKey()))
            tag->Print(Output, groupKey, Library.TagCase());
        break;
    default:
        break;
    }
}
