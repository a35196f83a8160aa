// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Letter case of tag text. Held as a plain integer option; values other than these leave text as
// entered.
enum TTagCase : int
{
    tcLower = 0,
    tcUpper = 1,
    tcAsEntered = 2
};

// Converts S by TagCase one character at a time, leaving text between double quotes (and after an
// unpaired quote) as it is.
QString ApplyTagCase(const QString &S, int TagCase);

// A text as the CR and LF characters at its start, those at its end, and the text between; a
// text of line breaks only has them at its end.
struct OuterLineBreaks
{
    QString Leading;
    QString Text;
    QString Trailing;
};
OuterLineBreaks SplitOuterLineBreaks(const QString &S);

// Removes CR and LF characters from both ends of S.
void TrimLineBreaks(QString &S);

// S without the CR and LF characters at its end.
QString WithoutTrailingLineBreaks(QString S);

// How many presses of an arrow key cross Text in an editor: one per character as the user sees
// it, so a line break (CR LF too), an accented letter or an emoji is one step.
int CursorSteps(const QString &Text);

// Case-insensitive containment; an empty Text is never contained.
bool TextContains(const QString &Text, const QString &Field);

// Splits Text at CR LF, a lone CR or a lone LF; a final line break makes no extra empty line.
// The lines point into Text.
QList<QStringView> SplitTextLines(QStringView Text);

// Joins Lines with CR LF after every line, the last one included.
QString JoinTextLines(const QStringList &Lines);
