// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <initializer_list>

class TTag;
class TTagGroup;
class TTags;

// Ctrl+Alt with a letter: never refused as a group or tag hot key, and out of the way of the
// plain Ctrl and Alt shortcuts of the applications the text is written in.
constexpr TShortCut CtrlAlt(char Letter)
{
    return static_cast<TShortCut>(scCtrl | scAlt | static_cast<quint8>(Letter));
}

// Fills a library slot after slot: each group in the next group slot, each tag in the next slot
// of the group last begun. Texts are ASCII, read as Latin-1.
class LibraryBuilder
{
public:
    explicit LibraryBuilder(TTags &library) : Library(library) {}

    void Group(const char *Name, const char *Hint, TShortCut HotKey = 0);

    // An element with its end tag around the selection.
    void Element(const char *Name, const char *Hint, const char *HtmlTag, const char *Params = "",
                 TShortCut HotKey = 0);

    // A void element: it has no end tag, so it lands in front of the selection.
    void Void(const char *Name, const char *Hint, const char *HtmlTag, const char *Params = "",
              TShortCut HotKey = 0);

    // Free text before and after the selection, one string a line. Line breaks at the end of
    // either text are not inserted, so the selection always goes on the last line of Before.
    void Text(const char *Name, const char *Hint, std::initializer_list<const char *> Before,
              std::initializer_list<const char *> After, TShortCut HotKey = 0);

private:
    void Html(const char *Name, const char *Hint, const char *HtmlTag, const char *Params,
              bool Closed, TShortCut HotKey);
    TTag &NextSlot(const char *Name, const char *Hint, TShortCut HotKey);

    TTags &Library;
    TTagGroup *Current = nullptr;
    int NextGroup = 0;
    int NextTag = 0;
};
