// SPDX-License-Identifier: GPL-3.0-or-later
// The printable listing: blocks, labels, wrapping at 80 characters, hot-key texts, the file form.
#include "core/Listing.h"
#include "core/ListingFile.h"
#include "core/ListingLines.h"
#include "core/QuilltagError.h"
#include "core/ShortCut.h"
#include "core/TTags.h"
#include "core/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds small libraries in memory, prints them into a ListingLines and compares the collected
// lines with exact expected text; wrapping, hot-key texts and the output file are tested on their
// own. Listing and Wrapped collect the printed lines, while WithBlanksAt and BoldAtA3 supply
// strings and a filled tag that several tests share. QTest runs a slot ending in _data first, and
// its rows feed the test of the same name. The file tests work in a QTemporaryDir of their own,
// and the class has no fields, so no test depends on another.
QStringList Listing(const TTags &Library)
{
    ListingLines output;
    Library.Print(output);
    return output.Lines;
}

QStringList Wrapped(const QString &Label, const QString &Value)
{
    ListingLines output;
    PrintLine(output, Label, Value);
    return output.Lines;
}

// 'x' repeated, with blanks at the given 1-based positions.
QString WithBlanksAt(int Length, std::initializer_list<int> Blanks)
{
    QString text(Length, u'x');
    // The list counts from 1 to match what WrapPosition returns, hence the shift by one: a blank
    // listed at 80 lands at index 79. Positions must lie between 1 and Length.
    for (int position : Blanks)
        text[position - 1] = u' ';
    return text;
}

void WriteFile(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    // QVERIFY leaves the function it stands in with a plain return, so this helper has to return
    // void, and a failure here ends the helper but not the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

QByteArray ReadFile(const QString &FileName)
{
    QFile file(FileName);
    // The fallback text keeps an unreadable file apart from an empty one; the "empty listing" row
    // expects no bytes and would otherwise pass without a file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The tag stays in Library, so tests can change it through the returned reference and see the
// change in the next printing, as long as Library lives.
TTag &BoldAtA3(TTags &Library)
{
    TTagGroup &group = *Library.GroupByKey(u'A');
    group.Name = QStringLiteral("Text");
    TTag &tag = *group.TagByKey(u'3');
    tag.Name = QStringLiteral("Bold");
    // A short cut is a virtual-key code with modifier bits added. The code of a letter key is that
    // of its capital, so 'B' is right here and 'b' would be another key.
    tag.HotKey = scCtrl | 'B';
    tag.HtmlTag = QStringLiteral("B");
    return tag;
}

} // namespace

// Q_OBJECT in a source file makes moc write its code to tst_listing.moc, which has to be included
// after this class, as the last line does.
class tst_Listing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exampleListing();
    void emptyGroupsAndTagsPrintNothing();
    void scopes();
    void tagCaseAppliesPerField();
    void textModeBlocks();
    void otherModeStopsAfterHotKey();
    void wrapping_data();
    void wrapping();
    void wrapPosition_data();
    void wrapPosition();
    void shortCutToText_data();
    void shortCutToText();
    void listingFile_data();
    void listingFile();
    void listingFileThatCannotBeWritten();
};

void tst_Listing::exampleListing()
{
    TTags library;
    BoldAtA3(library);
    // Six lines for the group block, then nine for the tag block; scopes and textModeBlocks cut
    // their slices by these counts. The element was entered as B but is expected as b, because a
    // library made without a case setting prints in lower case.
    const QStringList expected = {
        FillLine(u'_'),
        FillLine(u'*'),
        QStringLiteral("A"),
        QStringLiteral("NAME:   Text"),
        QStringLiteral("HINT:   "),
        QStringLiteral("HOTKEY: "),
        FillLine(u'_'),
        QStringLiteral("A 3"),
        QStringLiteral("NAME:   Bold"),
        QStringLiteral("HINT:   "),
        QStringLiteral("HOTKEY: Ctrl+B"),
        QStringLiteral("MODE:   TAG"),
        QStringLiteral("TAG:    b"),
        QStringLiteral("PARAMS: "),
        QStringLiteral("CLOSED: YES"),
    };
    QCOMPARE(Listing(library), expected);
    // The expected list is itself built with FillLine, so a wrong width would go unnoticed there;
    // this pins it to 80.
    QCOMPARE(FillLine(u'_'), QString(80, u'_'));
}

