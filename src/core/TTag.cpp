// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TTag.h"

#include "core/Listing.h"
#include "core/RegText.h"
#include "core/SettingsStore.h"
#include "core/TagFileReader.h"
#include "core/TagFileWriter.h"
#include "core/TextUtil.h"

// Holds the content of one tag slot, forms the text placed around a selection and moves the tag to
// and from the settings store, the tag file and the listing. Mode decides which fields matter:
// HtmlTag, Params and Closed for an HTML tag, TextBefore and TextAfter otherwise. The store is
// read by named values with defaults, so saving leaves defaults out; the file is read by position,
// so its reader and writer must keep the same order. The slot's group key is not held here and is
// passed in by the caller.
bool TTag::IsEmpty() const
{
    const bool noNameOrHint = Name.isEmpty() && Hint.isEmpty();
    // Only the fields of the current mode count: a text tag with a leftover HtmlTag but no name,
    // hint or texts is still empty.
    switch (Mode) {
    case tmTag:
        return noNameOrHint && HtmlTag.isEmpty() && Params.isEmpty();
    case tmText:
        return noNameOrHint && TextBefore.isEmpty() && TextAfter.isEmpty();
    default:
        return noNameOrHint;
    }
}

void TTag::Clear()
{
    Mode = tmTag;
    Name.clear();
    Hint.clear();
    HtmlTag.clear();
    Params.clear();
    TextBefore.clear();
    TextAfter.clear();
    // Differs from the initial value in the class, which is false. A cleared tag thus equals one
    // loaded from an empty store, where a missing "C" reads as true.
    Closed = true;
}

void TTag::AssignTo(TTag &Dest) const
{
    Dest.Mode = Mode;
    Dest.Name = Name;
    Dest.Hint = Hint;
    Dest.HtmlTag = HtmlTag;
    Dest.Params = Params;
    Dest.TextBefore = TextBefore;
    Dest.TextAfter = TextAfter;
    Dest.Closed = Closed;
}

bool TTag::Matches(const QString &Text, TFindFields Fields) const
{
    // Pairs each search flag with its field. Mode plays no part, so a text tag can be found by an
    // HtmlTag it still holds.
    const std::pair<TFindField, const QString *> fields[] = {
        {ffName, &Name},
        {ffHint, &Hint},
        {ffTag, &HtmlTag},
        {ffParams, &Params},
        {ffTextBefore, &TextBefore},
        {ffTextAfter, &TextAfter},
    };
    for (const auto &[bit, field] : fields) {
        // One matching field is enough; with no flag set the result is false.
        if (Fields.testFlag(bit) && TextContains(Text, *field))
            return true;
    }
    return false;
}

QString TTag::OpeningText(int TagCase) const
{
    // Custom text skips ApplyTagCase, so the letter-case option affects HTML tags only.
    if (Mode != tmTag)
        return WithoutTrailingLineBreaks(TextBefore);
    QString text = u'<' + HtmlTag;
    if (!Params.isEmpty())
        text += u' ' + Params;
    text += u'>';
    // The parameters are already part of the text here, so they go through the case option
    // together with the tag name.
    return ApplyTagCase(text, TagCase);
}

QString TTag::ClosingText(int TagCase) const
{
    if (Mode != tmTag)
        return WithoutTrailingLineBreaks(TextAfter);
    // A tag without an end tag, such as "br" with Closed false, puts nothing after the selection.
    if (!Closed)
        return QString();
    return ApplyTagCase(QLatin1String("</") + HtmlTag + u'>', TagCase);
}

namespace {

// Group "3" and tag "B" give "Tags/3/B", which lies below the key "Tags/3" used by the group
// itself.
QString TagRegistryKey(QChar GroupKey, QChar TagKey)
{
    return QStringLiteral("Tags/") + GroupKey + u'/' + TagKey;
}

} // namespace

// Reads only the fields of the stored mode and leaves the others alone, which is why the record
// must be newly made: a reused one would keep old content.
void TTag::LoadFromRegistry(const SettingsStore &Store, QChar GroupKey)
{
    const QString key = TagRegistryKey(GroupKey, Key);
    // The mask keeps the number within the enum's quint8 range: 257 becomes 1, and an unlisted
    // mode such as 7 is kept as it is.
    Mode = static_cast<TTagMode>(Store.ReadInteger(key, QStringLiteral("M"), tmTag) & 0xFF);
    Name = Store.ReadString(key, QStringLiteral("N"), QString());
    Hint = Store.ReadString(key, QStringLiteral("H"), QString());
    HotKey = static_cast<TShortCut>(Store.ReadInteger(key, QStringLiteral("K"), 0) & 0xFFFF);
    if (Mode != tmTag) {
        TextBefore = ReadRegText(Store, key + QLatin1String("/L"), QStringLiteral("B"));
        TextAfter = ReadRegText(Store, key + QLatin1String("/L"), QStringLiteral("A"));
    } else {
        const QString tagKey = key + QLatin1String("/T");
        HtmlTag = Store.ReadString(tagKey, QStringLiteral("T"), QString());
        Params = Store.ReadString(tagKey, QStringLiteral("P"), QString());
        Closed = Store.ReadBool(tagKey, QStringLiteral("C"), true);
    }
}

