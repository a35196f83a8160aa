// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

// Held by the tray program for its whole run, and by any command that replaces the stored
// library, so that two writers never meet: the tray program writes the store back when it exits.
// A lock left by a process that died is taken over.
class InstanceLock
{
public:
    InstanceLock();

    // True when this process now holds the lock.
    bool TryLock();

    // Beside the store, so it guards exactly the store it belongs to.
    static QString LockFileName();

private:
    QLockFile Lock;
};
