// SPDX-License-Identifier: GPL-3.0-or-later
// Search as you type: which tags a query finds and in which order.
#include "core/TTags.h"
#include "core/TagSearch.h"

#include <QTest>

namespace {

// Turns the slot at Group and Tag into a filled tag of mode tmTag. The result of TagByKey() is
// dereferenced at once, so both keys must name an existing slot. Hot key and parameters stay as
// they were; the returned reference lets the caller set them, as initTestCase() does with the
// link's Params.
TTag &Fill(TTags &Library, QChar Group, QChar Tag, const QString &Name, const QString &Hint,
           const QString &Element)
{
    TTag &tag = *Library.TagByKey(Group, Tag);
    tag.Mode = tmTag;
    tag.Name = Name;
    tag.Hint = Hint;
    tag.HtmlTag = Element;
    tag.Closed = true;
    return tag;
}

// Hits written as "G T" pairs: "0B 1A".
QString Written(const QList<TagSearch::Hit> &Hits)
{
    QStringList pairs;
    // The group key becomes a QString first, so that + joins text. An empty list gives an empty
    // string, which is what the rows without hits compare with.
    for (const TagSearch::Hit &hit : Hits)
        pairs << QString(hit.Group) + hit.Tag;
    return pairs.join(u' ');
}

} // namespace

// Qt Test runs initTestCase() once, then find() for each row of find_data(), then ranks(). They
// share one Library and only search it, so a tag or a word added for one row can change the hits
// that other rows expect.
class tst_TagSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void find_data();
    void find();
    void ranks();

private:
    TTags Library;
};

void tst_TagSearch::initTestCase()
{
    Library.GroupByKey(u'0')->Name = QStringLiteral("Text style");
    Fill(Library, u'0', u'0', QStringLiteral("Strong"), QStringLiteral("Important text"),
         QStringLiteral("strong"));
    Fill(Library, u'0', u'1', QStringLiteral("Bold"), QStringLiteral("Draws attention"),
         QStringLiteral("b"));
    Fill(Library, u'0', u'2', QStringLiteral("Strikethrough"), QStringLiteral("No longer accurate"),
         QStringLiteral("s"));
    Library.GroupByKey(u'H')->Name = QStringLiteral("Headings");
    Fill(Library, u'H', u'1', QStringLiteral("Heading 1"), QStringLiteral("Title of the page"),
         QStringLiteral("h1"));
    Fill(Library, u'H', u'2', QStringLiteral("Heading 2"), QStringLiteral("A main section"),
         QStringLiteral("h2"));
    Library.GroupByKey(u'L')->Name = QStringLiteral("Links");
    TTag &link = Fill(Library, u'L', u'A', QStringLiteral("Link"),
                      QStringLiteral("A link to another page"), QStringLiteral("a"));
    // Besides the accented query, this value serves the row "b": the "b" of "Über" is what makes
    // LA a hit there.
    link.Params = QStringLiteral("href=\"Über.html\"");
    TTag &block = *Library.TagByKey(u'L', u'B');
    block.Mode = tmText;
    block.Name = QStringLiteral("Code block");
    block.TextBefore = QStringLiteral("<pre><code>\r\n");
    block.TextAfter = QStringLiteral("\r\n</code></pre>");
    // A group with a name but no tags, and a tag slot with only a hot key: neither shows.
    Library.GroupByKey(u'Z')->Name = QStringLiteral("Strong stuff");
    // With this slot and the group name above, the query "STRONG" must still give 00 alone.
    Library.TagByKey(u'Z', u'0')->HotKey = 0x0441;
}

void tst_TagSearch::find_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("hits");

    QTest::newRow("nothing typed") << ""
                                   << "";
    QTest::newRow("only spaces") << "   "
                                 << "";
    QTest::newRow("names that start with it, then inside a word") << "str"
                                                                  << "00 02";
    QTest::newRow("any letter case") << "STRONG"
                                     << "00";
    QTest::newRow("whole words in hints, in library order") << "page"
                                                            << "H1 LA";
    QTest::newRow("a name start, then inside words") << "b"
                                                     << "01 LA LB";
    // "a" is a whole word in the hints of H2 and LA, so they come before 00, which is earlier in
    // the library but has the letter just inside "Important". LB has no "a" at all and is left
    // out.
    QTest::newRow("whole words, then inside words") << "a"
                                                    << "H2 LA 00 01 02 H1";
    // The words may match in different fields: H1 has "heading" in its name and "page" in its
    // hint. H2 lacks "page" and LA lacks "heading".
    QTest::newRow("every word must be there") << "heading page"
                                              << "H1";
    QTest::newRow("the words in any order") << "page heading"
                                            << "H1";
    QTest::newRow("the name starts with the phrase") << "heading 2"
                                                     << "H2";
    QTest::newRow("the element") << "h2"
                                 << "H2";
    QTest::newRow("parameters, accented") << "über"
                                          << "LA";
    QTest::newRow("text blocks") << "<pre>"
                                 << "LB";
    // None of LB's own texts holds "links"; it is found through the name of its group.
    QTest::newRow("group names") << "links"
                                 << "LA LB";
    QTest::newRow("nothing matches") << "table"
                                     << "";
}

void tst_TagSearch::find()
{
    QFETCH(QString, query);
    QFETCH(QString, hits);
    QCOMPARE(Written(TagSearch(Library).Find(query)), hits);
}

void tst_TagSearch::ranks()
{
    // value() below returns a default Hit when the list is too short, so a missing hit fails the
    // comparison instead of reading past the end.
    const QList<TagSearch::Hit> hits = TagSearch(Library).Find(QStringLiteral("s"));
    // "Strong" and "Strikethrough" start with it; "s" is the strikethrough's whole element; the
    // rest hold it inside words.
    QCOMPARE(hits.value(0), (TagSearch::Hit{u'0', u'0', TagSearch::Rank::NameStart}));
    // The element "s" matches as a whole too, but the tag appears with the better rank, the start
    // of its name. It follows "Strong", which has the same rank and an earlier slot.
    QCOMPARE(hits.value(1), (TagSearch::Hit{u'0', u'2', TagSearch::Rank::NameStart}));
    // The ranks are compared as numbers, so TagSearch::Rank must list the better matches first.
    for (qsizetype i = 1; i < hits.size(); ++i)
        QVERIFY(int(hits[i - 1].How) <= int(hits[i].How));
}

QTEST_GUILESS_MAIN(tst_TagSearch)
#include "tst_tag_search.moc"
