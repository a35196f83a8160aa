// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TagFileWriter.h"

#include "core/TextUtil.h"

// Appends to one growing string; values and counted blocks of lines all end in WriteLine, which
// adds the line end.
void TagFileWriter::WriteLine(QStringView Line)
{
    Content += Line;
    Content += QLatin1String("\r\n");
}

void TagFileWriter::WriteValue(QStringView Prefix, QStringView Key, QStringView Value)
{
    Content += Prefix;
    Content += Key;
    Content += u'=';
    WriteLine(Value);
}

void TagFileWriter::WriteLines(QStringView Prefix, QStringView Text)
{
    // With prefix "T", the text "a", CR LF, "b" becomes "TC=2", "T0=a" and "T1=b"; an empty text
    // becomes just "TC=0".
    const QList<QStringView> lines = SplitTextLines(Text);
    WriteValue(Prefix, u"C", QString::number(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        WriteValue(Prefix, QString::number(i), lines[i]);
}
