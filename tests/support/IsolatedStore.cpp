// SPDX-License-Identifier: GPL-3.0-or-later
#include "IsolatedStore.h"

#include <QDir>
#include <QFile>

QString IsolateUserStore(const QString &Folder)
{
    const QString file = QDir(Folder).filePath(QStringLiteral("Velmora/Quilltag.conf"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Folder));
#ifdef Q_OS_WIN
    qputenv("QUILLTAG_STORE_FILE", QFile::encodeName(file));
#else
    // Left to XDG_CONFIG_HOME, even when the caller's environment names a store file.
    qunsetenv("QUILLTAG_STORE_FILE");
#endif
    return file;
}
