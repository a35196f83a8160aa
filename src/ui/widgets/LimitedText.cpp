// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/LimitedText.h"

#include <QLineEdit>

#include <algorithm>

void SetLimitedText(QLineEdit *Edit, const QString &Text)
{
    // A line edit cuts what is set to its limit, and the longer text would be lost on OK.
    Edit->setMaxLength(std::max(NameLengthLimit, static_cast<int>(Text.size())));
    Edit->setText(Text);
    // A field opens at the start of its text; a long hint would otherwise show its end.
    Edit->setCursorPosition(0);
}
