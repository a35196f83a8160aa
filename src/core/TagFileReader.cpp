// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TagFileReader.h"

#include <limits>

// Walks one string from front to back with a single position. ReadLine cuts off the next line and
// moves the position on, NextValue drops everything up to the first "=", and the typed readers
// convert what is left. Keys are never compared, so a caller must read values in the order in
// which the file holds them. Missing or malformed values come back as empty, zero or false and not
// as an error.
TagFileReader::TagFileReader(const QString &text) : Text(text)
{
    const qsizetype end = Text.indexOf(QChar(26));
    if (end >= 0)
        Text.truncate(end);
}

QStringView TagFileReader::ReadLine()
{
    if (AtEnd())
        return QStringView();
    qsizetype end = Text.indexOf(u'\r', Position);
    if (end < 0)
        end = Text.size();
    const QStringView line = QStringView(Text).sliced(Position, end - Position);
    // Without a further CR this lands one past the end of the text, which is why AtEnd compares
    // with >= and not ==.
    Position = end + 1;
    if (Position < Text.size() && Text[Position] == u'\n')
        ++Position;
    return line;
}

QStringView TagFileReader::NextValue()
{
    const QStringView line = ReadLine();
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? line : line.sliced(equals + 1);
}

QString TagFileReader::ReadValue()
{
    return NextValue().toString();
}

QChar TagFileReader::ReadChar()
{
    const QStringView value = NextValue();
    if (value.isEmpty())
        return u'0';
    // Half of a character outside the basic plane cannot be written back on its own.
    return value[0].isSurrogate() ? QChar(QChar::ReplacementCharacter) : value[0];
}

int TagFileReader::ReadInt()
{
    int value = 0;
    return ParseDecimal(NextValue(), value) ? value : 0;
}

bool TagFileReader::ReadBool()
{
    return NextValue() == u"1";
}

QString TagFileReader::ReadLines()
{
    // The count takes a line of its own; a negative or unreadable one gives no lines.
    const int count = ReadInt();
    QString text;
    // Lines past the end would all be empty; stopping there keeps an absurd count from building
    // gigabytes of line breaks.
    for (int i = 0; i < count && !AtEnd(); ++i) {
        text += NextValue();
        text += QLatin1String("\r\n");
    }
    return text;
}

bool ParseDecimal(QStringView Text, int &Value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == u'+' || Text[i] == u'-')) {
        negative = Text[i] == u'-';
        ++i;
    }
    if (i == Text.size())
        return false;
    // 64 bits leave room for one digit too many. The loop lets 2147483648 through because
    // -2147483648 is a valid int; the check after the sign refuses the positive one.
    qint64 magnitude = 0;
    for (; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const qint64 signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(signedValue);
    return true;
}
