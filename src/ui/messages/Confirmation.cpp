// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messages/Confirmation.h"

#include "ui/dialogs/THelpedDialog.h"

#include "ui/messages/ModalRun.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

// Lets Ask put its question either to a replaceable function, held in a static that SetAnswerer
// swaps, or, while that function is empty, to a modal message box.
Confirmation::Answerer &CurrentAnswerer()
{
    static Confirmation::Answerer answerer;
    return answerer;
}

} // namespace

namespace Confirmation {

bool Ask(const QString &Question)
{
    if (CurrentAnswerer())
        return CurrentAnswerer()(Question);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"),
                    THelpedDialog::DisplayText(Question), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box by its title bar counts as No too.
    box.setEscapeButton(QMessageBox::No);
    return RunModal(box) == QMessageBox::Yes;
}

Answerer SetAnswerer(Answerer Replacement)
{
    // The caller gets the old answerer back and can restore it by passing it in again.
    return std::exchange(CurrentAnswerer(), std::move(Replacement));
}

} // namespace Confirmation
