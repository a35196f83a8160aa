// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TTag.h"

#include <QStringList>

#include <memory>
#include <vector>

// One group slot: a name, a hint, a hot key and its 36 tags in slot order.
class TTagGroup
{
public:
    // A group of 36 newly made tags, keyed "0" to "Z".
    explicit TTagGroup(QChar key = QChar());

    std::vector<std::unique_ptr<TTag>> TagList;
    QChar Key;
    QChar SelectedTag = u'0';
    QString Name;
    QString Hint;
    TShortCut HotKey = 0;

    TTag *TagByKey(QChar TagKey) const;
    // Empty when every tag is empty; the group's own name, hint and hot key do not count.
    bool IsEmpty() const;
    // Empties name, hint and every tag; hot keys and the selected tag stay.
    void Clear();
    // The row of tag TagKey in a list that shows empty tags or not; -1 when there is no such tag.
    int TagItemIndex(QChar TagKey, bool ShowEmpty) const;
    // The first matching tag from StartTag on, or the null character.
    QChar FindText(const QString &Text, TFindFields Fields, QChar StartTag) const;
    // The first tag with exactly this hot key, or the null character.
    QChar FindHotKey(TShortCut ShortCut) const;

    // Fills this group of newly made tags from the store.
    void LoadFromRegistry(const SettingsStore &Store);
    // Erases the group's key, then writes what differs from the defaults.
    void SaveToRegistry(SettingsStore &Store) const;

    void ReadFromFile(TagFileReader &File, int Version);
    void WriteToFile(TagFileWriter &File) const;

    // The group's block of the listing with its tags; nothing when the group is empty.
    void Print(ListingOutput &Output, int TagCase) const;
};

// Equal content, tag by tag.
bool operator==(const TTagGroup &A, const TTagGroup &B);
