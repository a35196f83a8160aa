// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// The base of the program's dialogs: each control has a help context (a control inside a
// listed container takes the container's), F1 opens the context of the control with the focus,
// and the Help button opens the dialog's own.
class THelpedDialog : public QDialog
{
    Q_OBJECT

public:
    using HelpOpener = std::function<void(int Context)>;

    THelpedDialog(int FormHelpContext, HelpOpener OpenHelp, QWidget *Parent = nullptr);

    // The help context of the control with the focus, else the dialog's own.
    int FocusedHelpContext() const;
    // Opens the dialog's own help topic, as its Help button does.
    void btnHelpClick();

    // Texts of the program end their lines with a bare CR, as they stand in the library and
    // the messages; Qt breaks lines only at LF.
    static QString DisplayText(const QString &Text);

protected:
    // The widget-to-help-context table; a container stands for every control inside it.
    void SetHelpContexts(std::initializer_list<std::pair<const QWidget *, int>> Contexts);
    // The row of "&Help" at the left and "OK" (the default button) and "Cancel" at the right,
    // wired to help, accept and reject.
    QHBoxLayout *MakeButtonRow(QPushButton *&Help, QPushButton *&Ok, QPushButton *&Cancel);
    // The same row without a Help button.
    QHBoxLayout *MakeButtonRow(QPushButton *&Ok, QPushButton *&Cancel);
    // A label whose mnemonic gives Buddy the focus.
    static QLabel *LabelFor(const QString &Caption, QWidget *Buddy);
    void keyPressEvent(QKeyEvent *Event) override;

private:
    int FormHelpContext;
    HelpOpener OpenHelp;
    std::vector<std::pair<const QWidget *, int>> HelpContexts;
};
