// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <vector>

class TTags;

// Finds tags as the user types: every filled tag of the library whose name, hint, texts,
// element or group name hold all the typed words, in any letter case, best matches first.
class TagSearch
{
public:
    // How well a tag matches, best first.
    enum class Rank
    {
        // The tag's name starts with the typed words.
        NameStart,
        // Each word is a whole word somewhere.
        WholeWords,
        // Each word is somewhere, inside a longer word too.
        Anywhere
    };
    struct Hit
    {
        QChar Group;
        QChar Tag;
        Rank How;
        friend bool operator==(const Hit &, const Hit &) = default;
    };

    // Takes in the library as it is now, with the letter case of its tags.
    explicit TagSearch(const TTags &Library);

    // The tags that hold every word of Query, best first and in library order within a rank;
    // none for a query without words.
    QList<Hit> Find(const QString &Query) const;

private:
    struct Entry
    {
        QChar Group;
        QChar Tag;
        // Case-folded: the name, and all the searched texts one per line.
        QString Name;
        QString Text;
    };

    std::vector<Entry> Entries;
};
