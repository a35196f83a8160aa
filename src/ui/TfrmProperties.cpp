/*
 * Lets the user edit the program's options in a dialog and writes them back only on OK. The
 * constructor builds and lays out the controls without values; FormShow fills them from Options at
 * each show event, and done() passes the result to FormClose, which stores the fields when the
 * dialog was accepted. Radio button ids double as the stored numbers, so the order of the items in
 * each group must stay in step with the values kept in Options.
 */
#include "TfrmProperties.h"

#include "Settings.h"
#include "THotKeyEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group box of radio buttons whose checked id is the item index.
QGroupBox *RadioGroup(const QString &Title, const QStringList &Items, int Columns,
                      QButtonGroup *&Buttons, QWidget *Parent)
{
    auto *box = new QGroupBox(Title, Parent);
    auto *layout = new QGridLayout(box);
    Buttons = new QButtonGroup(box);
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items[i], box);
        Buttons->addButton(button, i);
        // Cells fill row by row: in 1 column the three case items take rows 0 to 2, in 2 columns
        // both label items share row 0.
        layout->addWidget(button, i / Columns, i % Columns);
    }
    return box;
}

void CheckItem(QButtonGroup *Buttons, int Index)
{
    // A stored value outside the items (a case of 5, say) checks none of them.
    Buttons->setExclusive(false);
    // While a group is exclusive, Qt refuses to uncheck its checked button, so the old choice
    // would stay on when no id matches Index.
    for (QAbstractButton *button : Buttons->buttons())
        button->setChecked(Buttons->id(button) == Index);
    Buttons->setExclusive(true);
}

} // namespace

TfrmProperties::TfrmProperties(Settings &options, const Keyboard &Keys,
                               std::function<void(int Context)> openHelp, QWidget *Parent)
    : THelpedDialog(hcProperties, std::move(openHelp), Parent), Options(options)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Quilltag - Properties"));

    lblHotKey = new QLabel(QStringLiteral("&Activate hot key"), this);
    htkActivate = new THotKeyEdit(Keys, this);
    htkActivate->setObjectName(QStringLiteral("htkActivate"));
    // Keeps a plain or Shift-only key from becoming the activation hot key: a bare Q is taken as
    // Alt+Q.
    htkActivate->SetAltForPlainKeys(true);
    lblHotKey->setBuddy(htkActivate);
    chbAutoRun = new QCheckBox(QStringLiteral("Start automatically when you &log in"), this);
    chbAutoRun->setObjectName(QStringLiteral("chbAutoRun"));

    grbLayout = new QGroupBox(QStringLiteral("Layout"), this);
    chbShowPreview = new QCheckBox(QStringLiteral("Show tag &preview"), grbLayout);
    chbShowPreview->setObjectName(QStringLiteral("chbShowPreview"));
    chbShowHint = new QCheckBox(QStringLiteral("Show &tag hint"), grbLayout);
    chbShowHint->setObjectName(QStringLiteral("chbShowHint"));
    auto *layoutBox = new QVBoxLayout(grbLayout);
    layoutBox->addWidget(chbShowPreview);
    layoutBox->addWidget(chbShowHint);

    rgrTagCase = RadioGroup(QStringLiteral("Tags"),
                            {QStringLiteral("&Lower case"), QStringLiteral("&Upper case"),
                             QStringLiteral("As &entered")},
                            1, TagCaseButtons, this);
    rgrTagCase->setObjectName(QStringLiteral("rgrTagCase"));
    rgrTagLabels =
        RadioGroup(QStringLiteral("Tag list labels"),
                   {QStringLiteral("Ta&gs"), QStringLiteral("&Names")}, 2, TagLabelButtons, this);
    rgrTagLabels->setObjectName(QStringLiteral("rgrTagLabels"));
    chbHotKeys = new QCheckBox(QStringLiteral("Enable hot key tag access"), this);
    chbHotKeys->setObjectName(QStringLiteral("chbHotKeys"));

    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Both accept and reject end in done(), where the result decides whether the fields are stored
    // or dropped.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &THelpedDialog::btnHelpClick);
    // F1 looks from the focused control up through its parents, so the entry for a radio group
    // covers the buttons inside it. F1 on the Help button gives hcHelp, while a click on that
    // button opens the form's own hcProperties.
    SetHelpContexts({{htkActivate, hcActivate},
                     {chbAutoRun, hcAutoRun},
                     {chbShowPreview, hcShowPreview},
                     {chbShowHint, hcShowHint},
                     {rgrTagCase, hcTagCase},
                     {rgrTagLabels, hcTagLabels},
                     {chbHotKeys, hcHotKeys},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

    auto *hotKeyRow = new QHBoxLayout;
    hotKeyRow->addWidget(lblHotKey);
    hotKeyRow->addWidget(htkActivate, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(hotKeyRow);
    layout->addWidget(chbAutoRun);
    layout->addWidget(grbLayout);
    layout->addWidget(rgrTagCase);
    layout->addWidget(rgrTagLabels);
    layout->addWidget(chbHotKeys);
    // The nested rows were made without a parent; adding them here hands them to the dialog's
    // layout, which then owns them.
    layout->addLayout(buttons);
}

void TfrmProperties::showEvent(QShowEvent *Event)
{
    // Filling the fields before the base class handles the event also replaces edits left over
    // from a cancelled showing.
    FormShow();
    QDialog::showEvent(Event);
}

void TfrmProperties::FormShow()
{
    htkActivate->SetHotKey(Options.ActivateHotKey);
    chbAutoRun->setChecked(Options.AutoRun);
    CheckItem(TagLabelButtons, Options.TagLabels);
    // The ids are the stored values: 0 for lower case, 1 for upper case, 2 for as entered.
    CheckItem(TagCaseButtons, Options.TagCase);
    chbShowHint->setChecked(Options.ShowHint);
    chbShowPreview->setChecked(Options.ShowPreview);
    // Focus starts away from the hot key field, which would take the user's first key press as a
    // new combination.
    chbShowPreview->setFocus();
    chbHotKeys->setChecked(Options.HotKeysEnabled);
    raise();
    activateWindow();
}

void TfrmProperties::done(int Result)
{
    // The options are stored before the base class closes the dialog and emits its signals, so
    // whoever reacts to the result already finds the new values.
    FormClose(Result);
    QDialog::done(Result);
}

void TfrmProperties::FormClose(int Result)
{
    // Cancel, Escape and closing the window arrive as Rejected and leave the options untouched.
    if (Result != QDialog::Accepted)
        return;
    Options.ActivateHotKey = htkActivate->HotKey();
    Options.AutoRun = chbAutoRun->isChecked();
    // A radio group left with nothing checked keeps the value it was shown with.
    if (TagLabelButtons->checkedId() >= 0)
        Options.TagLabels = TagLabelButtons->checkedId();
    // With nothing checked, checkedId() is -1, so a stored case of 5 shows no choice and is still
    // 5 after OK.
    if (TagCaseButtons->checkedId() >= 0)
        Options.TagCase = TagCaseButtons->checkedId();
    Options.ShowHint = chbShowHint->isChecked();
    Options.ShowPreview = chbShowPreview->isChecked();
    Options.HotKeysEnabled = chbHotKeys->isChecked();
}
