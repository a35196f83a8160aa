// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmXTags.h"

#include "ui/messages/ModalRun.h"
#include "ui/widgets/SlotKeyEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for the tag and group keys of a second slot, for exchanging or copying a tag. Both fields
// report to edtChange(), which enables OK only while both hold slot keys, and Execute() returns
// the two keys without touching a tag itself.
TfrmXTags::TfrmXTags(WindowSystem &Windows, HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(0, std::move(openHelp), Parent)
{
    setObjectName(QStringLiteral("frmXTags"));
    setWindowTitle(QStringLiteral("Exchange tags"));
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    // Backspace beeps in these fields: a new key is typed over the selected one.
    edtTag = new SlotKeyEdit(Windows, false, this);
    edtTag->setObjectName(QStringLiteral("edtTag"));
    edtGroup = new SlotKeyEdit(Windows, false, this);
    edtGroup->setObjectName(QStringLiteral("edtGroup"));
    // Leaves room for three wide letters: 36 pixels if a W takes 12.
    for (SlotKeyEdit *field : {edtTag, edtGroup})
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(u'W') * 3);
    lblTag = LabelFor(QStringLiteral("t&ag"), edtTag);
    lblGroup = LabelFor(QStringLiteral("from &group"), edtGroup);
    QHBoxLayout *buttons = MakeButtonRow(btnOk, btnCancel);
    for (SlotKeyEdit *field : {edtTag, edtGroup})
        connect(field, &QLineEdit::textChanged, this, &TfrmXTags::edtChange);
    SetHelpContexts({{edtTag, hcSlot}, {edtGroup, hcSlot}, {btnOk, hcOk}, {btnCancel, hcCancel}});

    // One sentence: Exchange tag "5" from group "A" with tag [_] from group [_].
    auto *sentence = new QHBoxLayout;
    sentence->addWidget(lblTag);
    sentence->addWidget(edtTag);
    sentence->addWidget(lblGroup);
    sentence->addWidget(edtGroup);
    sentence->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSource);
    layout->addLayout(sentence);
    layout->addLayout(buttons);
    setTabOrder(edtTag, edtGroup);
    setTabOrder(edtGroup, btnOk);
    setTabOrder(btnOk, btnCancel);
}

// Exchange only picks the first word of the sentence; the caller does the work in both cases. The
// fields start with the source slot, so for tag 5 of group A, typing 7 and pressing OK gives 7 and
// A, while OK alone gives back 5 and A.
bool TfrmXTags::Execute(bool Exchange, QChar G, QChar T, QChar &OtherTag, QChar &OtherGroup)
{
    lblSource->setText(QStringLiteral("%1 tag \"%2\" from group \"%3\" with")
                           .arg(Exchange ? QStringLiteral("Exchange") : QStringLiteral("Copy"),
                                QString(T), QString(G)));
    edtTag->setText(QString(T));
    edtGroup->setText(QString(G));
    // Needed because setting an unchanged text sends no textChanged.
    edtChange();
    if (RunModal(*this) != QDialog::Accepted || !edtTag->IsSlotKey() || !edtGroup->IsSlotKey())
        return false;
    // Both results are written together or not at all.
    OtherTag = edtTag->Key();
    OtherGroup = edtGroup->Key();
    return true;
}

void TfrmXTags::showEvent(QShowEvent *Event)
{
    // The tag field comes first, since a slot in the same group needs only this key changed.
    edtTag->selectAll();
    edtTag->setFocus();
    QDialog::showEvent(Event);
}

void TfrmXTags::edtChange()
{
    // One valid key is not enough: tag 7 with an empty group keeps OK disabled.
    btnOk->setEnabled(edtTag->IsSlotKey() && edtGroup->IsSlotKey());
}
