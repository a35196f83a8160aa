// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TagInsertion.h"

#include "core/TTags.h"
#include "core/TextUtil.h"

namespace {

// Composes the text that a tag puts around a selection, and recognises such text to take the tag
// off again. Both directions get the tag's two halves from FrameOf, so they agree on line breaks
// and Shift. PlanTagInsertion tries to unwrap first when asked to, and composes when that yields
// nothing.
QString WithLineBreak(QString Text, const QString &LineBreak)
{
    return Text.replace(QLatin1String("\r\n"), LineBreak);
}

// What the tag puts before and after the selection.
struct TagFrame
{
    QString Before;
    QString After;
};

TagFrame FrameOf(const TTags &Tags, QChar GroupKey, QChar TagKey, bool Shift,
                 const QString &LineBreak)
{
    TagFrame frame{WithLineBreak(Tags.GetOpeningText(GroupKey, TagKey), LineBreak),
                   WithLineBreak(Tags.GetClosingText(GroupKey, TagKey), LineBreak)};
    // With "<b>", "</b>" and LF as the line break, the halves become "<b>\n" and "\n</b>\n". An
    // empty opening text gets no break, so the result does not start with a blank line.
    if (Shift) {
        if (!frame.Before.isEmpty())
            frame.Before += LineBreak;
        frame.After = LineBreak + frame.After + LineBreak;
    }
    return frame;
}

// The text that the tag wrapped when Selection is exactly what it composed: the user's outer
// line breaks around the frame, the frame, and a text without outer line breaks inside it.
std::optional<QString> UnwrapExactly(const TagFrame &Frame, const QString &Selection)
{
    const OuterLineBreaks outer = SplitOuterLineBreaks(Selection);
    for (qsizetype leading = 0; leading <= outer.Leading.size(); ++leading) {
        for (qsizetype trailing = 0; trailing <= outer.Trailing.size(); ++trailing) {
            const QString framed = Selection.sliced(leading, Selection.size() - leading - trailing);
            if (framed.size() < Frame.Before.size() + Frame.After.size() ||
                !framed.startsWith(Frame.Before) || !framed.endsWith(Frame.After))
                continue;
            const QString inner = framed.sliced(
                Frame.Before.size(), framed.size() - Frame.Before.size() - Frame.After.size());
            if (SplitOuterLineBreaks(inner).Text.size() != inner.size())
                continue;
            return Selection.first(leading) + inner + Selection.last(trailing);
        }
    }
    return std::nullopt;
}

} // namespace

QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                            const QString &Selection, bool Shift, const QString &LineBreak)
{
    // The selection's outer line breaks stay outside the tag: a whole line selected keeps its
    // line break after the closing text.
    const OuterLineBreaks outer = SplitOuterLineBreaks(Selection);
    const TagFrame frame = FrameOf(Tags, GroupKey, TagKey, Shift, LineBreak);
    return outer.Leading + frame.Before + outer.Text + frame.After + outer.Trailing;
}

std::optional<QString> UnwrapTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                                          const QString &Selection, bool Shift,
                                          const QString &LineBreak)
{
    const TagFrame frame = FrameOf(Tags, GroupKey, TagKey, Shift, LineBreak);
    if (Tags.GetOpeningText(GroupKey, TagKey).isEmpty() &&
        Tags.GetClosingText(GroupKey, TagKey).isEmpty())
        return std::nullopt;
    // What a press made comes off whole, the line breaks it kept outside given back.
    if (std::optional<QString> exact = UnwrapExactly(frame, Selection))
        return exact;
    // The user selects a wrapped text with or without its outer line breaks.
    QString selection = Selection;
    TrimLineBreaks(selection);
    QString before = frame.Before;
    TrimLineBreaks(before);
    QString after = frame.After;
    TrimLineBreaks(after);
    if (selection.size() < before.size() + after.size() || !selection.startsWith(before) ||
        !selection.endsWith(after))
        return std::nullopt;
    // The text between must compose back into the selection: "<b>\nx\n</b>" is not what the
    // tag without Shift makes of "x".
    QString inner =
        selection.sliced(before.size(), selection.size() - before.size() - after.size());
    TrimLineBreaks(inner);
    QString recomposed = frame.Before + inner + frame.After;
    TrimLineBreaks(recomposed);
    if (recomposed != selection)
        return std::nullopt;
    return inner;
}

TagInsertion PlanTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey,
                              const QString &Selection, bool Shift, const QString &LineBreak,
                              bool Unwrap, bool CursorInside)
{
    if (Unwrap) {
        if (std::optional<QString> inner =
                UnwrapTagInsertion(Tags, GroupKey, TagKey, Selection, Shift, LineBreak))
            return {*inner, true, 0};
    }
    TagInsertion insertion{ComposeTagInsertion(Tags, GroupKey, TagKey, Selection, Shift, LineBreak),
                           false, 0};
    // The steps cover the whole closing half, the breaks from Shift included: "\n</b>\n" takes
    // six.
    if (CursorInside && Selection.isEmpty())
        insertion.StepsBack = CursorSteps(FrameOf(Tags, GroupKey, TagKey, Shift, LineBreak).After);
    return insertion;
}
