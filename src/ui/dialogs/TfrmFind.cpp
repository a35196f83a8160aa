// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmFind.h"

#include "core/Settings.h"
#include "ui/messages/ModalRun.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

// Asks for a search text and the fields to search, and keeps OK disabled until both are given.
// Showing the dialog loads the boxes from the options, and closing it with OK stores them back,
// both through the table that Boxes returns. The text is not an option: it simply stays in its
// edit field between runs. Callers take the ticked fields from Fields, which reads the boxes and
// not the options.
TfrmFind::TfrmFind(Settings &options, HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(hcFind, std::move(openHelp), Parent), Options(options)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find Tag"));
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    // QLineEdit stops at 32767 characters by default; this lifts that limit.
    edtText->setMaxLength(std::numeric_limits<int>::max());
    grbWhere = new QGroupBox(QStringLiteral("Find in..."), this);
    grbWhere->setObjectName(QStringLiteral("grbWhere"));
    const auto box = [this](const char *Name, const QString &Caption) {
        auto *check = new QCheckBox(Caption, grbWhere);
        check->setObjectName(QLatin1String(Name));
        // clicked is emitted for the user's clicks but not for setChecked, so code that sets the
        // boxes has to update OK itself.
        connect(check, &QCheckBox::clicked, this, &TfrmFind::UpdateOkButton);
        return check;
    };
    chbName = box("chbName", QStringLiteral("&Name"));
    chbHint = box("chbHint", QStringLiteral("H&int"));
    chbTag = box("chbTag", QStringLiteral("T&ag"));
    chbParams = box("chbParams", QStringLiteral("&Parameters"));
    chbTextBefore = box("chbTextBefore", QStringLiteral("Text &before"));
    chbTextAfter = box("chbTextAfter", QStringLiteral("Text a&fter"));
    auto *columns = new QGridLayout(grbWhere);
    columns->addWidget(chbName, 0, 0);
    columns->addWidget(chbHint, 1, 0);
    columns->addWidget(chbTag, 2, 0);
    columns->addWidget(chbParams, 0, 1);
    columns->addWidget(chbTextBefore, 1, 1);
    columns->addWidget(chbTextAfter, 2, 1);
    connect(edtText, &QLineEdit::textChanged, this, &TfrmFind::UpdateOkButton);
    QHBoxLayout *buttons = MakeButtonRow(btnHelp, btnOk, btnCancel);
    // The six boxes are children of the group box, so its one entry serves them all.
    SetHelpContexts({{edtText, hcText},
                     {grbWhere, hcWhere},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

    auto *text = new QFormLayout;
    text->addRow(LabelFor(QStringLiteral("&Text to find"), edtText), edtText);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addWidget(grbWhere);
    layout->addLayout(buttons);
    // Tab does not follow the grid: from the text it goes to "Text before" and "Text after", then
    // through the left column, and only then to "Parameters". Each call links one pair, so the
    // chain must be kept unbroken when a control is added.
    setTabOrder(edtText, chbTextBefore);
    setTabOrder(chbTextBefore, chbTextAfter);
    setTabOrder(chbTextAfter, chbName);
    setTabOrder(chbName, chbHint);
    setTabOrder(chbHint, chbTag);
    setTabOrder(chbTag, chbParams);
    setTabOrder(chbParams, btnHelp);
    setTabOrder(btnHelp, btnOk);
    setTabOrder(btnOk, btnCancel);
}

std::vector<std::pair<QCheckBox *, bool Settings::*>> TfrmFind::Boxes() const
{
    // Pointers to members let one loop load, store or test all the boxes. A new field needs a row
    // here and a flag in Fields.
    return {{chbName, &Settings::FindInName},
            {chbHint, &Settings::FindInHint},
            {chbTag, &Settings::FindInTag},
            {chbParams, &Settings::FindInParameters},
            {chbTextBefore, &Settings::FindInTextBefore},
            {chbTextAfter, &Settings::FindInTextAfter}};
}

bool TfrmFind::Execute()
{
    return RunModal(*this) == QDialog::Accepted;
}

void TfrmFind::UpdateOkButton()
{
    bool anyField = false;
    for (const auto &[check, option] : Boxes())
        anyField = anyField || check->isChecked();
    // One ticked box is enough. Text made only of spaces counts as text, but "b" with every box
    // cleared leaves OK disabled.
    btnOk->setEnabled(!edtText->text().isEmpty() && anyField);
}

TFindFields TfrmFind::Fields() const
{
    TFindFields fields;
    fields.setFlag(ffName, chbName->isChecked());
    fields.setFlag(ffHint, chbHint->isChecked());
    fields.setFlag(ffTag, chbTag->isChecked());
    fields.setFlag(ffParams, chbParams->isChecked());
    fields.setFlag(ffTextBefore, chbTextBefore->isChecked());
    fields.setFlag(ffTextAfter, chbTextAfter->isChecked());
    return fields;
}

void TfrmFind::showEvent(QShowEvent *Event)
{
    // Selected so that typing replaces the previous text, while Enter repeats it.
    edtText->selectAll();
    edtText->setFocus();
    // Overwrites ticks left over from a cancelled run, which never reached the options.
    for (const auto &[check, option] : Boxes())
        check->setChecked(Options.*option);
    // Needed because setChecked does not trigger the boxes' connection; OK would otherwise keep
    // its state from the last run.
    UpdateOkButton();
    QDialog::showEvent(Event);
}

void TfrmFind::done(int Result)
{
    // Accept and reject both end in done. The options are stored before the base call closes the
    // dialog, so whoever waits for the result already sees the new values.
    if (Result == QDialog::Accepted) {
        for (const auto &[check, option] : Boxes())
            Options.*option = check->isChecked();
    }
    QDialog::done(Result);
}
