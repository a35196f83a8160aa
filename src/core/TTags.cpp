// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TTags.h"

#include "core/AtomicFile.h"
#include "core/FileText.h"
#include "core/QuilltagError.h"
#include "core/SettingsStore.h"
#include "core/SlotKey.h"
#include "core/TagFileReader.h"
#include "core/TagFileWriter.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the whole library of groups: it answers lookups and searches by slot key, fills the
// picker's lists, rearranges slots, and loads and saves the library. Position in GroupList equals
// the slot index of the group's key, so exchanges must set the keys anew after swapping. Loading
// builds a complete new list and then replaces the old one, which means that pointers from
// GroupByKey or TagByKey must not be kept across a load. A tag file is a signature line with a
// version, followed by the groups in slot order.
constexpr QStringView Magic = u"KMTF";
// The two digits after the signature are the version. It must fit what the groups and tags write:
// their hot keys are read back only in version 2.
constexpr QStringView CurrentMagicLine = u"KMTF02";

QString ItemLine(QChar Key, const QString &Label)
{
    return Key + u'\t' + Label;
}

// A text tag has no HTML name to show, so it goes by its Name even when LabelByTag is set.
QString TagLabel(const TTag &Tag, bool LabelByTag)
{
    return LabelByTag && Tag.Mode == tmTag ? Tag.HtmlTag : Tag.Name;
}

// An index of -1, as the row lookups give for an unknown key, changes nothing.
void ReplaceItem(QStringList &Items, int Index, const QString &Line)
{
    if (Index >= 0 && Index < Items.size())
        Items[Index] = Line;
}

} // namespace

// The tagCase function must be callable, since TagCase calls it without a check.
TTags::TTags(TagCaseSource tagCase) : TagCaseOption(std::move(tagCase))
{
    GroupList.reserve(SlotCount);
    for (int g = 0; g < SlotCount; ++g) {
        auto group = std::make_unique<TTagGroup>(SlotKeyAt(g));
        // New tags have Closed false; clearing sets it to true, so the fresh library equals one
        // loaded from an empty store.
        for (const auto &tag : group->TagList)
            tag->Clear();
        GroupList.push_back(std::move(group));
    }
}

TTagGroup *TTags::GroupByKey(QChar GroupKey) const
{
    for (const auto &group : GroupList) {
        if (group->Key == GroupKey)
            return group.get();
    }
    return nullptr;
}

TTag *TTags::TagByKey(QChar GroupKey, QChar TagKey) const
{
    const TTagGroup *group = GroupByKey(GroupKey);
    return group ? group->TagByKey(TagKey) : nullptr;
}

// Counts rows by the same rule by which GetGroupItems adds them; a change to one needs the same
// change in the other.
int TTags::GroupItemIndex(QChar GroupKey, bool ShowEmpty) const
{
    int shown = 0;
    for (const auto &group : GroupList) {
        if (group->Key == GroupKey)
            return shown;
        if (ShowEmpty || !group->IsEmpty())
            ++shown;
    }
    return -1;
}

void TTags::GetGroupItems(QStringList &Items, bool ShowEmpty) const
{
    Items.clear();
    for (const auto &group : GroupList) {
        if (ShowEmpty || !group->IsEmpty())
            Items.append(ItemLine(group->Key, group->Name));
    }
}

// Replaces the text of a row and never adds or removes one, so Items must have been filled with
// the same ShowEmpty.
void TTags::UpdateGroupItem(QStringList &Items, QChar GroupKey, bool ShowEmpty) const
{
    if (const TTagGroup *group = GroupByKey(GroupKey))
        ReplaceItem(Items, GroupItemIndex(GroupKey, ShowEmpty), ItemLine(GroupKey, group->Name));
}

void TTags::GetTagItems(QStringList &Items, QChar GroupKey, bool ShowEmpty, bool LabelByTag) const
{
    // Emptied before the lookup, so an unknown group leaves an empty list and not the rows of the
    // previous group.
    Items.clear();
    const TTagGroup *group = GroupByKey(GroupKey);
    if (!group)
        return;
    for (const auto &tag : group->TagList) {
        if (ShowEmpty || !tag->IsEmpty())
            Items.append(ItemLine(tag->Key, TagLabel(*tag, LabelByTag)));
    }
}

