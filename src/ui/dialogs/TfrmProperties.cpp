// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmProperties.h"

#include "core/Settings.h"
#include "platform/HotKeys.h"
#include "ui/widgets/BindingHint.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Edits the program's options through a reference to the caller's Settings, which must outlive the
// dialog. Showing the dialog copies the settings into the controls, and closing it with OK copies
// them back; any other way out leaves them as they were. The constructor only builds controls and
// holds no values. ShowCompositorBindings() adds the optional part about desktop shortcuts, which
// FormShow() and FormClose() handle only while there is a consent question to ask.
TfrmProperties::TfrmProperties(Settings &options, const Keyboard &Keys,
                               std::function<void(int Context)> openHelp, QWidget *Parent)
    : THelpedDialog(hcProperties, std::move(openHelp), Parent), Options(options)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Quilltag - Properties"));

    lblHotKey = new QLabel(QStringLiteral("&Activate hot key"), this);
    htkActivate = new THotKeyEdit(Keys, this);
    htkActivate->setObjectName(QStringLiteral("htkActivate"));
    htkActivate->SetPlainKeyModifiers(scAlt);
    lblHotKey->setBuddy(htkActivate);
    lblBinding = new BindingHint(*htkActivate, this);
    lblBinding->SetTrigger(QStringLiteral("activate"), false);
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

    // The captions carry no ids of their own, and the checked id is what FormClose() stores in
    // Options.TagCase. Reordering the captions or putting a new one between them would change the
    // meaning of values already stored. The same holds for the tag list labels below.
    rgrTagCase = MakeRadioGroup(QStringLiteral("Tags"),
                                {QStringLiteral("&Lower case"), QStringLiteral("&Upper case"),
                                 QStringLiteral("As &entered")},
                                1, TagCaseButtons, this);
    rgrTagCase->setObjectName(QStringLiteral("rgrTagCase"));
    rgrTagLabels = MakeRadioGroup(QStringLiteral("Tag list labels"),
                                  {QStringLiteral("Ta&gs"), QStringLiteral("&Names")}, 2,
                                  TagLabelButtons, this);
    rgrTagLabels->setObjectName(QStringLiteral("rgrTagLabels"));
    chbHotKeys = new QCheckBox(QStringLiteral("Enable hot key tag access"), this);
    chbHotKeys->setObjectName(QStringLiteral("chbHotKeys"));
    chbDesktopShortcuts = new QCheckBox(this);
    chbDesktopShortcuts->setObjectName(QStringLiteral("chbDesktopShortcuts"));
    // A child hidden explicitly stays hidden when its parent is shown, so this box and its label
    // appear only after ShowCompositorBindings() shows them.
    chbDesktopShortcuts->hide();
    lblDesktopShortcuts = new QLabel(this);
    lblDesktopShortcuts->setObjectName(QStringLiteral("lblDesktopShortcuts"));
    lblDesktopShortcuts->setWordWrap(true);
    // Lets the user select the listed shortcut lines and copy them.
    lblDesktopShortcuts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDesktopShortcuts->hide();

    grbInsertion = new QGroupBox(QStringLiteral("Insertion"), this);
    chbCursorInside = new QCheckBox(
        QStringLiteral("Put the &cursor inside a tag inserted around nothing"), grbInsertion);
    chbCursorInside->setObjectName(QStringLiteral("chbCursorInside"));
    chbUnwrap = new QCheckBox(QStringLiteral("Take the tag off a selection that it &wraps already"),
                              grbInsertion);
    chbUnwrap->setObjectName(QStringLiteral("chbUnwrap"));
    auto *insertionBox = new QVBoxLayout(grbInsertion);
    insertionBox->addWidget(chbCursorInside);
    insertionBox->addWidget(chbUnwrap);

    // Sets the three button pointers, so it has to run before the help contexts below use them.
    QHBoxLayout *buttons = MakeButtonRow(btnHelp, btnOk, btnCancel);
    SetHelpContexts({{htkActivate, hcActivate},
                     {chbAutoRun, hcAutoRun},
                     {chbShowPreview, hcShowPreview},
                     {chbShowHint, hcShowHint},
                     {rgrTagCase, hcTagCase},
                     {rgrTagLabels, hcTagLabels},
                     {chbHotKeys, hcHotKeys},
                     {chbCursorInside, hcCursorInside},
                     {chbUnwrap, hcUnwrap},
                     {btnOk, hcOk},
                     {btnCancel, hcCancel},
                     {btnHelp, hcHelp}});

    auto *hotKeyRow = new QHBoxLayout;
    hotKeyRow->addWidget(lblHotKey);
    hotKeyRow->addWidget(htkActivate, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(hotKeyRow);
    layout->addWidget(lblBinding);
    layout->addWidget(chbAutoRun);
    layout->addWidget(grbLayout);
    layout->addWidget(rgrTagCase);
    layout->addWidget(rgrTagLabels);
    layout->addWidget(chbHotKeys);
    layout->addWidget(chbDesktopShortcuts);
    layout->addWidget(lblDesktopShortcuts);
    layout->addWidget(grbInsertion);
    layout->addLayout(buttons);
}

