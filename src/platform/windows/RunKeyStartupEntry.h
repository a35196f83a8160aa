// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/StartupEntry.h"

// The start-up entry of Windows: the value "Velmora Quilltag" under the user's Run key, whose
// data is the program's full path in double quotes, so that a path with spaces starts this
// program and nothing else.
class RunKeyStartupEntry : public StartupEntry
{
public:
    void Apply(bool Wanted, const QString &ProgramPath) override;

    // HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run\Velmora Quilltag, as the
    // messages name it.
    static QString EntryName();
    // The value's data: the path with native separators, in double quotes.
    static QString CommandLine(const QString &ProgramPath);
};
