#include "TextUtil.h"

namespace {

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
        if (c == U'"')
            insideQuotes = !insideQuotes;
        const char32_t converted = insideQuotes ? c : ConvertCase(c, TagCase);
        result.append(QString::fromUcs4(&converted, 1));
    }
    return result;
}

void TrimLineBreaks(QString &S)
{
    qsizetype begin = 0;
    while (begin < S.size() && IsLineBreak(S[begin]))
        ++begin;
    qsizetype end = S.size();
    while (end > begin && IsLineBreak(S[end - 1]))
        --end;
    S = S.sliced(begin, end - begin);
}

QString WithoutTrailingLineBreaks(QString S)
{
    qsizetype end = S.size();
    while (end > 0 && IsLineBreak(S[end - 1]))
        --end;
    S.truncate(end);
    return S;
}

bool TextContains(const QString &Text, const QString &Field)
{
    if (Text.isEmpty() || Field.isEmpty())
        return false;
    return Field.toUpper().contains(Text.toUpper());
}

QList<QStringView> SplitTextLines(QStringView Text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < Text.size()) {
        if (!IsLineBreak(Text[i])) {
            ++i;
            continue;
        }
        lines.append(Text.sliced(start, i - start));
        if (Text[i] == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
            ++i;
        start = ++i;
    }
    if (start < Text.size())
        lines.append(Text.sliced(start));
    return lines;
}

QString JoinTextLines(const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines)
        text += line + QLatin1String("\r\n");
    return text;
}
