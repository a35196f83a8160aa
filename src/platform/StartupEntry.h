// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user entry that starts the program when the user logs in ("Velmora Quilltag").
class StartupEntry
{
public:
    virtual ~StartupEntry() = default;

    // Writes the entry for ProgramPath (when Wanted) or removes it; a missing entry to remove is
    // no error. Throws FileAccessError naming what could not be written or removed.
    virtual void Apply(bool Wanted, const QString &ProgramPath) = 0;
};
