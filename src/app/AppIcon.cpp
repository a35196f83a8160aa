// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppIcon.h"

QIcon AppIcon()
{
    // The picture that the desktop entry installs, so tray, windows and menu show the same.
    return QIcon(QStringLiteral(":/icons/com.velmora.Quilltag.svg"));
}
