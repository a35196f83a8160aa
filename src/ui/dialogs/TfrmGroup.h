// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class Keyboard;
class QLineEdit;
class QPushButton;
class BindingHint;
class HotKeys;
class THotKeyEdit;
class TTags;

// The group properties dialog: the name, hint and hot key of one group slot, written back
// only when closed with OK. The group's tags are never touched here.
class TfrmGroup : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmGroup(TTags &Library, const Keyboard &Keys, HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // Edits group GroupKey; true when it was changed (closed with OK). A key that names no
    // group shows nothing and gives false.
    bool Execute(QChar GroupKey);
    // Shows under the hot key how to bind it, where the compositor takes hot keys.
    void ShowCompositorBindings(const HotKeys &Watch);

    enum HelpContext
    {
        hcGroup = 102,
        hcName = 103,
        hcHint = 104,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

    QLineEdit *edtName;
    QLineEdit *edtHint;
    THotKeyEdit *htkHotKey;
    BindingHint *lblBinding;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;

private:
    TTags &Library;
};