void tst_Listing::emptyGroupsAndTagsPrintNothing()
{
    TTags library;
    QVERIFY(Listing(library).isEmpty());
    // Neither a group's name nor a tag's hot key counts as content: with both set, the listing
    // stays empty. A tag's name alone is enough, as the Z Z tag in scopes shows.
    library.GroupByKey(u'5')->Name = QStringLiteral("Named but empty");
    library.TagByKey(u'5', u'0')->HotKey = scCtrl | 'H';
    QVERIFY(Listing(library).isEmpty());
}

void tst_Listing::scopes()
{
    TTags library;
    BoldAtA3(library);
    library.TagByKey(u'Z', u'Z')->Name = QStringLiteral("Last");
    // Two groups with one tag each give 30 lines: 0 to 14 for A and 15 to 29 for Z. Printing a
    // single group or tag must yield exactly the matching slice, here mid(0, 15) and mid(6, 9).
    const QStringList all = Listing(library);

    ListingLines group;
    library.GroupByKey(u'A')->Print(group, library.TagCase());
    QCOMPARE(group.Lines, all.mid(0, 15));

    ListingLines tag;
    // The group key is passed in because the block's second line, "A 3", names both keys.
    library.TagByKey(u'A', u'3')->Print(tag, u'A', library.TagCase());
    QCOMPARE(tag.Lines, all.mid(6, 9));
    QCOMPARE(tag.Lines[1], QStringLiteral("A 3"));

    QCOMPARE(all.mid(15), QStringList({FillLine(u'_'), FillLine(u'*'), QStringLiteral("Z"),
                                       QStringLiteral("NAME:   "), QStringLiteral("HINT:   "),
                                       QStringLiteral("HOTKEY: "), FillLine(u'_'),
                                       QStringLiteral("Z Z"), QStringLiteral("NAME:   Last"),
                                       QStringLiteral("HINT:   "), QStringLiteral("HOTKEY: "),
                                       QStringLiteral("MODE:   TAG"), QStringLiteral("TAG:    "),
                                       QStringLiteral("PARAMS: "), QStringLiteral("CLOSED: YES")}));
}

void tst_Listing::tagCaseAppliesPerField()
{
    int tagCase = tcUpper;
    // The library asks this function for the case when it prints, so changing tagCase later takes
    // effect without a new library. The variable is captured by reference and declared first, so
    // it outlives the library.
    TTags library([&tagCase] { return tagCase; });
    TTag &tag = BoldAtA3(library);
    tag.HtmlTag = QStringLiteral("a");
    // The last quote is left open on purpose: names are raised to HREF and ID, while quoted text
    // keeps its case, even when the closing quote is missing and the text runs to the end.
    tag.Params = QStringLiteral("href=\"x.htm\" id=\"One");
    tag.Closed = false;

    QStringList lines = Listing(library);
    QCOMPARE(lines.mid(12), QStringList({QStringLiteral("TAG:    A"),
                                         QStringLiteral("PARAMS: HREF=\"x.htm\" ID=\"One"),
                                         QStringLiteral("CLOSED: NO")}));
    // The case applies to the printed text alone; the stored element must stay as entered, or
    // switching back to tcAsEntered below could not restore it.
    QCOMPARE(tag.HtmlTag, QStringLiteral("a"));
    tagCase = tcAsEntered;
    QCOMPARE(Listing(library)[13], QStringLiteral("PARAMS: href=\"x.htm\" id=\"One"));
}

void tst_Listing::textModeBlocks()
{
    TTags library;
    TTag &tag = *library.TagByKey(u'0', u'0');
    tag.Mode = tmText;
    tag.Name = QStringLiteral("Block");
    // Mixed line ends: "\n\r" counts as two, so an empty line follows "one", while "\r\n" counts
    // as one. The 85 y's wrap into 80 and 5, and the final "\r\n" adds no empty line.
    tag.TextAfter =
        QStringLiteral("one\n\rtwo\r\n\r\n") + QString(85, u'y') + QStringLiteral("\r\n");

    // Skips the six lines of the group block. The empty TextBefore still prints its BEFORE: label,
    // with no line below it.
    const QStringList lines = Listing(library).mid(6);
    QCOMPARE(lines,
             QStringList({FillLine(u'_'), QStringLiteral("0 0"), QStringLiteral("NAME:   Block"),
                          QStringLiteral("HINT:   "), QStringLiteral("HOTKEY: "),
                          QStringLiteral("MODE:   TEXT"), QStringLiteral("BEFORE:"),
                          QStringLiteral("AFTER:"), QStringLiteral("one"), QString(),
                          QStringLiteral("two"), QString(), QString(80, u'y'), QString(5, u'y')}));
}

