// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/LazyDialog.h"

#include "core/ListingOutput.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFileDialog;
class TTags;
class TfrmPrint;
class TfrmTags;

// The picker's print command: the listing of the whole library, the current group or the
// current tag, on the default printer or in a text file, as the print dialog chooses.
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    // Makes the output bound to the default printer; tests give their own.
    using PrinterMaker = std::function<std::unique_ptr<ListingOutput>()>;

    // Wires the picker's toolbar button and context-menu item to the command.
    PrintCommands(TfrmTags &Picker, TTags &Library, LazyDialog<TfrmPrint> &PrintDialog,
                  PrinterMaker MakePrinter);

    void evePrintClick();

    // The save dialog of "Print to file...", made at its first use; it keeps its folder and file
    // name for the run.
    QFileDialog *PrintFileDialog();

private:
    // Whether the scope names a slot: the current group or tag needs its list's selected row.
    bool ScopeHasSlot(int Action) const;
    // The output of the print dialog's result (print or print to file); none when the user
    // cancelled on the way.
    std::unique_ptr<ListingOutput> ChooseOutput(int DialogResult);
    // Writes the listing of the chosen scope.
    void WriteListing(ListingOutput &Output, int Action) const;

    TfrmTags &Picker;
    TTags &Library;
    LazyDialog<TfrmPrint> &PrintDialog;
    PrinterMaker MakePrinter;
    QFileDialog *svdPrint = nullptr;
    QString LastFileName;
};
