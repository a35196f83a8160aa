// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TagSearch.h"

#include "core/TTags.h"

#include <QStringList>

namespace {

// Answers queries from case-folded copies of the library's filled tags. The constructor makes
// these copies once, so a later change to the library shows only in a new TagSearch. Find drops
// each entry that lacks one of the words, sorts the others into one list per rank and joins the
// lists.
bool IsWordCharacter(QChar Character)
{
    return Character.isLetterOrNumber() || Character == u'_';
}

// Whether Word stands in Text with no letter or digit right before or after it.
bool HasWholeWord(const QString &Text, const QString &Word)
{
    // A hit inside a longer word does not end the search: in "bold b" the word "b" fails at 0 and
    // is found whole at 5.
    for (qsizetype at = Text.indexOf(Word); at >= 0; at = Text.indexOf(Word, at + 1)) {
        const qsizetype end = at + Word.size();
        if ((at == 0 || !IsWordCharacter(Text[at - 1])) &&
            (end == Text.size() || !IsWordCharacter(Text[end])))
            return true;
    }
    return false;
}

} // namespace

TagSearch::TagSearch(const TTags &Library)
{
    const int tagCase = Library.TagCase();
    for (const auto &group : Library.GroupList) {
        const QString groupName = group->Name.toCaseFolded();
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty())
                continue;
            // The stored texts are searched as well as the opening and closing texts built from
            // them. The line breaks between them keep a word from matching across two texts, as a
            // query word holds no white space.
            const QStringList texts = {tag->Name,
                                       tag->Hint,
                                       tag->HtmlTag,
                                       tag->Params,
                                       tag->TextBefore,
                                       tag->TextAfter,
                                       tag->OpeningText(tagCase),
                                       tag->ClosingText(tagCase)};
            Entries.push_back({group->Key, tag->Key, tag->Name.toCaseFolded(),
                               texts.join(u'\n').toCaseFolded() + u'\n' + groupName});
        }
    }
}

QList<TagSearch::Hit> TagSearch::Find(const QString &Query) const
{
    const QStringList words = Query.simplified().toCaseFolded().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    const QString phrase = words.join(u' ');
    // Indexed by the value of Rank, so the enumerators must stay in this order, best first.
    // Appending in the order of Entries keeps library order within a rank.
    QList<Hit> ranked[3];
    for (const Entry &entry : Entries) {
        bool everywhere = true;
        bool whole = true;
        for (const QString &word : words) {
            if (!entry.Text.contains(word)) {
                everywhere = false;
                break;
            }
            whole = whole && HasWholeWord(entry.Text, word);
        }
        if (!everywhere)
            continue;
        // The name is tested first, so "bo" puts a tag named "Bold" in the top rank although it is
        // no whole word there.
        const Rank how = entry.Name.startsWith(phrase) ? Rank::NameStart
                         : whole                       ? Rank::WholeWords
                                                       : Rank::Anywhere;
        ranked[int(how)] << Hit{entry.Group, entry.Tag, how};
    }
    return ranked[0] + ranked[1] + ranked[2];
}
