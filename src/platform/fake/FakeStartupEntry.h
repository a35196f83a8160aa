// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/StartupEntry.h"

#include <QStringList>

// A start-up entry for tests: remembers what it was asked, and fails on request.
class FakeStartupEntry : public StartupEntry
{
public:
    void Apply(bool Wanted, const QString &ProgramPath) override;

    QStringList Requests;
    bool Unwritable = false;
};
