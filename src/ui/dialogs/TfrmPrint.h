// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;

// Chooses what the print command lists (the whole library, the current group or the current
// tag) and where it goes: the printer or a text file. The choice stays for the next print.
class TfrmPrint : public THelpedDialog
{
    Q_OBJECT

public:
    explicit TfrmPrint(HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // The dialog's results besides QDialog::Rejected (Cancel, Esc, the close box).
    enum Result
    {
        prPrint = QDialog::Accepted,
        prPrintToFile = QDialog::Accepted + 1
    };
    // The items of rgrAction.
    enum Action
    {
        paAllTags,
        paGroupTags,
        paCurrentTag
    };
    enum HelpContext
    {
        hcForm = 115,
        hcPrint = 116,
        hcPrintToFile = 117,
        hcAction = 119,
        hcHelp = 57,
        hcCancel = 32
    };

    // Shows the dialog in the middle of the screen; one of the results above.
    int Execute();
    // The item chosen in rgrAction.
    int ChosenAction() const;

    QGroupBox *rgrAction;
    QButtonGroup *ActionButtons;
    QPushButton *btnPrint;
    QPushButton *btnPrintToFile;
    QPushButton *btnHelp;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
};
