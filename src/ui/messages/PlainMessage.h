// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The program's messages that need only an acknowledgement: a box titled "Quilltag" without
// an icon and with one OK button, which the user closes before the command goes on.
namespace PlainMessage {

using Shower = std::function<void(const QString &Message)>;

// Shows Message (bare CR line breaks are shown as lines) and returns when it is closed.
void Show(const QString &Message);
// Puts Replacement in place of the box, for tests; returns the shower it replaced. An empty
// one brings the box back.
Shower SetShower(Shower Replacement);

} // namespace PlainMessage
