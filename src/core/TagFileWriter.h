// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Builds the lines of a tag file, each ended by CR LF.
class TagFileWriter
{
public:
    void WriteLine(QStringView Line);
    // Prefix and Key, "=", Value.
    void WriteValue(QStringView Prefix, QStringView Key, QStringView Value);
    // Prefix "C=" and the number of lines, then Prefix, i, "=" and line i for every line.
    void WriteLines(QStringView Prefix, QStringView Text);

    const QString &Text() const { return Content; }

private:
    QString Content;
};