void tst_Listing::otherModeStopsAfterHotKey()
{
    TTags library;
    TTag &tag = *library.TagByKey(u'0', u'0');
    // A value outside the known modes, such as a store can deliver (readingDefaults loads mode 7),
    // must print without failing.
    tag.Mode = static_cast<TTagMode>(5);
    tag.Hint = QStringLiteral("odd");
    tag.TextBefore = QStringLiteral("not shown");
    const QStringList lines = Listing(library);
    // Six group lines plus the fill line, the key line, NAME, HINT and HOTKEY; neither a MODE line
    // nor the text follows.
    QCOMPARE(lines.size(), 6 + 5);
    QCOMPARE(lines.last(), QStringLiteral("HOTKEY: "));
}

void tst_Listing::wrapping_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("lines");

    // The label counts towards the 80: the blanks at 60 and 85 of the value stand at 68 and 93 of
    // the line, so the cut falls after 68. The other 40 characters fit on one line.
    const QString name = WithBlanksAt(100, {60, 85});
    QTest::newRow("cut after the last blank within 80")
        << "NAME:   " << name
        << QStringList({QStringLiteral("NAME:   ") + name.left(60), name.mid(60)});
    // The only blank is the label's own last one at position 8, so the label stands alone and the
    // value is cut at 80, leaving 20.
    const QString solid(100, u'n');
    QTest::newRow("no blank in the value")
        << "NAME:   " << solid
        << QStringList({QStringLiteral("NAME:   "), solid.left(80), solid.mid(80)});
    QTest::newRow("exactly 80") << "" << QString(80, u'x') << QStringList({QString(80, u'x')});
    QTest::newRow("81, no blank") << "" << QString(81, u'x')
                                  << QStringList({QString(80, u'x'), QStringLiteral("x")});
    QTest::newRow("blank in position 1 does not count")
        << "" << WithBlanksAt(90, {1}) << QStringList({WithBlanksAt(80, {1}), QString(10, u'x')});
    // The cut comes after 80 characters and the blank is not dropped: it opens the second line.
    QTest::newRow("blank in position 81 does not count")
        << "" << WithBlanksAt(90, {81}) << QStringList({QString(80, u'x'), WithBlanksAt(10, {1})});
    // An empty value still gives one line, not none.
    QTest::newRow("empty") << ""
                           << "" << QStringList({QString()});
    // 79 x's and two emoji are 81 characters but 83 UTF-16 units. The first line takes 80
    // characters, which is 81 units, so left(81) keeps the surrogate pair whole.
    const QString emoji = QString(79, u'x') + QStringLiteral("\U0001F600\U0001F600");
    QTest::newRow("characters, not UTF-16 units")
        << "" << emoji << QStringList({emoji.left(81), QStringLiteral("\U0001F600")});
}

void tst_Listing::wrapping()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QStringList, lines);
    QCOMPARE(Wrapped(label, value), lines);
}

void tst_Listing::wrapPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    QTest::newRow("blank at 80") << WithBlanksAt(100, {10, 80}) << 80;
    QTest::newRow("last blank wins") << WithBlanksAt(100, {10, 50}) << 50;
    QTest::newRow("blank at 2") << WithBlanksAt(100, {2}) << 2;
    // A blank in position 1 is passed over, so the result is the full width, as with no blank at
    // all.
    QTest::newRow("blank at 1 only") << WithBlanksAt(100, {1}) << 80;
    QTest::newRow("no blank") << QString(100, u'x') << 80;
}

void tst_Listing::wrapPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QCOMPARE(WrapPosition(text), position);
}