void TfrmProperties::showEvent(QShowEvent *Event)
{
    // Filling the controls at each show, not in the constructor, drops edits left over from an
    // earlier run that was cancelled.
    FormShow();
    QDialog::showEvent(Event);
}

void TfrmProperties::FormShow()
{
    htkActivate->SetHotKey(Options.ActivateHotKey);
    chbAutoRun->setChecked(Options.AutoRun);
    CheckRadioItem(TagLabelButtons, Options.TagLabels);
    CheckRadioItem(TagCaseButtons, Options.TagCase);
    chbShowHint->setChecked(Options.ShowHint);
    chbShowPreview->setChecked(Options.ShowPreview);
    // The focus starts here, not in the hot key field at the top of the form.
    chbShowPreview->setFocus();
    chbHotKeys->setChecked(Options.HotKeysEnabled);
    chbCursorInside->setChecked(Options.CursorInsideEmptyTag);
    chbUnwrap->setChecked(Options.UnwrapWrapped);
    chbDesktopShortcuts->setChecked(Options.DesktopShortcutsAllowed);
    // The question is asked for again at show time, so the list matches the hot keys known at this
    // moment. It is not rebuilt while the user edits the fields of this dialog.
    if (Watch && !Watch->ShortcutConsentQuestion().isEmpty()) {
        const QStringList lines = Watch->ShortcutsToWrite();
        lblDesktopShortcuts->setText(
            lines.isEmpty() ? QStringLiteral("No hot key to write now.")
                            : QStringLiteral("The shortcuts for the hot keys you have now:\n%1")
                                  .arg(lines.join(u'\n')));
    }
    raise();
    activateWindow();
}

// OK, Cancel, Esc and the close box all end here. The settings are written before QDialog::done()
// hides the window and sends its signals, so whoever reacts to those already sees the new values.
void TfrmProperties::done(int Result)
{
    FormClose(Result);
    QDialog::done(Result);
}

void TfrmProperties::FormClose(int Result)
{
    // Every result but Accepted leaves Options untouched.
    if (Result != QDialog::Accepted)
        return;
    Options.ActivateHotKey = htkActivate->HotKey();
    Options.AutoRun = chbAutoRun->isChecked();
    // A radio group left with nothing checked keeps the value it was shown with.
    if (TagLabelButtons->checkedId() >= 0)
        Options.TagLabels = TagLabelButtons->checkedId();
    // checkedId() is -1 when no button is checked, and that must not be stored as a letter case.
    if (TagCaseButtons->checkedId() >= 0)
        Options.TagCase = TagCaseButtons->checkedId();
    Options.ShowHint = chbShowHint->isChecked();
    Options.ShowPreview = chbShowPreview->isChecked();
    Options.HotKeysEnabled = chbHotKeys->isChecked();
    Options.CursorInsideEmptyTag = chbCursorInside->isChecked();
    Options.UnwrapWrapped = chbUnwrap->isChecked();
    // Without a question the box was never offered, so its state says nothing about consent and
    // the stored answer is kept.
    if (Watch && !Watch->ShortcutConsentQuestion().isEmpty())
        Options.DesktopShortcutsAllowed = chbDesktopShortcuts->isChecked();
}

// Call this before the dialog is shown: the label's text and the state of the consent box are
// filled in by FormShow(), so a later call would show them unfilled. Only the address of watch is
// kept, so the object must outlive the dialog's use of it. An empty question leaves the consent
// controls hidden, while the binding hint is attached in either case.
void TfrmProperties::ShowCompositorBindings(const HotKeys &watch)
{
    Watch = &watch;
    lblBinding->Attach(watch);
    const QString question = watch.ShortcutConsentQuestion();
    if (question.isEmpty())
        return;
    chbDesktopShortcuts->setText(question);
    chbDesktopShortcuts->show();
    lblDesktopShortcuts->show();
}
