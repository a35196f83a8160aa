// SPDX-License-Identifier: GPL-3.0-or-later
// Groups and the library: slot arithmetic, lookups, list lines, exchange, copy, clear and find.
#include "core/SlotKey.h"
#include "core/TTags.h"

#include <QTest>

namespace {

// Fills tag (G, T) with an HTML tag named after its slot.
TTag &SetTag(TTags &Library, QChar G, QChar T, const QString &Element = QStringLiteral("B"))
{
    // The result is used unchecked, so G and T must be slot keys, 0 to 9 or A to Z; TagByKey gives
    // null for others.
    TTag &tag = *Library.TagByKey(G, T);
    tag.Name = QStringLiteral("Tag %1 %2").arg(G).arg(T);
    tag.HtmlTag = Element;
    // The reference lets a caller go on changing the tag in the same statement, as in
    // SetTag(...).Hint = ...
    return tag;
}

} // namespace

// Tests that need a library build their own, so no slot filled by one test is seen by another.
class tst_Library : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotIndex_data();
    void slotIndex();
    void nextSlotKey_data();
    void nextSlotKey();
    void freshLibraryHasAllSlots();
    void lookupsOutsideTheAlphabetFindNothing();
    void groupEmptinessIgnoresItsOwnFields();
    void groupItems();
    void tagItemsHideEmptyTags();
    void tagItemLabels();
    void updateItemsRewriteTheShownLine();
    void exchangeGroupsMovesEverything();
    void exchangeTagsAcrossGroups();
    void copyTagKeepsDestinationHotKey();
    void clearAllKeepsHotKeysAndSelection();
    void findText_data();
    void findText();
    void findTextWalksToTheEnd();
    void findHotKey_data();
    void findHotKey();
};

void tst_Library::slotIndex_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<int>("index");

    QTest::newRow("0") << QChar(u'0') << 0;
    QTest::newRow("9") << QChar(u'9') << 9;
    // Letters follow the ten digits without a gap: A is 10 and Z is 10 + 25 = 35.
    QTest::newRow("A") << QChar(u'A') << 10;
    QTest::newRow("Z") << QChar(u'Z') << 35;
    // Lower case is not folded to upper case; callers must pass the key as it is stored.
    QTest::newRow("lower case") << QChar(u'a') << -1;
    QTest::newRow("null") << QChar() << -1;
    QTest::newRow("punctuation") << QChar(u':') << -1;
    // Unicode counts U+FF10 as a decimal digit, so a check built on QChar::isDigit() would wrongly
    // let it through.
    QTest::newRow("fullwidth digit") << QChar(u'\xFF10') << -1;
}

void tst_Library::slotIndex()
{
    QFETCH(QChar, key);
    QFETCH(int, index);
    QCOMPARE(SlotIndex(key), index);
    // The way back is checked only for real slots, since -1 stands for no slot.
    if (index >= 0)
        QCOMPARE(SlotKeyAt(index), key);
}

void tst_Library::nextSlotKey_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // After 9 comes A, not the next character code, which would be the colon.
    QTest::newRow("digit to letter") << "A9"
                                     << "AA";
    // The tag key wraps to 0 and carries into the group key, like a two-place number.
    QTest::newRow("end of a group") << "AZ"
                                    << "B0";
    QTest::newRow("group 9 to A") << "9Z"
                                  << "A0";
    QTest::newRow("plain step") << "00"
                                << "01";
    // There is no wrap to 00: both keys become null, which ends a walk over the slots.
    QTest::newRow("past the end") << "ZZ" << QString(2, QChar());
}

void tst_Library::nextSlotKey()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // NextSlotKey changes both keys in place, so it works on copies of the row's characters.
    QChar g = from[0];
    QChar t = from[1];
    NextSlotKey(g, t);
    QCOMPARE(QString(g) + t, to);
}

