// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TTagGroup.h"

#include <QByteArray>

class SettingsStore;
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The tag library: 36 groups of 36 tags, addressed by slot keys, group key first.
class TTags
{
public:
    // Gives the letter-case option at the moment a text is formed, so a change applies at once.
    using TagCaseSource = std::function<int()>;

    // A library of 36 groups whose tags are all cleared, as an empty store gives it.
    explicit TTags(TagCaseSource tagCase = [] { return 0; });

    std::vector<std::unique_ptr<TTagGroup>> GroupList;

    TTagGroup *GroupByKey(QChar GroupKey) const;
    TTag *TagByKey(QChar GroupKey, QChar TagKey) const;

    // Lines of the picker's lists: key, TAB, label.
    int GroupItemIndex(QChar GroupKey, bool ShowEmpty) const;
    void GetGroupItems(QStringList &Items, bool ShowEmpty) const;
    void UpdateGroupItem(QStringList &Items, QChar GroupKey, bool ShowEmpty) const;
    void GetTagItems(QStringList &Items, QChar GroupKey, bool ShowEmpty, bool LabelByTag) const;
    void UpdateTagItem(QStringList &Items, QChar GroupKey, QChar TagKey, bool ShowEmpty,
                       bool LabelByTag) const;

    QString GetOpeningText(QChar GroupKey, QChar TagKey) const;
    QString GetClosingText(QChar GroupKey, QChar TagKey) const;

    void ExchangeGroups(QChar GroupKeyA, QChar GroupKeyB);
    void ExchangeTags(QChar GroupKeyA, QChar TagKeyA, QChar GroupKeyB, QChar TagKeyB);
    // The destination keeps its key and hot key.
    void CopyTag(QChar SourceGroupKey, QChar SourceTagKey, QChar DestGroupKey, QChar DestTagKey);
    // Hot keys and selected tags stay.
    void ClearAll();

    // Searches from (StartGroup, StartTag) inclusive to the last slot, never wrapping around.
    bool FindText(const QString &Text, TFindFields Fields, QChar StartGroup, QChar StartTag,
                  QChar &FoundGroup, QChar &FoundTag) const;
    // A group's hot key wins over a tag's; TagKey stays null when a group was found.
    bool FindHotKey(TShortCut ShortCut, QChar &GroupKey, QChar &TagKey) const;

    // Replace the library by the stored one, or store it, in a pass of their own; a failed save
    // throws FileAccessError naming the file and leaves the previous store whole.
    void LoadFromRegistry();
    void SaveToRegistry() const;
    // The same within a pass the caller has opened and will close.
    void LoadFromRegistry(const SettingsStore &Store);
    void SaveToRegistry(SettingsStore &Store) const;

    // False when the file is not a tag file (library unchanged); throws FileFormatError when the
    // version is not a number and FileAccessError when the file cannot be read. Version, when
    // given, receives the file's format version.
    bool LoadFromFile(const QString &FileName, int *Version = nullptr);
    bool LoadFromData(const QByteArray &Bytes, int *Version = nullptr);
    // Writes atomically: on failure the previous file stays whole and FileAccessError is thrown.
    void SaveToFile(const QString &FileName) const;
    QByteArray SaveToData() const;

    // The listing of the whole library.
    void Print(ListingOutput &Output) const;

    int TagCase() const { return TagCaseOption(); }

private:
    TagCaseSource TagCaseOption;
};

bool operator==(const TTags &A, const TTags &B);