void TTags::UpdateTagItem(QStringList &Items, QChar GroupKey, QChar TagKey, bool ShowEmpty,
                          bool LabelByTag) const
{
    const TTagGroup *group = GroupByKey(GroupKey);
    const TTag *tag = group ? group->TagByKey(TagKey) : nullptr;
    if (tag) {
        // The row is counted within the group, under the same ShowEmpty that filled the list.
        ReplaceItem(Items, group->TagItemIndex(TagKey, ShowEmpty),
                    ItemLine(TagKey, TagLabel(*tag, LabelByTag)));
    }
}

QString TTags::GetOpeningText(QChar GroupKey, QChar TagKey) const
{
    const TTag *tag = TagByKey(GroupKey, TagKey);
    return tag ? tag->OpeningText(TagCase()) : QString();
}

QString TTags::GetClosingText(QChar GroupKey, QChar TagKey) const
{
    const TTag *tag = TagByKey(GroupKey, TagKey);
    return tag ? tag->ClosingText(TagCase()) : QString();
}

// Swaps the owning pointers, so names, hot keys, selected tags and all tags move along and no
// content is copied.
void TTags::ExchangeGroups(QChar GroupKeyA, QChar GroupKeyB)
{
    const int a = SlotIndex(GroupKeyA);
    const int b = SlotIndex(GroupKeyB);
    if (a < 0 || b < 0 || a == b)
        return;
    std::swap(GroupList[a], GroupList[b]);
    // Each group takes the key of its new place. Without this, lookup by key would still find the
    // groups under their old keys.
    GroupList[a]->Key = GroupKeyA;
    GroupList[b]->Key = GroupKeyB;
}

// Works within one group or across two. Unlike CopyTag, it moves the hot keys along with the tags.
void TTags::ExchangeTags(QChar GroupKeyA, QChar TagKeyA, QChar GroupKeyB, QChar TagKeyB)
{
    TTagGroup *groupA = GroupByKey(GroupKeyA);
    TTagGroup *groupB = GroupByKey(GroupKeyB);
    const int a = SlotIndex(TagKeyA);
    const int b = SlotIndex(TagKeyB);
    if (!groupA || !groupB || a < 0 || b < 0)
        return;
    std::swap(groupA->TagList[a], groupB->TagList[b]);
    groupA->TagList[a]->Key = TagKeyA;
    groupB->TagList[b]->Key = TagKeyB;
}

void TTags::CopyTag(QChar SourceGroupKey, QChar SourceTagKey, QChar DestGroupKey, QChar DestTagKey)
{
    const TTag *source = TagByKey(SourceGroupKey, SourceTagKey);
    TTag *dest = TagByKey(DestGroupKey, DestTagKey);
    // Copying a slot onto itself is skipped, as there is nothing to change.
    if (source && dest && source != dest)
        source->AssignTo(*dest);
}

void TTags::ClearAll()
{
    for (const auto &group : GroupList)
        group->Clear();
}

bool TTags::FindText(const QString &Text, TFindFields Fields, QChar StartGroup, QChar StartTag,
                     QChar &FoundGroup, QChar &FoundTag) const
{
    // Null keys are what NextSlotKey gives after the last slot, so stepping on from a hit in ("Z",
    // "Z") ends the search here. FoundGroup and FoundTag are left untouched in this case.
    if (StartGroup.isNull() || StartTag.isNull())
        return false;
    FoundGroup = QChar();
    FoundTag = QChar();
    const int start = SlotIndex(StartGroup);
    if (start < 0)
        return false;
    QChar tagStart = StartTag;
    for (auto it = GroupList.begin() + std::min<qsizetype>(start, GroupList.size());
         it != GroupList.end(); ++it) {
        const QChar found = (*it)->FindText(Text, Fields, tagStart);
        if (!found.isNull()) {
            FoundGroup = (*it)->Key;
            FoundTag = found;
            return true;
        }
        // StartTag applies to the first group only. A search from ("2", "K") looks at "K" to "Z"
        // in group "2" and then at all tags of group "3" and the later ones.
        tagStart = u'0';
    }
    return false;
}