void tst_Library::freshLibraryHasAllSlots()
{
    const TTags library;
    QCOMPARE(library.GroupList.size(), std::size_t(SlotCount));
    for (int g = 0; g < SlotCount; ++g) {
        // The position in the list and the key must agree, so that index 10 holds group A; the
        // tags within each group follow the same rule.
        const TTagGroup &group = *library.GroupList[g];
        QCOMPARE(group.Key, SlotKeyAt(g));
        QCOMPARE(group.SelectedTag, QChar(u'0'));
        QCOMPARE(group.TagList.size(), std::size_t(SlotCount));
        for (int t = 0; t < SlotCount; ++t) {
            QCOMPARE(group.TagList[t]->Key, SlotKeyAt(t));
            QVERIFY(group.TagList[t]->IsEmpty());
            QVERIFY(group.TagList[t]->Closed);
        }
    }
}

void tst_Library::lookupsOutsideTheAlphabetFindNothing()
{
    TTags library;
    QVERIFY(library.GroupByKey(u'a') == nullptr);
    QVERIFY(library.GroupByKey(QChar()) == nullptr);
    // The group and the tag key are each tried alone with a bad value, so neither check can hide
    // behind the other.
    QVERIFY(library.TagByKey(u'a', u'0') == nullptr);
    QVERIFY(library.TagByKey(u'0', u'z') == nullptr);
    QCOMPARE(library.TagByKey(u'Z', u'Z')->Key, QChar(u'Z'));
    QCOMPARE(library.GroupItemIndex(u'a', true), -1);
    QCOMPARE(library.GetOpeningText(u'a', u'0'), QString());
}

void tst_Library::groupEmptinessIgnoresItsOwnFields()
{
    TTags library;
    TTagGroup &group = *library.GroupByKey(u'4');
    group.Name = QStringLiteral("Named");
    group.Hint = QStringLiteral("hint");
    group.HotKey = scCtrl | '4';
    // A tag's hot key does not make it count as filled either, so the group stays empty until the
    // hint is set below.
    library.TagByKey(u'4', u'Z')->HotKey = scAlt | 'Z';
    QVERIFY(group.IsEmpty());
    library.TagByKey(u'4', u'Z')->Hint = QStringLiteral("now with a hint");
    QVERIFY(!group.IsEmpty());
}

void tst_Library::groupItems()
{
    TTags library;
    // A name alone does not make a group shown: 3 is missing from the first list and appears only
    // when empty groups are asked for.
    library.GroupByKey(u'3')->Name = QStringLiteral("Named but empty");
    library.GroupByKey(u'C')->Name = QStringLiteral("Lists");
    SetTag(library, u'C', u'0');
    SetTag(library, u'Z', u'5');

    QStringList items;
    library.GetGroupItems(items, false);
    // Group Z has a filled tag but no name, so its line ends after the tab.
    QCOMPARE(items, QStringList({QStringLiteral("C\tLists"), QStringLiteral("Z\t")}));
    QCOMPARE(library.GroupItemIndex(u'Z', false), 1);
    // A group's row counts the shown groups before it, whether or not it is shown itself.
    QCOMPARE(library.GroupItemIndex(u'D', false), 1);

    library.GetGroupItems(items, true);
    QCOMPARE(items.size(), SlotCount);
    QCOMPARE(items[3], QStringLiteral("3\tNamed but empty"));
    // With empty groups shown, the row is the slot index: C is 10 + 2 = 12.
    QCOMPARE(library.GroupItemIndex(u'C', true), 12);
}

void tst_Library::tagItemsHideEmptyTags()
{
    TTags library;
    for (int t = 0; t < SlotCount; ++t)
        SetTag(library, u'7', SlotKeyAt(t));
    // Two of the 36 filled tags are emptied, which leaves 34 lines, the first of them for tag 1.
    library.TagByKey(u'7', u'0')->Clear();
    library.TagByKey(u'7', u'5')->Clear();

    QStringList items;
    library.GetTagItems(items, u'7', false, false);
    QCOMPARE(items.size(), 34);
    QCOMPARE(items.first(), QStringLiteral("1\tTag 7 1"));
    // Only 1, 2, 3 and 4 are shown before 6, as 0 and 5 are empty; with empty tags counted the row
    // is 6.
    QCOMPARE(library.GroupByKey(u'7')->TagItemIndex(u'6', false), 4);
    QCOMPARE(library.GroupByKey(u'7')->TagItemIndex(u'6', true), 6);
    QCOMPARE(library.GroupByKey(u'7')->TagItemIndex(u'x', true), -1);

    library.GetTagItems(items, u'7', true, false);
    QCOMPARE(items.size(), SlotCount);
    QCOMPARE(items[5], QStringLiteral("5\t"));
}

