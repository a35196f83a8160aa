// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QString;

// The most characters a user may type into a name or a hint.
constexpr int NameLengthLimit = 255;

// Shows Text in Edit and lets the user type up to the limit; a longer stored text (from a tag
// file, say) is shown whole and kept unless the user shortens it.
void SetLimitedText(QLineEdit *Edit, const QString &Text);
