// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RegText.h"

#include "core/SettingsStore.h"
#include "core/TextUtil.h"

#include <algorithm>

QStringList ReadRegStrings(const SettingsStore &Store, const QString &Key)
{
    // ValueCount includes "C" itself, so a whole list of three lines gives min(3, 4) = 3.
    QStringList strings;
    // A count beyond the values the key holds (a hand-edited store) would only add empty lines,
    // possibly billions of them.
    const int count =
        std::min(Store.ReadInteger(Key, QStringLiteral("C"), 0), Store.ValueCount(Key));
    // A negative count runs no pass. A number missing inside the range reads as an empty line,
    // which keeps the later lines in their places.
    for (int i = 0; i < count; ++i)
        strings << Store.ReadString(Key, QString::number(i), QString());
    return strings;
}

void WriteRegStrings(const QStringList &Strings, SettingsStore &Store, const QString &Key)
{
    // This takes the subkeys of Key too, so anything else stored below it must be written after
    // this call.
    Store.EraseKey(Key);
    Store.WriteInteger(Key, QStringLiteral("C"), int(Strings.size()));
    for (qsizetype i = 0; i < Strings.size(); ++i)
        Store.WriteString(Key, QString::number(i), Strings[i]);
}

QString ReadRegText(const SettingsStore &Store, const QString &Key, const QString &Name)
{
    // Name becomes part of the key here: Key "Tags/0" and Name "Hint" put the count at
    // "Tags/0/Hint/C".
    return JoinTextLines(ReadRegStrings(Store, Key + u'/' + Name));
}

void WriteRegText(SettingsStore &Store, const QString &Key, const QString &Name,
                  const QString &Text)
{
    QStringList lines;
    for (const QStringView line : SplitTextLines(Text))
        lines << line.toString();
    WriteRegStrings(lines, Store, Key + u'/' + Name);
}
