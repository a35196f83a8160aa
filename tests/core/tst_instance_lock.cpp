// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that keeps two writers of the store apart: held by a live process, it is refused;
// left behind by a process that died, even one that died before it wrote its id, it is taken.
#include "IsolatedStore.h"
#include "core/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_InstanceLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void heldLockIsRefused();
    void leftLockFileIsTakenOver_data();
    void leftLockFileIsTakenOver();

private:
    std::unique_ptr<QTemporaryDir> Config;
};

void tst_InstanceLock::init()
{
    Config = std::make_unique<QTemporaryDir>();
    QVERIFY(Config->isValid());
    IsolateUserStore(Config->path());
}

void tst_InstanceLock::heldLockIsRefused()
{
    InstanceLock first;
    QVERIFY(first.TryLock());
    InstanceLock second;
    QVERIFY(!second.TryLock());
}

void tst_InstanceLock::leftLockFileIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    // A process id that no process has (Linux gives out ids below 2^22).
    QTest::newRow("a dead process's id") << QByteArray("4194999\nquilltag\n\n");
    QTest::newRow("killed before writing its id") << QByteArray();
    QTest::newRow("cut short") << QByteArray("41");
}

void tst_InstanceLock::leftLockFileIsTakenOver()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(QFileInfo(InstanceLock::LockFileName()).absolutePath());
    QFile left(InstanceLock::LockFileName());
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write(content);
    left.close();
    InstanceLock lock;
    QVERIFY(lock.TryLock());
    InstanceLock second;
    QVERIFY(!second.TryLock());
}

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_instance_lock.moc"
