// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/LimitedText.h"

#include <QLineEdit>

#include <algorithm>

void SetLimitedText(QLineEdit *Edit, const QString &Text)
{
    // A line edit cuts what is set to its limit, and the longer text would be lost on OK.
    Edit->setMaxLength(std::max(NameLengthLimit, static_cast<int>(Text.size())));
    Edit->setText(Text);
}
