#pragma once

#include <QString>

// Where listing lines go: a file, the printer, or a list in memory. Each call is one line; the
// output adds its own line end.
class ListingOutput
{
public:
    virtual ~ListingOutput() = default;
    virtual void WriteLine(const QString &Line) = 0;
};
