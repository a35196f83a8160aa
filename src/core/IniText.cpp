// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IniText.h"

#include <QList>

#include <QStringDecoder>
#include <algorithm>

namespace {

const QString GeneralSection = QStringLiteral("General");

// The value of a hex digit, or -1.
int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

bool IsHexDigit(QChar c)
{
    return HexValue(c) >= 0;
}

bool IsPlainKeyCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.';
}

// Key parts keep letters, digits, "_", "-" and "."; anything else is written %XX or %UXXXX.
void AppendEscapedKey(QString &Out, QStringView Key)
{
    const qsizetype start = Out.size();
    if (std::all_of(Key.begin(), Key.end(),
                    [](QChar c) { return c == u'/' || IsPlainKeyCharacter(c); })) {
        Out += Key;
        std::replace(Out.begin() + start, Out.end(), QChar(u'/'), QChar(u'\\'));
        return;
    }
    for (const QChar c : Key) {
        if (c == u'/')
            Out += u'\\';
        else if (IsPlainKeyCharacter(c))
            Out += c;
        else if (c.unicode() < 0x100)
            Out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            Out += QStringLiteral("%U%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    }
}

// Paths have no empty parts, as QSettings reads them: "/a//b/" is "a/b".
void NormalizeKey(QString &Key)
{
    if (!Key.startsWith(u'/') && !Key.endsWith(u'/') && !Key.contains(QLatin1String("//")))
        return;
    Key = Key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// Appends the key of an INI line to Out, with "/" between its parts.
void AppendUnescapedKey(QString &Out, QStringView Key)
{
    if (!Key.contains(u'%')) {
        const qsizetype start = Out.size();
        Out += Key;
        std::replace(Out.begin() + start, Out.end(), QChar(u'\\'), QChar(u'/'));
        return;
    }
    QString &key = Out;
    for (qsizetype i = 0; i < Key.size(); ++i) {
        const QChar c = Key[i];
        if (c == u'\\') {
            key += u'/';
            continue;
        }
        if (c == u'%') {
            const bool wide = i + 1 < Key.size() && Key[i + 1] == u'U';
            const qsizetype digits = wide ? 4 : 2;
            const qsizetype start = i + 1 + (wide ? 1 : 0);
            bool ok = start + digits <= Key.size();
            const uint code = ok ? Key.sliced(start, digits).toUInt(&ok, 16) : 0;
            if (ok) {
                key += QChar(char16_t(code));
                i = start + digits - 1;
                continue;
            }
        }
        key += c;
    }
}

// The blanks that QSettings trims around raw keys and values.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView TrimBlanks(QStringView Text)
{
    while (!Text.isEmpty() && IsBlank(Text.front()))
        Text = Text.sliced(1);
    while (!Text.isEmpty() && IsBlank(Text.back()))
        Text.chop(1);
    return Text;
}

// UTF-8 cannot carry half a surrogate pair, so such a character is written as an escape.
bool IsLoneSurrogate(const QString &Text, qsizetype At)
{
    const QChar c = Text[At];
    if (c.isHighSurrogate())
        return At + 1 >= Text.size() || !Text[At + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return At == 0 || !Text[At - 1].isHighSurrogate();
    return false;
}

// A value needs quotes when written raw it would read back differently.
bool NeedsQuotes(QStringView Value)
{
    if (Value.isEmpty())
        return false;
    if (Value.front().isSpace() || Value.back().isSpace())
        return true;
    for (const QChar c : Value) {
        if (c.unicode() < 0x20 || c == u'\x7F' || c == u'"' || c == u'\\' || c == u';' ||
            c == u',' || c == u'=' || c == u'#' || c.isSurrogate())
            return true;
    }
    return false;
}

QString EscapeValue(QString Value)
{
    // A leading "@" marks typed values; doubled, it reads back as one plain "@".
    if (Value.startsWith(u'@'))
        Value.prepend(u'@');
    if (!NeedsQuotes(Value))
        return Value;
    QString escaped;
    escaped.reserve(Value.size() + 16);
    escaped += u'"';
    bool afterHexEscape = false;
    qsizetype plainStart = 0; // plain characters are copied in runs
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const QChar c = Value[i];
        const bool hexFollows = afterHexEscape && IsHexDigit(c);
        afterHexEscape = false;
        QLatin1String escape;
        if (c == u'"')
            escape = QLatin1String("\\\"");
        else if (c == u'\\')
            escape = QLatin1String("\\\\");
        else if (c == u'\t')
            escape = QLatin1String("\\t");
        else if (c == u'\r')
            escape = QLatin1String("\\r");
        else if (c == u'\n')
            escape = QLatin1String("\\n");
        else if (!(c.unicode() < 0x20 || c == u'\x7F' || hexFollows || IsLoneSurrogate(Value, i)))
            continue;
        escaped += QStringView(Value).sliced(plainStart, i - plainStart);
        plainStart = i + 1;
        if (escape.size() > 0) {
            escaped += escape;
        } else {
            // A \x escape takes every hex digit after it, so a digit that follows one is
            // escaped as well.
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 0, 16);
            afterHexEscape = true;
        }
    }
    escaped += QStringView(Value).sliced(plainStart);
    return escaped + u'"';
}

// Reads the value after "=": quoted parts with escapes, raw parts trimmed, ";" starting a
// comment outside quotes.
QString UnescapeValue(QStringView Text)
{
    // Most values are plain text: nothing to unescape, only blanks to trim.
    if (!Text.contains(u'"') && !Text.contains(u'\\') && !Text.contains(u';') &&
        !TrimBlanks(Text).startsWith(u"@@"))
        return TrimBlanks(Text).toString();
    // Unescaping never makes a value longer, so it is written straight into its buffer.
    QString value(Text.size(), Qt::Uninitialized);
    QChar *const begin = value.data();
    QChar *out = begin;
    QChar *rawEnd = begin; // the end without trailing raw blanks
    bool inQuotes = false;
    qsizetype i = 0;
    while (i < Text.size() && IsBlank(Text[i]))
        ++i;
    for (; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'"') {
            inQuotes = !inQuotes;
            rawEnd = out;
            continue;
        }
        if (!inQuotes && c == u';')
            break;
        if (c == u'\\' && i + 1 < Text.size()) {
            const QChar e = Text[++i];
            switch (e.unicode()) {
            case u'a':
                *out++ = u'\a';
                break;
            case u'b':
                *out++ = u'\b';
                break;
            case u'f':
                *out++ = u'\f';
                break;
            case u'n':
                *out++ = u'\n';
                break;
            case u'r':
                *out++ = u'\r';
                break;
            case u't':
                *out++ = u'\t';
                break;
            case u'v':
                *out++ = u'\v';
                break;
            case u'x': {
                uint code = 0;
                while (i + 1 < Text.size() && IsHexDigit(Text[i + 1]))
                    code = code * 16 + uint(HexValue(Text[++i]));
                *out++ = QChar(char16_t(code));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    uint code = uint(e.unicode() - u'0');
                    while (i + 1 < Text.size() && Text[i + 1] >= u'0' && Text[i + 1] <= u'7')
                        code = code * 8 + uint(Text[++i].unicode() - u'0');
                    *out++ = QChar(char16_t(code));
                } else {
                    *out++ = e; // \" \\ \' \? and any other escaped character stand for themselves
                }
            }
            rawEnd = out;
            continue;
        }
        *out++ = c;
        if (inQuotes || !IsBlank(c))
            rawEnd = out;
    }
    value.truncate(rawEnd - begin);
    if (value.startsWith(QLatin1String("@@")))
        value.remove(0, 1);
    return value;
}

} // namespace