bool TTags::FindHotKey(TShortCut ShortCut, QChar &GroupKey, QChar &TagKey) const
{
    GroupKey = QChar();
    TagKey = QChar();
    // All groups are checked before any tag, so the hot key of group "Z" wins over the same one on
    // a tag in group "0".
    for (const auto &group : GroupList) {
        if (group->HotKey == ShortCut) {
            GroupKey = group->Key;
            return true;
        }
    }
    for (const auto &group : GroupList) {
        const QChar tagKey = group->FindHotKey(ShortCut);
        if (!tagKey.isNull()) {
            GroupKey = group->Key;
            TagKey = tagKey;
            return true;
        }
    }
    return false;
}

void TTags::LoadFromRegistry()
{
    // The temporary store lives until the call it is passed to has returned.
    LoadFromRegistry(SettingsStore());
}

void TTags::SaveToRegistry() const
{
    SettingsStore store;
    SaveToRegistry(store);
    // Reached only after all groups are written; an exception on the way skips it.
    store.Close();
}

void TTags::LoadFromRegistry(const SettingsStore &Store)
{
    // Built aside, so an exception while reading leaves the present library as it was. The groups
    // are not cleared first, because loading a tag expects a newly made record.
    std::vector<std::unique_ptr<TTagGroup>> groups;
    groups.reserve(SlotCount);
    for (int g = 0; g < SlotCount; ++g) {
        auto group = std::make_unique<TTagGroup>(SlotKeyAt(g));
        group->LoadFromRegistry(Store);
        groups.push_back(std::move(group));
    }
    GroupList = std::move(groups);
}

void TTags::SaveToRegistry(SettingsStore &Store) const
{
    for (const auto &group : GroupList)
        group->SaveToRegistry(Store);
}

bool TTags::LoadFromFile(const QString &FileName, int *Version)
{
    return LoadFromData(ReadWholeFile(FileName), Version);
}

bool TTags::LoadFromData(const QByteArray &Bytes, int *Version)
{
    TagFileReader file(DecodeFileText(Bytes));
    const QStringView firstLine = file.ReadLine();
    // Another kind of file is reported by the result, while a bad version after the right
    // signature throws. Neither touches the library or Version.
    if (!firstLine.startsWith(Magic))
        return false;
    int version = 0;
    // "KMTF02" gives "02" and so 2. The signature check above makes sure there are enough
    // characters to slice, and left accepts fewer than two.
    if (!ParseDecimal(firstLine.sliced(Magic.size()).left(2), version))
        throw FileFormatError(QStringLiteral("Invalid file format."));

    // Read into new groups and swap them in, so nothing half-read is ever seen.
    std::vector<std::unique_ptr<TTagGroup>> groups;
    groups.reserve(SlotCount);
    for (int g = 0; g < SlotCount; ++g) {
        auto group = std::make_unique<TTagGroup>(SlotKeyAt(g));
        // The groups share one reader and carry on where the one before stopped, so they must be
        // read in slot order.
        group->ReadFromFile(file, version);
        groups.push_back(std::move(group));
    }
    GroupList = std::move(groups);
    // Set only once everything has been read, so a failed load leaves the caller's variable alone.
    if (Version)
        *Version = version;
    return true;
}

void TTags::SaveToFile(const QString &FileName) const
{
    // The whole content is formed in memory before the file is touched.
    WriteFileAtomically(FileName, SaveToData());
}

QByteArray TTags::SaveToData() const
{
    TagFileWriter file;
    // Has to be the first line, as LoadFromData looks for the signature there.
    file.WriteLine(CurrentMagicLine);
    for (const auto &group : GroupList)
        group->WriteToFile(file);
    return EncodeFileText(file.Text());
}

void TTags::Print(ListingOutput &Output) const
{
    // Asked once, so the whole listing uses the same letter case.
    const int tagCase = TagCase();
    for (const auto &group : GroupList)
        group->Print(Output, tagCase);
}

bool operator==(const TTags &A, const TTags &B)
{
    // Only the groups count; the letter-case source is not part of the comparison.
    return std::equal(A.GroupList.begin(), A.GroupList.end(), B.GroupList.begin(),
                      B.GroupList.end(), [](const auto &a, const auto &b) { return *a == *b; });
}
