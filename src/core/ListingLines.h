// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ListingOutput.h"

#include <QStringList>

// Collects listing lines in memory.
class ListingLines : public ListingOutput
{
public:
    void WriteLine(const QString &Line) override { Lines.append(Line); }

    QStringList Lines;
};
