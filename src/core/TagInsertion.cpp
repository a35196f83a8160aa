#include "TagInsertion.h"

#include "TTags.h"
#include "TextUtil.h"

QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey, QString Selection,
                            bool Shift)
{
    const QLatin1String lineBreak("\r\n");
    TrimLineBreaks(Selection);
    QString result = Tags.GetOpeningText(GroupKey, TagKey);
    if (Shift && !result.isEmpty())
        result += lineBreak;
    result += Selection;
    if (Shift)
        result += lineBreak;
    result += Tags.GetClosingText(GroupKey, TagKey);
    if (Shift)
        result += lineBreak;
    return result;
}
