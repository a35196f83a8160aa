// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmGroup.h"

#include "core/TTags.h"
#include "ui/messages/ModalRun.h"
#include "ui/widgets/BindingHint.h"
#include "ui/widgets/LimitedText.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edits the name, hint and hot key of one library group in place. Execute copies the group's
// values into the controls, runs the dialog and writes them back only after OK, so a cancel leaves
// the group as it was. The same dialog serves group after group, which is why each run refills
// every field and the title. An OK passes through done first, where the hot key can still be
// refused.
TfrmGroup::TfrmGroup(TTags &library, const Keyboard &Keys, HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(hcGroup, std::move(openHelp), Parent), Library(library)
{
    setObjectName(QStringLiteral("frmGroup"));
    setWindowTitle(QStringLiteral("Group Properties"));

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtHint = new QLineEdit(this);
    edtHint->setObjectName(QStringLiteral("edtHint"));
    htkHotKey = THotKeyEdit::SlotHotKeyField(Keys, this);
    QHBoxLayout *buttons = MakeButtonRow(btnHelp, btnOk, btnCancel);
    SetHelpContexts({{edtName, hcName},
                     {edtHint, hcHint},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

    auto *fields = new QFormLayout;
    fields->addRow(LabelFor(QStringLiteral("&Name"), edtName), edtName);
    fields->addRow(LabelFor(QStringLiteral("&Hint"), edtHint), edtHint);
    fields->addRow(LabelFor(QStringLiteral("Hot &key"), htkHotKey), htkHotKey);
    // Takes the hot key field by reference, so that field must be made first.
    lblBinding = new BindingHint(*htkHotKey, this);
    // The empty caption puts the hint under the hot key field, in line with the other fields.
    fields->addRow(QString(), lblBinding);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(360, 150);
}

bool TfrmGroup::Execute(QChar GroupKey)
{
    // The pointer is used again after the modal run, so the group must stay in place while the
    // dialog is open.
    TTagGroup *group = Library.GroupByKey(GroupKey);
    // An unknown key gives the same answer as Cancel: nothing changed.
    if (!group)
        return false;
    setWindowTitle(QStringLiteral("Group Properties - %1").arg(GroupKey));
    SetLimitedText(edtName, group->Name);
    SetLimitedText(edtHint, group->Hint);
    // For the key "a" the trigger reads "group a".
    lblBinding->SetTrigger(QStringLiteral("group %1").arg(GroupKey), false);
    htkHotKey->SetHotKey(group->HotKey);
    if (RunModal(*this) != QDialog::Accepted)
        return false;
    group->Name = edtName->text();
    group->Hint = edtHint->text();
    group->HotKey = htkHotKey->HotKey();
    // Means that OK was chosen, even if the values are the same as before.
    return true;
}

void TfrmGroup::showEvent(QShowEvent *Event)
{
    // Runs once Execute has filled the field, so the selection covers the current group's name and
    // typing replaces it.
    edtName->selectAll();
    edtName->setFocus();
    QDialog::showEvent(Event);
}

void TfrmGroup::done(int Result)
{
    // Only OK checks the hot key; a refused one keeps the dialog open.
    if (Result != QDialog::Accepted || htkHotKey->ValidateForSlot())
        QDialog::done(Result);
}

void TfrmGroup::ShowCompositorBindings(const HotKeys &Watch)
{
    // PickerEditing calls this once, right after making the dialog; later runs only change the
    // trigger.
    lblBinding->Attach(Watch);
}