void tst_Listing::shortCutToText_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0 << "";
    // A row's value must have exactly the type of its column, so the combined codes are cast to
    // int; the test casts them back to TShortCut.
    QTest::newRow("Ctrl+B") << int(scCtrl | 'B') << "Ctrl+B";
    QTest::newRow("Alt+A") << int(scAlt | 'A') << "Alt+A";
    // The modifiers print as Shift, Ctrl, Alt whatever order they are combined in. Function keys
    // count up from 0x70 for F1, so 0x74 is F5.
    QTest::newRow("modifier order") << int(scAlt | scCtrl | scShift | 0x74) << "Shift+Ctrl+Alt+F5";
    QTest::newRow("Ctrl+Alt+F5") << int(scAlt | scCtrl | 0x74) << "Ctrl+Alt+F5";
    QTest::newRow("digit") << int('7') << "7";
    QTest::newRow("F1") << 0x70 << "F1";
    QTest::newRow("F12") << 0x7B << "F12";
    QTest::newRow("F24") << 0x87 << "F24";
    QTest::newRow("keypad 0") << 0x60 << "0";
    QTest::newRow("keypad 9") << int(scShift | 0x69) << "Shift+9";
    QTest::newRow("BkSp") << 0x08 << "BkSp";
    QTest::newRow("Tab") << 0x09 << "Tab";
    QTest::newRow("Enter") << 0x0D << "Enter";
    QTest::newRow("Esc") << 0x1B << "Esc";
    QTest::newRow("Space") << 0x20 << "Space";
    QTest::newRow("PgUp") << 0x21 << "PgUp";
    QTest::newRow("PgDn") << 0x22 << "PgDn";
    QTest::newRow("End") << 0x23 << "End";
    QTest::newRow("Home") << 0x24 << "Home";
    QTest::newRow("Left") << 0x25 << "Left";
    QTest::newRow("Up") << 0x26 << "Up";
    QTest::newRow("Right") << 0x27 << "Right";
    QTest::newRow("Down") << 0x28 << "Down";
    QTest::newRow("Ins") << int(scCtrl | 0x2D) << "Ctrl+Ins";
    QTest::newRow("Del") << 0x2E << "Del";
    QTest::newRow("semicolon") << 0xBA << ";";
    QTest::newRow("equals") << 0xBB << "=";
    QTest::newRow("comma") << 0xBC << ",";
    QTest::newRow("minus") << 0xBD << "-";
    QTest::newRow("period") << 0xBE << ".";
    QTest::newRow("slash") << 0xBF << "/";
    QTest::newRow("back quote") << int(scCtrl | 0xC0) << "Ctrl+`";
    QTest::newRow("left bracket") << 0xDB << "[";
    QTest::newRow("backslash") << 0xDC << "\\";
    QTest::newRow("right bracket") << 0xDD << "]";
    QTest::newRow("quote") << 0xDE << "'";
    // A key without a name empties the whole text; "Ctrl+" alone must not appear.
    QTest::newRow("Caps Lock has no name") << int(scCtrl | 0x14) << "";
    QTest::newRow("Windows key has no name") << int(scAlt | 0x5B) << "";
    QTest::newRow("keypad multiply has no name") << 0x6A << "";
    QTest::newRow("modifiers alone") << int(scCtrl | scAlt) << "";
    QTest::newRow("undefined code") << 0xFF << "";
    // Only the low byte names the key: 0x1000 is neither part of it nor a modifier, so it is
    // ignored and K remains.
    QTest::newRow("key part above the low byte") << int(scCtrl | 0x1000 | 'K') << "Ctrl+K";
}

void tst_Listing::shortCutToText()
{
    QFETCH(int, shortCut);
    QFETCH(QString, text);
    QCOMPARE(ShortCutToText(static_cast<TShortCut>(shortCut)), text);
}

void tst_Listing::listingFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252 when every character fits")
        << QStringList{QStringLiteral("NAME:   Café"), QString(), QStringLiteral("x")}
        << QByteArray("NAME:   Caf\xE9\r\n\r\nx\r\n");
    // The check mark has no place in Windows-1252, so the file is written as UTF-8, without a byte
    // order mark.
    QTest::newRow("UTF-8 otherwise")
        << QStringList{QStringLiteral("HINT:   ✓")} << QByteArray("HINT:   \xE2\x9C\x93\r\n");
    // An empty listing still replaces the older file, leaving it with no bytes.
    QTest::newRow("empty listing") << QStringList() << QByteArray();
}

void tst_Listing::listingFile()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("listing.txt"));
    WriteFile(fileName, "an older listing\r\n");
    ListingFile output(fileName);
    output.Open();
    for (const QString &line : lines)
        output.WriteLine(line);
    // Until the listing is complete the older file stays whole.
    QCOMPARE(ReadFile(fileName), QByteArray("an older listing\r\n"));
    // Close is the step that puts the finished listing in place of the older file.
    output.Close();
    QCOMPARE(ReadFile(fileName), bytes);
}

void tst_Listing::listingFileThatCannotBeWritten()
{
    QTemporaryDir folder;
    // The folder "missing" is never created, so Open has to fail by throwing.
    const QString fileName = folder.filePath(QStringLiteral("missing/listing.txt"));
    ListingFile output(fileName);
    try {
        output.Open();
        QFAIL("a file in a missing folder was opened");
    } catch (const FileAccessError &error) {
        QVERIFY2(error.Message.contains(QDir::toNativeSeparators(fileName)),
                 qPrintable(error.Message));
    }
    // Close after a failed Open must do no harm and must not leave a file behind.
    output.Close();
    QVERIFY(!QFileInfo::exists(fileName));
}

QTEST_GUILESS_MAIN(tst_Listing)
#include "tst_listing.moc"
