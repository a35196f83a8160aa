// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where listing lines go: a file, the printer, or a list in memory. The print command opens the
// output, writes the lines and closes it, also when writing failed: closing ends a print job or
// completes a file. Each step throws QuilltagError (or kin) when the output refuses.
class ListingOutput
{
public:
    virtual ~ListingOutput() = default;
    virtual void Open() {}
    // Each call is one line; the output adds its own line end.
    virtual void WriteLine(const QString &Line) = 0;
    virtual void Close() {}
};
