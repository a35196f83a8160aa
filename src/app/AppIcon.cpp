// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppIcon.h"

QIcon AppIcon()
{
    // The picture that the desktop entry installs, so tray, windows and menu show the same.
#ifdef Q_OS_WIN
    // Drawn to PNG by the build, Qt for Windows having no SVG module.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/com.velmora.Quilltag-%1.png").arg(size));
    return icon;
#else
    return QIcon(QStringLiteral(":/icons/com.velmora.Quilltag.svg"));
#endif
}
