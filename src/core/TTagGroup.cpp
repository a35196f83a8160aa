// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TTagGroup.h"

#include "core/Listing.h"
#include "core/SettingsStore.h"
#include "core/SlotKey.h"
#include "core/TagFileReader.h"
#include "core/TagFileWriter.h"

#include <algorithm>

// Manages one group of tags: it makes them in slot order, looks them up by key, text or hot key,
// and passes storing, file access and listing on to each tag after handling its own fields. The
// position in TagList equals the slot index of the tag's key, and code that starts at or swaps by
// an index relies on this. The group owns its tags, so the pointers it hands out are valid only as
// long as the tags live.
TTagGroup::TTagGroup(QChar key) : Key(key)
{
    TagList.reserve(SlotCount);
    for (int i = 0; i < SlotCount; ++i)
        TagList.push_back(std::make_unique<TTag>(SlotKeyAt(i)));
}

TTag *TTagGroup::TagByKey(QChar TagKey) const
{
    for (const auto &tag : TagList) {
        if (tag->Key == TagKey)
            return tag.get();
    }
    return nullptr;
}

bool TTagGroup::IsEmpty() const
{
    return std::all_of(TagList.begin(), TagList.end(),
                       [](const auto &tag) { return tag->IsEmpty(); });
}

void TTagGroup::Clear()
{
    Name.clear();
    Hint.clear();
    for (const auto &tag : TagList)
        tag->Clear();
}

int TTagGroup::TagItemIndex(QChar TagKey, bool ShowEmpty) const
{
    int shown = 0;
    for (const auto &tag : TagList) {
        // Tested before the check for emptiness, so an empty tag also gets a number, that of the
        // shown tags ahead of it. With only tags "0" and "2" filled and ShowEmpty false, tag "2"
        // gives 1.
        if (tag->Key == TagKey)
            return shown;
        if (ShowEmpty || !tag->IsEmpty())
            ++shown;
    }
    return -1;
}

QChar TTagGroup::FindText(const QString &Text, TFindFields Fields, QChar StartTag) const
{
    const int start = SlotIndex(StartTag);
    // A character outside the alphabet finds nothing instead of starting at the first tag.
    if (start < 0)
        return QChar();
    // The slot index serves as list position; the bound keeps the iterator within the list even if
    // the public TagList were shorter than 36.
    for (auto it = TagList.begin() + std::min<qsizetype>(start, TagList.size());
         it != TagList.end(); ++it) {
        if ((*it)->Matches(Text, Fields))
            return (*it)->Key;
    }
    return QChar();
}

QChar TTagGroup::FindHotKey(TShortCut ShortCut) const
{
    for (const auto &tag : TagList) {
        // The comparison includes the modifiers. 0 stands for no hot key, so searching for 0 gives
        // the first tag without one.
        if (tag->HasHotKey(ShortCut))
            return tag->Key;
    }
    return QChar();
}

void TTagGroup::LoadFromRegistry(const SettingsStore &Store)
{
    const QString key = QStringLiteral("Tags/") + Key;
    Name = Store.ReadString(key, QStringLiteral("N"), QString());
    Hint = Store.ReadString(key, QStringLiteral("H"), QString());
    HotKey = static_cast<TShortCut>(Store.ReadInteger(key, QStringLiteral("K"), 0) & 0xFFFF);
    const QString selected = Store.ReadString(key, QStringLiteral("S"), QString());
    // Only the first character counts, and it is not checked against the slot alphabet; a missing
    // value selects tag "0".
    SelectedTag = selected.isEmpty() ? QChar(u'0') : selected[0];
    for (const auto &tag : TagList)
        tag->LoadFromRegistry(Store, Key);
}

void TTagGroup::SaveToRegistry(SettingsStore &Store) const
{
    const QString key = QStringLiteral("Tags/") + Key;
    // Must come before the writes: defaults are not written, so without it a hot key set back to 0
    // would leave its old "K" behind.
    Store.EraseKey(key);
    if (!Name.isEmpty())
        Store.WriteString(key, QStringLiteral("N"), Name);
    if (!Hint.isEmpty())
        Store.WriteString(key, QStringLiteral("H"), Hint);
    if (HotKey != 0)
        Store.WriteInteger(key, QStringLiteral("K"), HotKey);
    if (SelectedTag != u'0')
        Store.WriteString(key, QStringLiteral("S"), QString(SelectedTag));
    for (const auto &tag : TagList)
        tag->SaveToRegistry(Store, Key);
}

// Takes the values in the order in which WriteToFile puts them: name, hint, selected tag, hot key,
// then the tags. No slot key is read; a tag is known by its position alone.
void TTagGroup::ReadFromFile(TagFileReader &File, int Version)
{
    Name = File.ReadValue();
    Hint = File.ReadValue();
    SelectedTag = File.ReadChar();
    if (Version == 2)
        HotKey = static_cast<TShortCut>(File.ReadInt() & 0xFFFF);
    for (const auto &tag : TagList)
        tag->ReadFromFile(File, Version);
}

void TTagGroup::WriteToFile(TagFileWriter &File) const
{
    const char16_t prefix[] = {Key.unicode(), u'.'};
    const QStringView keyPrefix(prefix, 2);
    File.WriteValue(keyPrefix, u"N", Name);
    File.WriteValue(keyPrefix, u"H", Hint);
    // A view of the member itself, one character long, so no string has to be built.
    File.WriteValue(keyPrefix, u"S", QStringView(&SelectedTag, 1));
    File.WriteValue(keyPrefix, u"K", QString::number(HotKey));
    for (const auto &tag : TagList)
        tag->WriteToFile(File, Key);
}

void TTagGroup::Print(ListingOutput &Output, int TagCase) const
{
    // A group that has a name but only empty tags is left out as well.
    if (IsEmpty())
        return;
    PrintLine(Output, FillLine(u'_'));
    PrintLine(Output, FillLine(u'*'));
    PrintLine(Output, QString(Key));
    PrintLine(Output, QStringLiteral("NAME:   "), Name);
    PrintLine(Output, QStringLiteral("HINT:   "), Hint);
    PrintLine(Output, QStringLiteral("HOTKEY: "), ShortCutToText(HotKey));
    for (const auto &tag : TagList)
        tag->Print(Output, Key, TagCase);
}

bool operator==(const TTagGroup &A, const TTagGroup &B)
{
    // Selected tag and hot key count too. The tags are compared through their pointers, by content
    // and not by address, and lists of different length are unequal.
    return A.Key == B.Key && A.SelectedTag == B.SelectedTag && A.Name == B.Name &&
           A.Hint == B.Hint && A.HotKey == B.HotKey &&
           std::equal(A.TagList.begin(), A.TagList.end(), B.TagList.begin(), B.TagList.end(),
                      [](const auto &a, const auto &b) { return *a == *b; });
}
