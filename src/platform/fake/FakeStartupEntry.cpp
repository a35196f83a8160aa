// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeStartupEntry.h"

#include "core/QuilltagError.h"

// Logs each request with its path, then throws if Unwritable is set, so failed requests are logged
// too.
void FakeStartupEntry::Apply(bool Wanted, const QString &ProgramPath)
{
    Requests << (Wanted ? QStringLiteral("write ") : QStringLiteral("remove ")) + ProgramPath;
    if (Unwritable)
        throw FileAccessError(QStringLiteral("Cannot write the start-up entry."));
}
