// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ListingOutput.h"

#include <QSaveFile>
#include <QStringList>

// A listing written as a text file, each line ended by CR LF. The file is replaced in one step
// when the output is closed, so a failed listing leaves the previous file whole; opening already
// makes sure the file can be written there. Throws FileAccessError naming the file when the
// system refuses.
class ListingFile : public ListingOutput
{
public:
    explicit ListingFile(const QString &FileName);

    void Open() override;
    void WriteLine(const QString &Line) override;
    void Close() override;

private:
    [[noreturn]] void Refuse();

    QSaveFile File;
    QStringList Lines;
};
