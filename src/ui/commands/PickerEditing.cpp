// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commands/PickerEditing.h"

#include "ui/commands/ExchangeCommands.h"
#include "ui/commands/FindCommands.h"
#include "ui/commands/LibraryCommands.h"
#include "ui/commands/ListingPrinter.h"
#include "ui/dialogs/TfrmFind.h"
#include "ui/dialogs/TfrmGroup.h"
#include "ui/dialogs/TfrmPrint.h"
#include "ui/dialogs/TfrmTag.h"
#include "ui/dialogs/TfrmXGroups.h"
#include "ui/dialogs/TfrmXTags.h"
#include "ui/picker/TfrmTags.h"

// Ties the picker's dialogs to the commands that use them. The dialogs are only described here, by
// makers that run at first use, so the objects those makers capture by reference must outlive this
// one; the help opener is copied into each. The commands are handed references to the dialog
// holders, which works because the holders are declared, and so built, before the command
// pointers. This object must therefore live as long as a command can run.
PickerEditing::PickerEditing(TfrmTags &Picker, TTags &Library, Settings &Options,
                             const Keyboard &Keys, WindowSystem &Windows, const HotKeys &Watch,
                             const THelpedDialog::HelpOpener &OpenHelp,
                             PrintCommands::PrinterMaker MakePrinter)
    : frmGroup([&Library, &Keys, &Watch, OpenHelp] {
          auto dialog = std::make_unique<TfrmGroup>(Library, Keys, OpenHelp);
          // Where the compositor takes the hot keys, the dialog says how to bind them.
          dialog->ShowCompositorBindings(Watch);
          return dialog;
      }),
      frmTag([&Library, &Options, &Keys, &Watch, OpenHelp] {
          auto dialog = std::make_unique<TfrmTag>(Library, Options, Keys, OpenHelp);
          dialog->ShowCompositorBindings(Watch);
          return dialog;
      }),
      frmXGroups([&Windows, OpenHelp] { return std::make_unique<TfrmXGroups>(Windows, OpenHelp); }),
      frmXTags([&Windows, OpenHelp] { return std::make_unique<TfrmXTags>(Windows, OpenHelp); }),
      frmFind([&Options, OpenHelp] { return std::make_unique<TfrmFind>(Options, OpenHelp); }),
      frmPrint([OpenHelp] { return std::make_unique<TfrmPrint>(OpenHelp); }),
      Commands(new LibraryCommands(Picker, Library, Options, frmGroup, frmTag)),
      Exchanges(new ExchangeCommands(Picker, Library, Options, frmXGroups, frmXTags)),
      Finds(new FindCommands(Picker, Library, frmFind)),
      Prints(new PrintCommands(Picker, Library, frmPrint, std::move(MakePrinter)))
{}

// Defined here, where the dialog classes are complete: the header only declares them, and the
// holders' unique_ptrs need the full types to delete them.
PickerEditing::~PickerEditing() = default;

std::unique_ptr<ListingOutput> PickerEditing::DefaultPrinter()
{
    // Nothing is looked up yet. The default printer is found when the output is opened, so each
    // print made this way uses the default of that moment.
    return std::make_unique<ListingPrinter>();
}
