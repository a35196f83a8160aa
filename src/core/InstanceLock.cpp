// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstanceLock.h"

#include "core/CoreLog.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

// Whether a process holds the file's lock now. A live holder of a QLockFile keeps it locked
// until it lets go: on Unix by an flock() from a moment after creating the file, on Windows by
// keeping the file open for writing, shared for reading only, from its creation on.
bool HeldByAProcess(const QString &FileName)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
#else
    // Opening it for writing fails while a holder has it open; the file is left as it is.
    QFile file(FileName);
    if (!file.exists())
        return false;
    return !file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
#endif
}

} // namespace

InstanceLock::InstanceLock() : Lock(LockFileName())
{
    // Never stale by age: the tray program holds it for days. A dead holder is still detected.
    Lock.setStaleLockTime(0);
}

bool InstanceLock::TryLock()
{
    QDir().mkpath(QFileInfo(Lock.fileName()).absolutePath());
    if (Lock.tryLock(0))
        return true;
    // A holder that died between creating the file and writing its process id into it leaves a
    // file that names no process; without an age limit Qt counts it as held for ever. A file
    // that names no process and that nobody holds, a moment later still, is taken over.
    qint64 pid = 0;
    QString host;
    QString application;
    if (Lock.error() != QLockFile::LockFailedError || Lock.getLockInfo(&pid, &host, &application) ||
        HeldByAProcess(Lock.fileName()))
        return false;
    QThread::msleep(50);
    if (Lock.getLockInfo(&pid, &host, &application) || HeldByAProcess(Lock.fileName()))
        return false;
    qCWarning(lcCore, "taking over the lock file \"%s\" that a process left unfinished",
              qPrintable(Lock.fileName()));
    return Lock.removeStaleLockFile() && Lock.tryLock(0);
}

QString InstanceLock::LockFileName()
{
    QString name = SettingsStore::DefaultFileName();
    name.chop(QStringLiteral(".conf").size());
    return name + QStringLiteral(".lock");
}
