// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messages/ErrorReport.h"

#include "core/QuilltagError.h"
#include "ui/UiLog.h"

#include "ui/dialogs/THelpedDialog.h"
#include "ui/messages/ModalRun.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

// Runs commands behind a catch for library errors: RunCommand logs the error's text, passes it to
// Show and returns false. Show hands the text to the replaceable shower held in a static, or opens
// a modal box while that is empty.
ErrorReport::Shower &CurrentShower()
{
    static ErrorReport::Shower shower;
    return shower;
}

void ShowErrorBox(const QString &Message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quilltag"),
                    THelpedDialog::DisplayText(Message), QMessageBox::Ok,
                    QApplication::activeWindow());
    RunModal(box);
}

} // namespace

namespace ErrorReport {

// Other exception types pass through to the caller. Nothing is rolled back here: what Command did
// before it threw stays done.
bool RunCommand(const std::function<void()> &Command)
{
    try {
        Command();
        return true;
    } catch (const QuilltagError &error) {
        qCWarning(lcUi, "a command ended with an error: %s", qPrintable(error.Message));
        Show(error.Message);
        return false;
    }
}

void Show(const QString &Message)
{
    if (CurrentShower())
        CurrentShower()(Message);
    else
        ShowErrorBox(Message);
}

Shower SetShower(Shower Replacement)
{
    return std::exchange(CurrentShower(), std::move(Replacement));
}

} // namespace ErrorReport
