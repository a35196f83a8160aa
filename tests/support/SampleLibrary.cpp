// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleLibrary.h"

#include "core/SlotKey.h"

#include <QStringList>

// Overwrites the groups and tags of the library in place, with values computed from their slot
// keys alone, so two calls with the same BlockLines give the same content. Even tag indexes become
// HTML tags and odd ones text blocks.
void FillSampleLibrary(TTags &Library, int BlockLines)
{
    for (const auto &group : Library.GroupList) {
        const QString g(group->Key);
        group->Name = QStringLiteral("Group %1 – Überschriften").arg(g);
        group->Hint = QStringLiteral("Hint of group %1 with a = sign").arg(g);
        group->HotKey = static_cast<TShortCut>(scCtrl | scAlt | group->Key.unicode());
        // Seven shares no factor with the 36 slots, so each group selects a different tag: index
        // 10 gives 70 % 36 = 34.
        group->SelectedTag = SlotKeyAt((SlotIndex(group->Key) * 7) % SlotCount);
        for (const auto &tag : group->TagList) {
            const QString slot = g + u'.' + tag->Key;
            tag->Name = QStringLiteral("Tag %1 «name»").arg(slot);
            tag->Hint = QStringLiteral("Hint %1: wraps \"quoted\" text").arg(slot);
            // Indexes 0 to 23 give 0x70 to 0x87; index 24 starts again at 0x70, so hot keys repeat
            // within a group.
            tag->HotKey = static_cast<TShortCut>(0x70 + SlotIndex(tag->Key) % 24) |
                          static_cast<TShortCut>(SlotIndex(group->Key) % 2 ? scShift : 0);
            if (SlotIndex(tag->Key) % 2 == 0) {
                tag->Mode = tmTag;
                tag->HtmlTag = QStringLiteral("SPAN");
                tag->Params = QStringLiteral("CLASS=\"Slot-%1\" title='x'").arg(slot);
                tag->Closed = SlotIndex(tag->Key) % 4 == 0;
            } else {
                tag->Mode = tmText;
                QStringList before;
                QStringList after;
                for (int line = 0; line < BlockLines; ++line) {
                    before << QStringLiteral("<div class=\"before-%1\"> line %2 é")
                                  .arg(slot)
                                  .arg(line);
                    after << QStringLiteral("</div><!-- after %1 line %2 -->").arg(slot).arg(line);
                }
                // join() puts breaks only between lines. The last one is added here, so even zero
                // lines leave a CR LF.
                tag->TextBefore = before.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
                tag->TextAfter = after.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            }
        }
    }
}
