// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TriggerRequest.h"

#include "core/SlotKey.h"

namespace {

// Translates between the words of a trigger command and a request. Parse first takes out
// "--shift", wherever it stands, then accepts a kind only with its exact number of words; each
// refusal sets Error to a reason followed by the usage text. Words goes the other way and puts
// "--shift" last.
QString Usage()
{
    return QStringLiteral(
        "Use --trigger activate, --trigger group G, --trigger tag G T "
        "[--shift], --trigger hotkey N [--shift] or --trigger properties, where G "
        "and T are keys from 0 to 9 and A to Z and N is a hot key's code.");
}

// The slot key a word names, upper case; the null character when it names none.
QChar SlotKeyOf(const QString &Word)
{
    if (Word.size() != 1)
        return {};
    const QChar key = Word.at(0).toUpper();
    // The null character marks failure, which lets Parse test both keys with isNull.
    return SlotIndex(key) >= 0 ? key : QChar();
}

} // namespace

std::optional<TriggerRequest> TriggerRequest::Parse(const QStringList &Words, QString &Error)
{
    QStringList words = Words;
    TriggerRequest request;
    request.Shift = words.removeAll(QStringLiteral("--shift")) > 0;
    // value(0) gives an empty string for an empty list, so a call without words, or with "--shift"
    // alone, reaches the error at the end.
    const QString kind = words.value(0);
    if (kind == QLatin1String("activate") && words.size() == 1 && !request.Shift) {
        request.What = Kind::Activate;
        return request;
    }
    if (kind == QLatin1String("properties") && words.size() == 1 && !request.Shift) {
        request.What = Kind::Properties;
        return request;
    }
    // A group takes no Shift: "group A --shift" skips this branch and is refused at the end as no
    // trigger.
    if (kind == QLatin1String("group") && words.size() == 2 && !request.Shift) {
        request.What = Kind::Group;
        request.Group = SlotKeyOf(words[1]);
        if (!request.Group.isNull())
            return request;
        // Both arguments go into one arg call, so a "%2" typed by the user is shown as typed and
        // not replaced by the usage text.
        Error = QStringLiteral("\"%1\" is not a group key. %2").arg(words[1], Usage());
        return std::nullopt;
    }
    if (kind == QLatin1String("tag") && words.size() == 3) {
        request.What = Kind::Tag;
        request.Group = SlotKeyOf(words[1]);
        request.Tag = SlotKeyOf(words[2]);
        if (!request.Group.isNull() && !request.Tag.isNull())
            return request;
        Error = QStringLiteral("\"%1 %2\" is not a group key and a tag key. %3")
                    .arg(words[1], words[2], Usage());
        return std::nullopt;
    }
    if (kind == QLatin1String("hotkey") && words.size() == 2) {
        bool number = false;
        const uint code = words[1].toUInt(&number);
        // The code must fit in 16 bits and have a low byte other than zero: 321 (0x141) passes,
        // while 256 (0x100) and 65536 do not.
        if (number && code <= 0xFFFF && (code & 0xFF) != 0) {
            request.What = Kind::HotKey;
            request.Key = static_cast<TShortCut>(code);
            return request;
        }
        Error = QStringLiteral("\"%1\" is not a hot key's code. %2").arg(words[1], Usage());
        return std::nullopt;
    }
    // Quotes the words as they came in, with any "--shift" that was taken out of the working copy.
    Error = Words.isEmpty()
                ? QStringLiteral("Nothing to trigger. %1").arg(Usage())
                : QStringLiteral("\"%1\" is not a trigger. %2").arg(Words.join(u' '), Usage());
    return std::nullopt;
}

QStringList TriggerRequest::Words() const
{
    switch (What) {
    case Kind::Activate:
        return {QStringLiteral("activate")};
    case Kind::Properties:
        return {QStringLiteral("properties")};
    case Kind::Group:
        return {QStringLiteral("group"), Group};
    case Kind::Tag:
    case Kind::HotKey:
        break;
    }
    // Just the two kinds that Parse accepts with "--shift" get here; the others have returned
    // without it.
    QStringList words = What == Kind::Tag
                            ? QStringList{QStringLiteral("tag"), Group, Tag}
                            : QStringList{QStringLiteral("hotkey"), QString::number(Key)};
    if (Shift)
        words << QStringLiteral("--shift");
    return words;
}