void tst_Library::tagItemLabels()
{
    TTags library;
    SetTag(library, u'0', u'0', QStringLiteral("Strong")).Name = QStringLiteral("Bold");
    TTag &text = SetTag(library, u'0', u'1');
    // SetTag gave this tag the element B, but in text mode its name is listed even when HTML tags
    // are asked for.
    text.Mode = tmText;
    text.Name = QStringLiteral("Paragraph");
    TTag &unnamed = SetTag(library, u'0', u'2', QString());
    unnamed.Name.clear();
    // The hint alone keeps the tag from being empty, so it gets a line, though with no label.
    unnamed.Hint = QStringLiteral("only a hint");

    QStringList items;
    // The last argument chooses the label: true lists the HTML tag (Strong), false the name
    // (Bold).
    library.GetTagItems(items, u'0', false, true);
    QCOMPARE(items, QStringList({QStringLiteral("0\tStrong"), QStringLiteral("1\tParagraph"),
                                 QStringLiteral("2\t")}));
    library.GetTagItems(items, u'0', false, false);
    QCOMPARE(items[0], QStringLiteral("0\tBold"));
}

void tst_Library::updateItemsRewriteTheShownLine()
{
    TTags library;
    SetTag(library, u'2', u'4');
    SetTag(library, u'2', u'9');
    SetTag(library, u'8', u'0');

    QStringList groups;
    library.GetGroupItems(groups, false);
    library.GroupByKey(u'8')->Name = QStringLiteral("Renamed");
    // The list must have been filled with the same setting for empty groups: group 8 is row 1
    // here, but would be row 8 with all groups shown.
    library.UpdateGroupItem(groups, u'8', false);
    QCOMPARE(groups, QStringList({QStringLiteral("2\t"), QStringLiteral("8\tRenamed")}));

    QStringList tags;
    library.GetTagItems(tags, u'2', false, false);
    library.TagByKey(u'2', u'9')->Name = QStringLiteral("Changed");
    library.UpdateTagItem(tags, u'2', u'9', false, false);
    QCOMPARE(tags, QStringList({QStringLiteral("4\tTag 2 4"), QStringLiteral("9\tChanged")}));

    // A line that is not in the list is left alone rather than written past its end.
    library.UpdateTagItem(tags, u'2', u'Z', false, false);
    // Tags 4 and 9 come before Z, so its row would be 2, one past the last line.
    QCOMPARE(tags.size(), 2);
}

void tst_Library::exchangeGroupsMovesEverything()
{
    TTags library;
    TTagGroup *three = library.GroupByKey(u'3');
    three->Name = QStringLiteral("Three");
    three->HotKey = scCtrl | '3';
    three->SelectedTag = u'7';
    SetTag(library, u'3', u'7').HotKey = scAlt | '7';
    TTagGroup *c = library.GroupByKey(u'C');
    c->Name = QStringLiteral("C");
    c->SelectedTag = u'1';

    library.ExchangeGroups(u'3', u'C');

    // Comparing pointers shows that the group objects themselves change places, so a pointer taken
    // before the exchange still leads to the same group, now under its new key.
    QCOMPARE(library.GroupByKey(u'3'), c);
    QCOMPARE(c->Key, QChar(u'3'));
    QCOMPARE(library.GroupByKey(u'C'), three);
    QCOMPARE(three->Key, QChar(u'C'));
    QCOMPARE(three->HotKey, TShortCut(scCtrl | '3'));
    QCOMPARE(three->SelectedTag, QChar(u'7'));
    QCOMPARE(library.TagByKey(u'C', u'7')->HotKey, TShortCut(scAlt | '7'));
    // The tags go along inside their group and keep their own keys; only the group's key is
    // rewritten.
    QCOMPARE(library.TagByKey(u'C', u'7')->Key, QChar(u'7'));
    QCOMPARE(library.GroupList[3]->Key, QChar(u'3'));

    // An exchange with itself must leave the group and its place as they were.
    library.ExchangeGroups(u'C', u'C');
    QCOMPARE(library.GroupByKey(u'C'), three);
}

