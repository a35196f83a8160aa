// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/commands/PrintCommands.h"
#include "ui/dialogs/LazyDialog.h"
#include "ui/dialogs/THelpedDialog.h"

#include <memory>

class ExchangeCommands;
class FindCommands;
class HotKeys;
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

// The picker's editing: its dialogs, each made at its first use and reused for the run, and the
// commands that its toolbar and menu reach.
class PickerEditing
{
public:
    // Watch gives the compositor's binding lines that the hot key fields show.
    PickerEditing(TfrmTags &Picker, TTags &Library, Settings &Options, const Keyboard &Keys,
                  WindowSystem &Windows, const HotKeys &Watch,
                  const THelpedDialog::HelpOpener &OpenHelp,
                  PrintCommands::PrinterMaker MakePrinter = DefaultPrinter);
    ~PickerEditing();

    // The output bound to the default printer.
    static std::unique_ptr<ListingOutput> DefaultPrinter();

    LazyDialog<TfrmGroup> frmGroup;
    LazyDialog<TfrmTag> frmTag;
    LazyDialog<TfrmXGroups> frmXGroups;
    LazyDialog<TfrmXTags> frmXTags;
    LazyDialog<TfrmFind> frmFind;
    LazyDialog<TfrmPrint> frmPrint;
    // The commands belong to the picker.
    LibraryCommands *Commands;
    ExchangeCommands *Exchanges;
    FindCommands *Finds;
    PrintCommands *Prints;
};
