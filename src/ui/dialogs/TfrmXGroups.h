// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class QLabel;
class QPushButton;
class SlotKeyEdit;
class WindowSystem;

// Asks for the group slot to exchange the current group with.
class TfrmXGroups : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmXGroups(WindowSystem &Windows, HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // Asks for the slot to exchange group G with; true on OK, with the slot in Other.
    bool Execute(QChar G, QChar &Other);

    enum HelpContext
    {
        hcChar = 121,
        hcOk = 31,
        hcCancel = 32
    };

    QLabel *lblChar;
    SlotKeyEdit *edtChar;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void edtCharChange();
};