void tst_Library::exchangeTagsAcrossGroups()
{
    TTags library;
    TTag *a = &SetTag(library, u'1', u'2', QStringLiteral("A"));
    a->HotKey = scCtrl | 'A';
    TTag *b = &SetTag(library, u'X', u'Y', QStringLiteral("B"));

    library.ExchangeTags(u'1', u'2', u'X', u'Y');
    // As with groups, the objects move and take the key of their new slot. The hot key goes with
    // the tag, unlike in CopyTag.
    QCOMPARE(library.TagByKey(u'1', u'2'), b);
    QCOMPARE(b->Key, QChar(u'2'));
    QCOMPARE(library.TagByKey(u'X', u'Y'), a);
    QCOMPARE(a->Key, QChar(u'Y'));
    QCOMPARE(a->HotKey, TShortCut(scCtrl | 'A'));

    library.ExchangeTags(u'X', u'Y', u'X', u'Y');
    QCOMPARE(library.TagByKey(u'X', u'Y'), a);
    QCOMPARE(a->Key, QChar(u'Y'));
}

void tst_Library::copyTagKeepsDestinationHotKey()
{
    TTags library;
    TTag &source = SetTag(library, u'0', u'1', QStringLiteral("Q"));
    source.HotKey = scCtrl | 'Q';
    TTag &dest = *library.TagByKey(u'5', u'5');
    dest.HotKey = scCtrl | 'D';

    library.CopyTag(u'0', u'1', u'5', u'5');
    // The content is copied, while the key and the hot key stay with the destination slot. Copying
    // the hot key too would leave two tags with the same code, and FindHotKey returns only one.
    QCOMPARE(dest.HtmlTag, QStringLiteral("Q"));
    QCOMPARE(dest.Name, source.Name);
    QCOMPARE(dest.Key, QChar(u'5'));
    QCOMPARE(dest.HotKey, TShortCut(scCtrl | 'D'));
    QCOMPARE(source.HotKey, TShortCut(scCtrl | 'Q'));
}

void tst_Library::clearAllKeepsHotKeysAndSelection()
{
    TTags library;
    TTagGroup &group = *library.GroupByKey(u'B');
    group.Name = QStringLiteral("Group");
    group.HotKey = scCtrl | 'G';
    group.SelectedTag = u'4';
    TTag &tag = SetTag(library, u'B', u'4');
    tag.HotKey = scCtrl | 'T';

    library.ClearAll();
    QVERIFY(group.Name.isEmpty());
    QCOMPARE(group.HotKey, TShortCut(scCtrl | 'G'));
    QCOMPARE(group.SelectedTag, QChar(u'4'));
    QVERIFY(tag.IsEmpty());
    QCOMPARE(tag.HotKey, TShortCut(scCtrl | 'T'));
    // The search still finds the tag after clearing, so an empty slot keeps answering to its hot
    // key.
    QChar g, t;
    QVERIFY(library.FindHotKey(scCtrl | 'T', g, t));
    QCOMPARE(QString(g) + t, QStringLiteral("B4"));
}

void tst_Library::findText_data()
{
    QTest::addColumn<QString>("matches");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("found");

    QTest::newRow("start slot itself") << "B7 C0"
                                       << "B7"
                                       << "B7";
    QTest::newRow("later in the group") << "B6 B9"
                                        << "B7"
                                        << "B9";
    // C0 has a lower tag key than the start B7. It is found only if the start tag limits just the
    // first group and later groups are searched from 0.
    QTest::newRow("later group starts at 0") << "B0 C0"
                                             << "B7"
                                             << "C0";
    // The search does not wrap around, and B6, one slot before the start, is already out of reach.
    QTest::newRow("only matches before the start") << "A0 B6 0Z"
                                                   << "B7"
                                                   << "";
    QTest::newRow("last slot") << "ZZ"
                               << "ZZ"
                               << "ZZ";
    // A null start is what NextSlotKey leaves after ZZ. It finds nothing and does not touch the
    // output keys, whereas a miss from a real start sets them to null.
    QTest::newRow("null start") << "00" << QString(2, QChar()) << "unchanged";
}

