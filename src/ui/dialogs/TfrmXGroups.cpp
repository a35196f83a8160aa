// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmXGroups.h"

#include "ui/messages/ModalRun.h"
#include "ui/widgets/SlotKeyEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for one group key and hands it back; the exchange itself is left to the caller. Execute()
// fills the field with the current group, and each change of the text goes through
// edtCharChange(), which allows OK only for a slot key.
TfrmXGroups::TfrmXGroups(WindowSystem &Windows, HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(0, std::move(openHelp), Parent)
{
    setObjectName(QStringLiteral("frmXGroups"));
    setWindowTitle(QStringLiteral("Exchange Groups"));
    lblChar = new QLabel(this);
    lblChar->setObjectName(QStringLiteral("lblChar"));
    // Backspace empties the field here, which disables OK.
    edtChar = new SlotKeyEdit(Windows, true, this);
    edtChar->setObjectName(QStringLiteral("edtChar"));
    edtChar->setFixedWidth(edtChar->fontMetrics().horizontalAdvance(u'W') * 3);
    lblChar->setBuddy(edtChar);
    QHBoxLayout *buttons = MakeButtonRow(btnOk, btnCancel);
    connect(edtChar, &QLineEdit::textChanged, this, &TfrmXGroups::edtCharChange);
    SetHelpContexts({{edtChar, hcChar}, {btnOk, hcOk}, {btnCancel, hcCancel}});

    auto *question = new QHBoxLayout;
    question->addWidget(lblChar);
    question->addWidget(edtChar);
    question->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(buttons);
}

bool TfrmXGroups::Execute(QChar G, QChar &Other)
{
    lblChar->setText(QStringLiteral("Exchange \"%1\" with").arg(G));
    edtChar->setText(QString(G));
    // setText() sends no textChanged when the text stays the same, as on a second run for the same
    // group, so OK is set by hand.
    edtCharChange();
    if (RunModal(*this) != QDialog::Accepted || !edtChar->IsSlotKey())
        return false;
    // Other is written only on success. The field starts with G, so pressing OK at once returns G
    // itself.
    Other = edtChar->Key();
    return true;
}

void TfrmXGroups::showEvent(QShowEvent *Event)
{
    // With the old key selected, the next key typed replaces it.
    edtChar->selectAll();
    edtChar->setFocus();
    QDialog::showEvent(Event);
}

void TfrmXGroups::edtCharChange()
{
    // Only a slot key can be acted on, whatever reached the field.
    btnOk->setEnabled(edtChar->IsSlotKey());
}
