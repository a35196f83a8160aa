// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class Keyboard;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class BindingHint;
class HotKeys;
class THotKeyEdit;
struct Settings;

// The options dialog: the activation hot key, the start-up entry, the picker's panes, the
// letter case of tags, the labels of the tag list and the group and tag hot keys. It changes
// the values in memory, and only when closed with OK.
class TfrmProperties : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmProperties(Settings &Options, const Keyboard &Keys,
                   std::function<void(int Context)> OpenHelp, QWidget *Parent = nullptr);
    // Shows under the hot key how to bind it, where the compositor takes hot keys.
    void ShowCompositorBindings(const HotKeys &Watch);

    enum HelpContext
    {
        hcProperties = 72,
        hcActivate = 81,
        hcAutoRun = 29,
        hcShowPreview = 83,
        hcShowHint = 84,
        hcTagCase = 82,
        hcTagLabels = 132,
        hcHotKeys = 134,
        hcCursorInside = 140,
        hcUnwrap = 141,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

    QLabel *lblHotKey;
    THotKeyEdit *htkActivate;
    BindingHint *lblBinding;
    QCheckBox *chbAutoRun;
    QGroupBox *grbLayout;
    QCheckBox *chbShowPreview;
    QCheckBox *chbShowHint;
    QGroupBox *rgrTagCase;
    QButtonGroup *TagCaseButtons;
    QGroupBox *rgrTagLabels;
    QButtonGroup *TagLabelButtons;
    QCheckBox *chbHotKeys;
    // Where the desktop runs the hot keys as its own keyboard shortcuts: the user's consent to
    // write them, and the shortcuts that would be written.
    QCheckBox *chbDesktopShortcuts;
    QLabel *lblDesktopShortcuts;
    QGroupBox *grbInsertion;
    QCheckBox *chbCursorInside;
    QCheckBox *chbUnwrap;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;

private:
    void FormShow();
    void FormClose(int Result);

    Settings &Options;
    const HotKeys *Watch = nullptr;
};
