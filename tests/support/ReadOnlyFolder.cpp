// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadOnlyFolder.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// True when chattr started, ended normally and returned 0; where the tool is missing the wait
// fails, so the answer is false.
bool Chattr(const QString &Flag, const QString &Path)
{
    QProcess chattr;
    chattr.start(QStringLiteral("chattr"), {Flag, Path});
    return chattr.waitForFinished() && chattr.exitStatus() == QProcess::NormalExit &&
           chattr.exitCode() == 0;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &Path) : Folder(Path)
{
#ifndef Q_OS_UNIX
    // Windows folders take no such permission, and Wine maps none: the tests say so and skip.
    return;
#else
    if (geteuid() == 0) {
        // For root the attribute alone decides: if chattr fails, both flags stay false.
        Immutable = Chattr(QStringLiteral("+i"), Folder);
        IsActive = Immutable;
    } else {
        IsActive = QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
    }
#endif
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // For root both flags are set, so Immutable goes first: new permissions would leave the
    // attribute in place.
    if (Immutable)
        Chattr(QStringLiteral("-i"), Folder);
    else if (IsActive)
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
