// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TTag.h"
#include "ui/dialogs/THelpedDialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct Settings;

// The find dialog: the text to look for and the tag fields to look in. The boxes come from
// the options each time it opens and go back to them only on OK; the text stays for the run,
// also when the dialog is cancelled.
class TfrmFind : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmFind(Settings &Options, HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // Runs the dialog; true when it closed with OK.
    bool Execute();
    // OK only with a text and at least one field to look in.
    void UpdateOkButton();
    // The fields the boxes name.
    TFindFields Fields() const;

    enum HelpContext
    {
        hcFind = 99,
        hcText = 100,
        hcWhere = 101,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

    QLineEdit *edtText;
    QGroupBox *grbWhere;
    QCheckBox *chbName;
    QCheckBox *chbHint;
    QCheckBox *chbTag;
    QCheckBox *chbParams;
    QCheckBox *chbTextBefore;
    QCheckBox *chbTextAfter;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;

private:
    // Each box with the option it shows.
    std::vector<std::pair<QCheckBox *, bool Settings::*>> Boxes() const;

    Settings &Options;
};
