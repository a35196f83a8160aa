// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

class ListingOutput;

// Listing lines hold at most this many characters (code points, not bytes).
inline constexpr int ListingWidth = 80;

// Writes Label and Value as one line, or as several when longer than the listing width; the cut
// falls after the last blank within the first 80 characters, or hard after the 80th.
void PrintLine(ListingOutput &Output, const QString &Label, const QString &Value = QString());

// Writes Label on a line of its own, then every line of the multi-line Text.
void PrintLines(ListingOutput &Output, const QString &Label, const QString &Text);

// Where an over-long line is cut: the 1-based position of the last blank among the characters
// 2 to 80, or 80 when there is none.
int WrapPosition(const QString &S);

// A rule line of 80 copies of C.
QString FillLine(QChar C);

QString YesNo(bool B);
