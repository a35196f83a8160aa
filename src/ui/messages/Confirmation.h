// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The program's yes-or-no questions before a command changes or overwrites something: a box
// titled "Quilltag" without an icon, Yes the default button and No the answer to Esc.
namespace Confirmation {

using Answerer = std::function<bool(const QString &Question)>;

// Asks Question (bare CR line breaks are shown as lines); true for Yes.
bool Ask(const QString &Question);
// Puts Replacement in place of the box, for tests; returns the answerer it replaced. An empty
// one brings the box back.
Answerer SetAnswerer(Answerer Replacement);

} // namespace Confirmation
