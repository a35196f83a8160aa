// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/commands/PrintCommands.h"
#include "ui/dialogs/THelpedDialog.h"

#include <memory>

class ExchangeCommands;
class FindCommands;
class Keyboard;
class LibraryCommands;
class TTags;
class TfrmFind;
class TfrmPrint;
class TfrmGroup;
class TfrmTag;
class TfrmTags;
class TfrmXGroups;
class TfrmXTags;
class WindowSystem;
struct Settings;

// The picker's editing: its dialogs, made once in their order and reused for the run, and the
// commands that its toolbar and menu reach.
class PickerEditing
{
public:
    PickerEditing(TfrmTags &Picker, TTags &Library, Settings &Options, const Keyboard &Keys,
                  WindowSystem &Windows, const THelpedDialog::HelpOpener &OpenHelp,
                  PrintCommands::PrinterMaker MakePrinter = DefaultPrinter);
    ~PickerEditing();

    // The output bound to the default printer.
    static std::unique_ptr<ListingOutput> DefaultPrinter();

    std::unique_ptr<TfrmGroup> frmGroup;
    std::unique_ptr<TfrmTag> frmTag;
    std::unique_ptr<TfrmXGroups> frmXGroups;
    std::unique_ptr<TfrmXTags> frmXTags;
    std::unique_ptr<TfrmFind> frmFind;
    std::unique_ptr<TfrmPrint> frmPrint;
    // The commands belong to the picker.
    LibraryCommands *Commands;
    ExchangeCommands *Exchanges;
    FindCommands *Finds;
    PrintCommands *Prints;
};
