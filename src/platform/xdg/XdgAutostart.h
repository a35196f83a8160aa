// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/StartupEntry.h"

// The start-up entry of Linux desktops: an XDG autostart desktop file whose Exec holds the
// program's full path, quoted so that no character of the path can change what runs.
class XdgAutostart : public StartupEntry
{
public:
    void Apply(bool Wanted, const QString &ProgramPath) override;

    // The desktop file: autostart/Velmora Quilltag.desktop in the user's config folder.
    static QString EntryFileName();
    // The Exec value that starts ProgramPath and nothing else.
    static QString ExecValue(const QString &ProgramPath);
    // The program's path as the entry's TryExec value, which the session checks before it
    // runs the entry: once the program is removed, the entry is skipped.
    static QString TryExecValue(const QString &ProgramPath);
};