void tst_Library::findText()
{
    QFETCH(QString, matches);
    QFETCH(QString, start);
    QFETCH(QString, found);

    TTags library;
    for (const QString &slot : matches.split(u' '))
        SetTag(library, slot[0], slot[1]).Hint = QStringLiteral("needle");
    // x and y are no slot keys, so they show whether FindText wrote to the outputs.
    QChar g = u'x';
    QChar t = u'y';
    // The hints hold the word in lower case, so a hit also shows that case is ignored.
    const bool hit = library.FindText(QStringLiteral("NEEDLE"), ffHint, start[0], start[1], g, t);
    if (found == QLatin1String("unchanged")) {
        QVERIFY(!hit);
        QCOMPARE(QString(g) + t, QStringLiteral("xy"));
        return;
    }
    QCOMPARE(hit, !found.isEmpty());
    QCOMPARE(QString(g) + t, found.isEmpty() ? QString(2, QChar()) : found);
}

void tst_Library::findTextWalksToTheEnd()
{
    // Find next after each hit, as the find command does: every match once, in slot order.
    TTags library;
    const QStringList slots = {QStringLiteral("00"), QStringLiteral("09"), QStringLiteral("A0"),
                               QStringLiteral("ZZ")};
    for (const QString &slot : slots)
        SetTag(library, slot[0], slot[1]).Params = QStringLiteral("class=x");
    QStringList seen;
    QChar g = u'0';
    QChar t = u'0';
    QChar foundG, foundT;
    // The walk ends by itself: after the hit in ZZ, NextSlotKey makes both keys null, and FindText
    // finds nothing from there.
    while (library.FindText(QStringLiteral("class"), ffParams, g, t, foundG, foundT)) {
        seen << QString(foundG) + foundT;
        g = foundG;
        t = foundT;
        // The start slot is part of the search, so without this step the same tag would be found
        // forever.
        NextSlotKey(g, t);
    }
    QCOMPARE(seen, slots);
}

void tst_Library::findHotKey_data()
{
    QTest::addColumn<QString>("groupKeys");
    QTest::addColumn<QString>("tagKeys");
    QTest::addColumn<QString>("found");

    // Group 5 wins although tag 15 lies in an earlier group: all groups are tried before any tag.
    QTest::newRow("group wins over tag") << "5"
                                         << "15"
                                         << "5";
    QTest::newRow("lowest group") << "7 3"
                                  << ""
                                  << "3";
    QTest::newRow("lowest tag slot, group order first") << ""
                                                        << "2A 19"
                                                        << "19";
    // The higher slot is named first in the row, so the result cannot simply be the one that was
    // set first.
    QTest::newRow("within a group") << ""
                                    << "4Z 43"
                                    << "43";
    QTest::newRow("unknown") << ""
                             << ""
                             << "";
}

void tst_Library::findHotKey()
{
    QFETCH(QString, groupKeys);
    QFETCH(QString, tagKeys);
    QFETCH(QString, found);

    const TShortCut code = scCtrl | scAlt | 'H';
    TTags library;
    // Splitting an empty string would otherwise give one empty part, and key[0] would read past
    // its end.
    for (const QString &key : groupKeys.split(u' ', Qt::SkipEmptyParts))
        library.GroupByKey(key[0])->HotKey = code;
    for (const QString &slot : tagKeys.split(u' ', Qt::SkipEmptyParts))
        library.TagByKey(slot[0], slot[1])->HotKey = code;
    // The exact code is compared: Shift added makes another code.
    library.TagByKey(u'0', u'0')->HotKey = code | scShift;

    QChar g = u'x';
    QChar t = u'y';
    QCOMPARE(library.FindHotKey(code, g, t), !found.isEmpty());
    QString slot = QString(g) + t;
    // Null keys are dropped before comparing, so a group hit leaves one character and a miss
    // leaves none; x and y left unchanged would fail here.
    QCOMPARE(slot.remove(QChar()), found);
    // A null tag key tells the caller that the code belongs to the group itself.
    if (found.size() == 1)
        QVERIFY(t.isNull());
}

QTEST_GUILESS_MAIN(tst_Library)
#include "tst_library.moc"
