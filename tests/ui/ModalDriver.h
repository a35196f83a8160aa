// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QDialog;
class QString;

// Acts as the user in the next modal dialog that opens: Act runs once that dialog is shown.
// Gives up after a few seconds, so a dialog that never opens fails the test instead of hanging.
void OnNextModal(std::function<void(QDialog *Dialog)> Act);

// Forgets the acts whose dialog has not opened (call it when a test ends, so that an act that
// a test expected never to run cannot act in the next test).
void CancelModalActs();

// Answers the next file dialog with FileName, or cancels it when FileName is empty. Sets
// *Shown when the dialog opened.
void AnswerFileDialog(const QString &FileName, bool *Shown = nullptr);
