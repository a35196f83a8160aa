// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextUtil.h"

#include <QTextBoundaryFinder>

namespace {

// Independent helpers for tag text: letter case, trimming, cursor steps, containment, and
// splitting or joining lines. Trimming treats CR and LF as separate characters, while splitting
// takes CR LF as one break.
bool IsLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

char32_t ConvertCase(char32_t c, int TagCase)
{
    switch (TagCase) {
    case tcLower:
        return QChar::toLower(c);
    case tcUpper:
        return QChar::toUpper(c);
    default:
        return c;
    }
}

} // namespace

QString ApplyTagCase(const QString &S, int TagCase)
{
    if (TagCase != tcLower && TagCase != tcUpper)
        return S;
    QString result;
    result.reserve(S.size());
    bool insideQuotes = false;
    // Whole code points, so letters outside the basic plane convert too.
    for (char32_t c : S.toUcs4()) {
        // In lower case, <A HREF="X.HTM"> becomes <a href="X.HTM">: the first quote stops the
        // conversion and the second resumes it.
        if (c == U'"')
            insideQuotes = !insideQuotes;
        const char32_t converted = insideQuotes ? c : ConvertCase(c, TagCase);
        result.append(QString::fromUcs4(&converted, 1));
    }
    return result;
}

OuterLineBreaks SplitOuterLineBreaks(const QString &S)
{
    // A text of line breaks only ends with them: an empty line's own line break.
    qsizetype end = S.size();
    while (end > 0 && IsLineBreak(S[end - 1]))
        --end;
    qsizetype begin = 0;
    while (begin < end && IsLineBreak(S[begin]))
        ++begin;
    return {S.first(begin), S.sliced(begin, end - begin), S.sliced(end)};
}

void TrimLineBreaks(QString &S)
{
    S = SplitOuterLineBreaks(S).Text;
}

QString WithoutTrailingLineBreaks(QString S)
{
    qsizetype end = S.size();
    while (end > 0 && IsLineBreak(S[end - 1]))
        --end;
    S.truncate(end);
    return S;
}

int CursorSteps(const QString &Text)
{
    // The finder starts at 0 and gives -1 once past the end, so "a", CR LF, "b" counts three steps
    // and an empty text none.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, Text);
    int steps = 0;
    while (finder.toNextBoundary() != -1)
        ++steps;
    return steps;
}

bool TextContains(const QString &Text, const QString &Field)
{
    // Needed because QString finds an empty string in every string. Note the order: Text is what
    // is looked for, Field is where.
    if (Text.isEmpty() || Field.isEmpty())
        return false;
    return Field.toUpper().contains(Text.toUpper());
}

QList<QStringView> SplitTextLines(QStringView Text)
{
    QList<QStringView> lines;
    const char16_t *const begin = Text.utf16();
    const char16_t *const end = begin + Text.size();
    const char16_t *start = begin;
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p != u'\r' && *p != u'\n')
            continue;
        // Two breaks in a row give an empty line here, so "a\n\nb" has three lines.
        lines.append(QStringView(start, p));
        if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
            ++p;
        start = p + 1;
    }
    // Only text after the last break is added: "a\n" stays one line, and an empty text has none.
    if (start < end)
        lines.append(QStringView(start, end));
    return lines;
}

QString JoinTextLines(const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines)
        text += line + QLatin1String("\r\n");
    return text;
}
