// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TfrmPrint.h"

#include "ui/messages/ModalRun.h"
#include "ui/widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Builds the print dialog and runs it modally, giving back how it was closed. Execute() sizes and
// centres the window, then returns the result that a button passed to done(); ChosenAction() is
// read separately to learn what to print. The two answers are independent, so the caller needs
// both. The radio choice is set once here and not reset by Execute(), so a reused dialog opens
// with the last choice.
TfrmPrint::TfrmPrint(HelpOpener openHelp, QWidget *Parent)
    : THelpedDialog(hcForm, std::move(openHelp), Parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print"));
    rgrAction = MakeRadioGroup(QStringLiteral("Action"),
                               {QStringLiteral("Print &all tags"),
                                QStringLiteral("Print current &group tags"),
                                QStringLiteral("Print current &tag")},
                               1, ActionButtons, this);
    rgrAction->setObjectName(QStringLiteral("rgrAction"));
    CheckRadioItem(ActionButtons, paAllTags);

    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setDefault(true);
    btnPrintToFile = new QPushButton(QStringLiteral("Print to file..."), this);
    btnPrintToFile->setObjectName(QStringLiteral("btnPrintToFile"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // prPrint equals QDialog::Accepted (1) and prPrintToFile is 2. QDialog sends accepted() only
    // for 1, so code that must notice printing to a file has to look at the result.
    connect(btnPrint, &QPushButton::clicked, this, [this] { done(prPrint); });
    connect(btnPrintToFile, &QPushButton::clicked, this, [this] { done(prPrintToFile); });
    // The print topic is the one a user looking for help here wants.
    connect(btnHelp, &QPushButton::clicked, this, &THelpedDialog::btnHelpClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetHelpContexts({{rgrAction, hcAction},
                     {btnPrint, hcPrint},
                     {btnPrintToFile, hcPrintToFile},
                     {btnHelp, hcHelp},
                     {btnCancel, hcCancel}});

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnPrintToFile);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(rgrAction, 1);
    layout->addLayout(buttons);
    setTabOrder(btnPrint, btnPrintToFile);
    setTabOrder(btnPrintToFile, btnHelp);
    setTabOrder(btnHelp, btnCancel);
}

int TfrmPrint::Execute()
{
    // The size must be settled first, since the centring below works from the frame's width and
    // height.
    adjustSize();
    // The screen of the window the command came from (the picker), where the user looks.
    const QWidget *from = QApplication::activeWindow();
    if (const QScreen *screen = from ? from->screen() : this->screen()) {
        QRect centred = frameGeometry();
        // On a 1920 by 1080 area starting at 0,0 the centre is 959,539, so a frame of 300 by 200
        // gets its corner at 810,440.
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
    return RunModal(*this);
}

// Gives one of the Action values, or -1 if no button is checked.
int TfrmPrint::ChosenAction() const
{
    return ActionButtons->checkedId();
}

void TfrmPrint::showEvent(QShowEvent *Event)
{
    // The chosen item takes the focus, so the arrow keys move on from it.
    if (QAbstractButton *chosen = ActionButtons->checkedButton())
        chosen->setFocus();
    QDialog::showEvent(Event);
}
