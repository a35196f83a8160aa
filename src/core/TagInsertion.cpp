// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TagInsertion.h"

#include "core/TTags.h"
#include "core/TextUtil.h"

namespace {

QString WithLineBreak(QString Text, const QString &LineBreak)
{
    return Text.replace(QLatin1String("\r\n"), LineBreak);
}

} // namespace

QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey, QString Selection,
                            bool Shift, const QString &LineBreak)
{
    TrimLineBreaks(Selection);
    QString result = WithLineBreak(Tags.GetOpeningText(GroupKey, TagKey), LineBreak);
    if (Shift && !result.isEmpty())
        result += LineBreak;
    result += Selection;
    if (Shift)
        result += LineBreak;
    result += WithLineBreak(Tags.GetClosingText(GroupKey, TagKey), LineBreak);
    if (Shift)
        result += LineBreak;
    return result;
}
