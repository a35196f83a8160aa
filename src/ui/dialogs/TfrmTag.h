// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/THelpedDialog.h"

class Keyboard;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class BindingHint;
class HotKeys;
class THotKeyEdit;
class TTags;
struct Settings;

// The tag properties dialog: name, hint, hot key and either an HTML tag (element, parameters,
// end tag) or two text blocks of one tag slot. It writes the tag only when closed with OK, and
// then keeps only the fields of the chosen mode.
class TfrmTag : public THelpedDialog
{
    Q_OBJECT

public:
    TfrmTag(TTags &Library, const Settings &Options, const Keyboard &Keys, HelpOpener OpenHelp,
            QWidget *Parent = nullptr);

    // Edits tag TagKey of group GroupKey; true when it was changed (closed with OK). A key that
    // names no slot shows nothing and gives false.
    bool Execute(QChar GroupKey, QChar TagKey);
    // Shows under the hot key how to bind it, where the compositor takes hot keys.
    void ShowCompositorBindings(const HotKeys &Watch);
    // The preview of the opening and closing tag, in the letter case of the options.
    void BuildPreview();

    enum HelpContext
    {
        hcTag = 105,
        hcName = 103,
        hcHint = 104,
        hcMode = 106,
        hcHtmlTag = 107,
        hcClosed = 108,
        hcParams = 109,
        hcPreview = 110,
        hcTextBefore = 111,
        hcTextAfter = 112,
        hcOk = 31,
        hcCancel = 32,
        hcHelp = 57
    };

    // The pages of ntbProps, by mode.
    enum Page
    {
        pgTag = 0,
        pgText = 1
    };

    QLineEdit *edtName;
    QLineEdit *edtHint;
    QGroupBox *rgrMode;
    QButtonGroup *ModeButtons;
    THotKeyEdit *htkHotKey;
    BindingHint *lblBinding;
    QStackedWidget *ntbProps;
    QLineEdit *edtTag;
    QCheckBox *chbClosed;
    QLineEdit *edtParams;
    QPlainTextEdit *memPreview;
    QPlainTextEdit *memTextBefore;
    QPlainTextEdit *memTextAfter;
    QPushButton *btnHelp;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;

private:
    void FormShow();
    void rgrModeClick();

    TTags &Library;
    const Settings &Options;
};
