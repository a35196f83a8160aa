// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The application's general error report: a library error (a file that cannot be read or
// written, a file in a wrong format) ends the command that met it, and its text is shown in an
// error box titled "Quilltag".
namespace ErrorReport {

using Shower = std::function<void(const QString &Message)>;

// Runs Command; true when it ran to its end, false when a library error ended it and was shown.
bool RunCommand(const std::function<void()> &Command);
// Shows Message in the error box (or through the shower a test put in its place).
void Show(const QString &Message);
// Puts Replacement in place of the error box, for tests; returns the shower it replaced. An
// empty one brings the box back.
Shower SetShower(Shower Replacement);

} // namespace ErrorReport
