#include "InstanceLock.h"

#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>

InstanceLock::InstanceLock() : Lock(LockFileName())
{
    // Never stale by age: the tray program holds it for days. A dead holder is still detected.
    Lock.setStaleLockTime(0);
}

bool InstanceLock::TryLock()
{
    QDir().mkpath(QFileInfo(Lock.fileName()).absolutePath());
    return Lock.tryLock(0);
}

QString InstanceLock::LockFileName()
{
    QString name = SettingsStore::DefaultFileName();
    name.chop(QStringLiteral(".conf").size());
    return name + QStringLiteral(".lock");
}