std::optional<IniValues> ParseIniText(const QByteArray &Text)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(Text);
    if (utf8.hasError() || text.contains(QChar()))
        return std::nullopt;

    IniValues values;
    QString section;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = TrimBlanks(QStringView(text).sliced(start, end - start));
        start = end + 1;
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            if (line.back() != u']')
                return std::nullopt;
            // [General] holds the keys of no section; a section really named so is [%General].
            const QStringView name = TrimBlanks(line.sliced(1, line.size() - 2));
            section.clear();
            if (name.compare(GeneralSection, Qt::CaseInsensitive) == 0)
                continue;
            if (name.size() == GeneralSection.size() + 1 && name.front() == u'%' &&
                name.sliced(1).compare(GeneralSection, Qt::CaseInsensitive) == 0)
                section = name.sliced(1).toString();
            else
                AppendUnescapedKey(section, name);
            NormalizeKey(section);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        const QStringView rawKey = TrimBlanks(line.first(equals));
        QString key;
        key.reserve(section.size() + 1 + rawKey.size());
        if (!section.isEmpty())
            key += section + u'/';
        AppendUnescapedKey(key, rawKey);
        NormalizeKey(key);
        if (key.isEmpty())
            continue;
        // Files come sorted, as they are written, so the hint usually makes the insert cheap.
        values.emplace_hint(values.end(), std::move(key), UnescapeValue(line.sliced(equals + 1)));
    }
    return values;
}

QByteArray FormatIniText(const IniValues &Values)
{
    QString text;
    QString general;
    QStringView currentSection;
    bool inSection = false;
    for (const auto &[key, value] : Values) {
        const qsizetype slash = key.indexOf(u'/');
        QString &out = slash < 0 ? general : text;
        if (slash >= 0 && (!inSection || QStringView(key).first(slash) != currentSection)) {
            currentSection = QStringView(key).first(slash);
            inSection = true;
            if (!text.isEmpty())
                text += u'\n';
            text += u'[';
            if (currentSection.compare(GeneralSection, Qt::CaseInsensitive) == 0)
                text += u'%';
            AppendEscapedKey(text, currentSection);
            text += QLatin1String("]\n");
        }
        AppendEscapedKey(out, slash < 0 ? key : QStringView(key).sliced(slash + 1));
        out += u'=';
        out += EscapeValue(value);
        out += u'\n';
    }
    if (!general.isEmpty())
        text.prepend(QStringLiteral("[General]\n") + general +
                     (text.isEmpty() ? QString() : QStringLiteral("\n")));
    return text.toUtf8();
}
