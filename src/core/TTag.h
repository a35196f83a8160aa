// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QChar>
#include <QFlags>
#include <QString>

class ListingOutput;
class SettingsStore;
class TagFileReader;
class TagFileWriter;

// What a tag puts around the selection. A reader keeps any other number it meets; every rule
// treats 0 as an HTML tag and anything else as text mode.
enum TTagMode : quint8
{
    tmTag = 0,
    tmText = 1
};

// The tag fields that a search looks in.
enum TFindField
{
    ffName = 1,
    ffHint = 2,
    ffTag = 4,
    ffParams = 8,
    ffTextBefore = 16,
    ffTextAfter = 32,
};
Q_DECLARE_FLAGS(TFindFields, TFindField)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindFields)

// One tag slot of a group. A newly made record has every field zero, empty or false.
class TTag
{
public:
    explicit TTag(QChar key = QChar()) : Key(key) {}

    TTagMode Mode = tmTag;
    QChar Key;
    QString Name;
    QString Hint;
    QString HtmlTag;
    QString Params;
    QString TextBefore;
    QString TextAfter;
    bool Closed = false;
    TShortCut HotKey = 0;

    // Hot key and Closed never count: a tag that only has a hot key is empty.
    bool IsEmpty() const;
    // Back to an empty HTML tag with its end tag; Key and HotKey stay.
    void Clear();
    // Copies the content; Dest keeps its own Key and HotKey.
    void AssignTo(TTag &Dest) const;
    bool HasHotKey(TShortCut ShortCut) const { return HotKey == ShortCut; }
    bool Matches(const QString &Text, TFindFields Fields) const;

    // The text put before and after the selection; TagCase is the current letter-case option.
    QString OpeningText(int TagCase) const;
    QString ClosingText(int TagCase) const;

    // Reads the tag of slot (GroupKey, Key) from the store into this newly made record.
    void LoadFromRegistry(const SettingsStore &Store, QChar GroupKey);
    // Writes only what differs from the defaults, below the group's key.
    void SaveToRegistry(SettingsStore &Store, QChar GroupKey) const;

    void ReadFromFile(TagFileReader &File, int Version);
    void WriteToFile(TagFileWriter &File, QChar GroupKey) const;

    // The tag's block of the listing; nothing when the tag is empty.
    void Print(ListingOutput &Output, QChar GroupKey, int TagCase) const;

    friend bool operator==(const TTag &, const TTag &) = default;
};
