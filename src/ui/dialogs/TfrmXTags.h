// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class QLabel;
class QPushButton;
class SlotKeyEdit;
class WindowSystem;

// Asks for the tag slot (a tag key and a group key) to exchange the current tag with, or to
// copy it to; the window reads "Exchange tags" in both wordings.
class TfrmXTags : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmXTags(WindowSystem &Windows, HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // Asks about tag T of group G, in the exchange wording or the copy wording; true on OK, with
    // the other slot in OtherTag and OtherGroup.
    bool Execute(bool Exchange, QChar G, QChar T, QChar &OtherTag, QChar &OtherGroup);

    enum HelpContext
    {
        hcSlot = 122,
        hcOk = 31,
        hcCancel = 32
    };

    QLabel *lblSource;
    QLabel *lblTag;
    SlotKeyEdit *edtTag;
    QLabel *lblGroup;
    SlotKeyEdit *edtGroup;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void edtChange();
};
