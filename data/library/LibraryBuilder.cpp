// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryBuilder.h"

#include "core/SlotKey.h"
#include "core/TTags.h"

#include <QStringList>

namespace {

// Multi-line texts keep Windows line breaks, as the tag editor stores them.
QString Lines(std::initializer_list<const char *> Parts)
{
    // The break goes between parts only, so {"", "==="} becomes a line break and then ===, while
    // {} and {""} both give an empty text.
    QStringList lines;
    for (const char *part : Parts)
        lines.append(QString::fromLatin1(part));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// Has to come before the first tag, because Current is null until then. Setting NextTag back to 0
// makes the tags that follow fill the new group from its first slot.
void LibraryBuilder::Group(const char *Name, const char *Hint, TShortCut HotKey)
{
    Current = Library.GroupByKey(SlotKeyAt(NextGroup++));
    Current->Name = QString::fromLatin1(Name);
    Current->Hint = QString::fromLatin1(Hint);
    Current->HotKey = HotKey;
    NextTag = 0;
}

void LibraryBuilder::Element(const char *Name, const char *Hint, const char *HtmlTag,
                             const char *Params, TShortCut HotKey)
{
    Html(Name, Hint, HtmlTag, Params, true, HotKey);
}

void LibraryBuilder::Void(const char *Name, const char *Hint, const char *HtmlTag,
                          const char *Params, TShortCut HotKey)
{
    Html(Name, Hint, HtmlTag, Params, false, HotKey);
}

void LibraryBuilder::Text(const char *Name, const char *Hint,
                          std::initializer_list<const char *> Before,
                          std::initializer_list<const char *> After, TShortCut HotKey)
{
    // The slot is taken first because NextSlot sets only what both kinds of tag share; the mode
    // and the texts are set here. Closed is off, since a text tag closes with TextAfter.
    TTag &tag = NextSlot(Name, Hint, HotKey);
    tag.Mode = tmText;
    tag.TextBefore = Lines(Before);
    tag.TextAfter = Lines(After);
    tag.Closed = false;
}

void LibraryBuilder::Html(const char *Name, const char *Hint, const char *HtmlTag,
                          const char *Params, bool Closed, TShortCut HotKey)
{
    TTag &tag = NextSlot(Name, Hint, HotKey);
    tag.Mode = tmTag;
    tag.HtmlTag = QString::fromLatin1(HtmlTag);
    tag.Params = QString::fromLatin1(Params);
    tag.Closed = Closed;
}

// Each call uses up one slot of the current group, so Html and Text call it exactly once per tag.
TTag &LibraryBuilder::NextSlot(const char *Name, const char *Hint, TShortCut HotKey)
{
    TTag &tag = *Current->TagByKey(SlotKeyAt(NextTag++));
    tag.Name = QString::fromLatin1(Name);
    tag.Hint = QString::fromLatin1(Hint);
    tag.HotKey = HotKey;
    return tag;
}
