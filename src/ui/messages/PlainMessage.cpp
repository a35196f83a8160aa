// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messages/PlainMessage.h"

#include "ui/dialogs/THelpedDialog.h"

#include "ui/messages/ModalRun.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

// Shows a message through the replaceable shower held in a static, or, while that is empty, in a
// modal box that blocks Show until it is closed.
PlainMessage::Shower &CurrentShower()
{
    static PlainMessage::Shower shower;
    return shower;
}

} // namespace

namespace PlainMessage {

void Show(const QString &Message)
{
    if (CurrentShower()) {
        // A shower replaces the box completely, so no window opens and Show returns as soon as it
        // does.
        CurrentShower()(Message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quilltag"),
                    THelpedDialog::DisplayText(Message), QMessageBox::Ok,
                    QApplication::activeWindow());
    RunModal(box);
}

Shower SetShower(Shower Replacement)
{
    return std::exchange(CurrentShower(), std::move(Replacement));
}

} // namespace PlainMessage