// Values equal to the defaults of LoadFromRegistry are left out, so older values must be gone
// before this runs; TTagGroup::SaveToRegistry erases the group's key first. A default changed here
// must change there too.
void TTag::SaveToRegistry(SettingsStore &Store, QChar GroupKey) const
{
    const QString key = TagRegistryKey(GroupKey, Key);
    if (!Name.isEmpty())
        Store.WriteString(key, QStringLiteral("N"), Name);
    if (!Hint.isEmpty())
        Store.WriteString(key, QStringLiteral("H"), Hint);
    if (HotKey != 0)
        Store.WriteInteger(key, QStringLiteral("K"), HotKey);
    if (Mode != tmTag) {
        Store.WriteInteger(key, QStringLiteral("M"), Mode);
        WriteRegText(Store, key + QLatin1String("/L"), QStringLiteral("B"), TextBefore);
        WriteRegText(Store, key + QLatin1String("/L"), QStringLiteral("A"), TextAfter);
    } else {
        const QString tagKey = key + QLatin1String("/T");
        if (!HtmlTag.isEmpty())
            Store.WriteString(tagKey, QStringLiteral("T"), HtmlTag);
        if (!Params.isEmpty())
            Store.WriteString(tagKey, QStringLiteral("P"), Params);
        // Only false is stored, because a missing value loads as true.
        if (!Closed)
            Store.WriteBool(tagKey, QStringLiteral("C"), false);
    }
}

void TTag::ReadFromFile(TagFileReader &File, int Version)
{
    // The mode comes first because it decides which fields follow, three for an HTML tag or two
    // blocks of lines for text.
    Mode = static_cast<TTagMode>(File.ReadInt() & 0xFF);
    Name = File.ReadValue();
    Hint = File.ReadValue();
    // In other versions no hot key is read here, and HotKey keeps the 0 of a new record.
    if (Version == 2)
        HotKey = static_cast<TShortCut>(File.ReadInt() & 0xFFFF);
    if (Mode == tmTag) {
        HtmlTag = File.ReadValue();
        Params = File.ReadValue();
        Closed = File.ReadBool();
    } else {
        TextBefore = File.ReadLines();
        TextAfter = File.ReadLines();
    }
}

void TTag::WriteToFile(TagFileWriter &File, QChar GroupKey) const
{
    // Tag "B" of group "3" gets the prefix "3.B.". The array has no terminating null, so the view
    // needs its length.
    const char16_t prefix[] = {GroupKey.unicode(), u'.', Key.unicode(), u'.'};
    const QStringView keyPrefix(prefix, 4);
    File.WriteValue(keyPrefix, u"M", QString::number(Mode));
    File.WriteValue(keyPrefix, u"N", Name);
    File.WriteValue(keyPrefix, u"H", Hint);
    // Written even when 0, since ReadFromFile expects a number at this place in version 2.
    File.WriteValue(keyPrefix, u"K", QString::number(HotKey));
    if (Mode == tmTag) {
        File.WriteValue(keyPrefix, u"T", HtmlTag);
        File.WriteValue(keyPrefix, u"P", Params);
        File.WriteValue(keyPrefix, u"C", Closed ? u"1" : u"0");
    } else {
        // Each block of lines has its own prefix, "3.B.B." for the text before and "3.B.A." for
        // the text after.
        const char16_t before[] = {GroupKey.unicode(), u'.', Key.unicode(), u'.', u'B', u'.'};
        const char16_t after[] = {GroupKey.unicode(), u'.', Key.unicode(), u'.', u'A', u'.'};
        File.WriteLines(QStringView(before, 6), TextBefore);
        File.WriteLines(QStringView(after, 6), TextAfter);
    }
}

void TTag::Print(ListingOutput &Output, QChar GroupKey, int TagCase) const
{
    // A tag with nothing but a hot key counts as empty and is therefore not listed.
    if (IsEmpty())
        return;
    PrintLine(Output, FillLine(u'_'));
    PrintLine(Output, GroupKey + u' ' + Key);
    PrintLine(Output, QStringLiteral("NAME:   "), Name);
    PrintLine(Output, QStringLiteral("HINT:   "), Hint);
    PrintLine(Output, QStringLiteral("HOTKEY: "), ShortCutToText(HotKey));
    if (Mode == tmTag) {
        PrintLine(Output, QStringLiteral("MODE:   TAG"));
        PrintLine(Output, QStringLiteral("TAG:    "), ApplyTagCase(HtmlTag, TagCase));
        PrintLine(Output, QStringLiteral("PARAMS: "), ApplyTagCase(Params, TagCase));
        PrintLine(Output, QStringLiteral("CLOSED: "), YesNo(Closed));
    } else if (Mode == tmText) {
        PrintLine(Output, QStringLiteral("MODE:   TEXT"));
        PrintLines(Output, QStringLiteral("BEFORE:"), TextBefore);
        PrintLines(Output, QStringLiteral("AFTER:"), TextAfter);
    }
}
