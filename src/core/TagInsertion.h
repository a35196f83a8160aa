// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

#include <optional>

class TTags;

// The text that inserting tag (GroupKey, TagKey) pastes in place of Selection: the selection
// between the tag's opening and closing texts, its outer line breaks outside them (those before
// its text before the opening text, those after it after the closing text). Shift held adds a
// line break after the opening text (when there is one), after the selection and after the
// closing text. LineBreak is the line break of the program the text goes to: the tag's own line
// breaks (CR LF in the library) become it, and Shift adds it; the selection keeps its own.
QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                            const QString &Selection, bool Shift,
                            const QString &LineBreak = QStringLiteral("\r\n"));

// The text that the tag, with this Shift, composed into Selection, with the outer line breaks
// it kept outside; also the text inside when the selection lacks outer line breaks of the
// composed text. Nothing otherwise, and nothing for a tag without opening and closing texts.
std::optional<QString> UnwrapTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                                          const QString &Selection, bool Shift,
                                          const QString &LineBreak = QStringLiteral("\r\n"));

// What an insertion does to the target: the text pasted in place of the selection, and how
// many steps the cursor then goes back.
struct TagInsertion
{
    QString Text;
    // The selection was wrapped in this tag already: Text is what was inside.
    bool Unwraps = false;
    // Left-arrow presses after the paste, which put the cursor where the selection goes.
    int StepsBack = 0;
};

// The insertion of the tag around Selection. Unwrap takes the tag off a selection that it wraps
// already; CursorInside puts the cursor between the opening and closing texts when nothing was
// selected.
TagInsertion PlanTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                              const QString &Selection, bool Shift, const QString &LineBreak,
                              bool Unwrap, bool CursorInside);
