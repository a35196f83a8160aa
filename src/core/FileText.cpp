// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileText.h"

#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// Characters of the bytes 0x80 to 0x9F; the five bytes that Windows-1252 leaves undefined map to
// the control characters of the same number, as Windows itself reads them.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> ToWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Checks only the shape of UTF-8 sequences (lead byte and continuation bytes), so it accepts
// everything a strict decoder accepts; it answers early on single-byte text, which usually fails
// at its first accented letter.
bool HasUtf8Shape(const QByteArray &Bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(Bytes.constData());
    const auto *end = p + Bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int continuations = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
            continuations = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            continuations = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            continuations = 3;
        else
            return false;
        for (; continuations > 0; --continuations) {
            if (p == end || (*p & 0xC0) != 0x80)
                return false;
            ++p;
        }
    }
    return true;
}

} // namespace

QString DecodeFileText(const QByteArray &Bytes)
{
    if (HasUtf8Shape(Bytes)) {
        // Stateless, so a sequence cut off at the end is an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                      QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(Bytes);
        if (!utf8.hasError())
            return text;
    }
    QString text(Bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : Bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b >= 0x80 && b <= 0x9F ? HighControls[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray EncodeFileText(const QString &Text)
{
    QByteArray bytes(Text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool ascii = true;
    const auto *const begin = reinterpret_cast<const char16_t *>(Text.constData());
    const auto *const end = begin + Text.size();
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p < 0x80) {
            *out++ = static_cast<char>(*p);
            continue;
        }
        const std::optional<char> b = ToWindows1252(*p);
        if (!b)
            return Text.toUtf8();
        ascii = false;
        *out++ = *b;
    }
    // Rare single-byte texts such as "Ã©" happen to be valid UTF-8 and would read back as
    // something else; UTF-8 itself always reads back as written.
    if (!ascii && HasUtf8Shape(bytes))
        return Text.toUtf8();
    return bytes;
}
