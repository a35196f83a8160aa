#pragma once

#include "ListingOutput.h"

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
    PrintCommands(TfrmTags &Picker, TTags &Library, TfrmPrint &PrintDialog,
                  PrinterMaker MakePrinter);

    void evePrintClick();

    // The save dialog of "Print to file...", made at its first use; it keeps its folder and file
    // name for the run.
    QFileDialog *PrintFileDialog();

private:
    // The output the user chose; none when the user cancelled on the way.
    std::unique_ptr<ListingOutput> ChooseOutput(int DialogResult);
    // Writes the listing of the chosen scope; the library lookup finds nothing for a list
    // without a selected row, and then nothing is written.
    void WriteListing(ListingOutput &Output, int Action) const;

    TfrmTags &Picker;
    TTags &Library;
    TfrmPrint &PrintDialog;
    PrinterMaker MakePrinter;
    QFileDialog *svdPrint = nullptr;
    QString LastFileName;
};
