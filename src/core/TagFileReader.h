// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Takes a tag file apart line by line. A line ends at a CR, which may be followed by one LF; a
// lone LF stays inside the line. A Ctrl+Z ends the input. Past the end every line is empty.
class TagFileReader
{
public:
    explicit TagFileReader(const QString &Text);

    bool AtEnd() const { return Position >= Text.size(); }
    // The next line without its line end; it points into the reader's text.
    QStringView ReadLine();

    // What follows the first "=" of the next line (the whole line when it has none).
    QString ReadValue();
    // The first character of the next value, "0" when it is empty.
    QChar ReadChar();
    // The next value as a decimal number, 0 when it is not one.
    int ReadInt();
    // True exactly when the next value is "1".
    bool ReadBool();
    // A count, then that many lines, each followed by CR LF.
    QString ReadLines();

private:
    QStringView NextValue();

    QString Text;
    qsizetype Position = 0;
};

// An optional sign and decimal digits that fit in 32 bits; anything else is not a number.
bool ParseDecimal(QStringView Text, int &Value);
