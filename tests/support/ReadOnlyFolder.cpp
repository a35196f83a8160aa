// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadOnlyFolder.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {

// Takes the right to write away from a folder in the constructor and gives it back in the
// destructor, undoing only the way that worked.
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
    if (geteuid() == 0) {
        Immutable = Chattr(QStringLiteral("+i"), Folder);
        IsActive = Immutable;
    } else {
        // Execute stays set, so that files already in the folder can still be reached.
        IsActive = QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (Immutable)
        Chattr(QStringLiteral("-i"), Folder);
    else if (IsActive)
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
