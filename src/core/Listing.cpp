// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Listing.h"

#include "core/ListingOutput.h"
#include "core/TextUtil.h"

#include <QList>

namespace {

using CodePoints = QList<uint>;

// S need not be full width: the size test keeps the index inside it. A blank at position 80 gives
// 80; one at position 1 is never looked at, so a cut takes at least two characters.
int WrapPosition(const CodePoints &S)
{
    for (int position = ListingWidth; position >= 2; --position) {
        if (position <= S.size() && S[position - 1] == U' ')
            return position;
    }
    return ListingWidth;
}

QString FromCodePoints(const CodePoints &S, qsizetype From, qsizetype Count)
{
    // toUcs4 yields uint where fromUcs4 wants char32_t; both are 32 bits wide here, so the cast
    // only changes the view.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(S.constData()) + From, Count);
}

} // namespace

void PrintLine(ListingOutput &Output, const QString &Label, const QString &Value)
{
    // A line of at most 80 UTF-16 units has at most 80 characters: nothing to cut.
    if (Label.size() + Value.size() <= ListingWidth) {
        Output.WriteLine(Label + Value);
        return;
    }
    // Cutting counts code points, so a surrogate pair is never split between two lines.
    const CodePoints s = (Label + Value).toUcs4();
    qsizetype start = 0;
    // Each piece keeps its trailing blank, so no character is lost. 200 characters without a blank
    // come out as 80, 80 and 40.
    while (s.size() - start > ListingWidth) {
        const int cut = WrapPosition(s.mid(start, ListingWidth));
        Output.WriteLine(FromCodePoints(s, start, cut));
        start += cut;
    }
    Output.WriteLine(FromCodePoints(s, start, s.size() - start));
}

void PrintLines(ListingOutput &Output, const QString &Label, const QString &Text)
{
    PrintLine(Output, Label);
    for (const QStringView line : SplitTextLines(Text))
        PrintLine(Output, QString(), line.toString());
}

int WrapPosition(const QString &S)
{
    return WrapPosition(S.toUcs4());
}

QString FillLine(QChar C)
{
    return QString(ListingWidth, C);
}

QString YesNo(bool B)
{
    return B ? QStringLiteral("YES") : QStringLiteral("NO");
}
