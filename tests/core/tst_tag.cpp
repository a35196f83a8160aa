// SPDX-License-Identifier: GPL-3.0-or-later
// The tag record: emptiness, clearing, copying, the find test and the composed texts.
#include "core/TTags.h"
#include "core/TagInsertion.h"
#include "core/TextUtil.h"

#include <QTest>

namespace {

// The planner takes the line break to insert as an argument; the tests whose expected texts are
// written with CR LF pass this one, others pass a lone LF.
const QString CrLf = QStringLiteral("\r\n");

// Key is only a placeholder here, as PutInSlotK7 overwrites it for the tests that go through a
// library. Closed defaults to true, so an end tag is expected unless a row passes false, as the BR
// and HR rows do.
TTag HtmlTag(const QString &Element, const QString &Params = QString(), bool Closed = true)
{
    TTag tag(u'0');
    tag.Mode = tmTag;
    tag.HtmlTag = Element;
    tag.Params = Params;
    tag.Closed = Closed;
    return tag;
}

// The mode has to be set along with the texts: a record in HTML mode with only these two fields
// filled counts as empty and composes to brackets instead of the blocks.
TTag TextTag(const QString &Before, const QString &After)
{
    TTag tag(u'0');
    tag.Mode = tmText;
    tag.TextBefore = Before;
    tag.TextAfter = After;
    return tag;
}

// The tag in slot K 7 of the library, where the composition tests look for it.
void PutInSlotK7(TTags &Library, TTag Tag)
{
    // The whole record is assigned to the slot, key included, so without this line slot 7 would
    // end up holding the '0' the helpers put in. Tag is passed by value, so the caller's record
    // keeps its own key.
    Tag.Key = u'7';
    *Library.TagByKey(u'K', u'7') = Tag;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending. The class has no fields, so each test builds its own records and
// libraries and none depends on another having run.
class tst_Tag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isEmpty_data();
    void isEmpty();
    void clearKeepsKeyAndHotKey();
    void assignToKeepsKeyAndHotKey();
    void openingAndClosing_data();
    void openingAndClosing();
    void tagCaseIsReadAtEachCall();
    void applyTagCase_data();
    void applyTagCase();
    void trimLineBreaks_data();
    void trimLineBreaks();
    void matches_data();
    void matches();
    void compose_data();
    void compose();
    void unwrap_data();
    void unwrap();
    void wrapThenUnwrapGivesBackTheSelection_data();
    void wrapThenUnwrapGivesBackTheSelection();
    void cursorGoesBackOverTheClosingText_data();
    void cursorGoesBackOverTheClosingText();
};

// Each row fills at most one field and says whether the record still counts as empty. Mode 0 looks
// at the element and the parameters, mode 1 at the two text blocks; name and hint count in both,
// and in a mode that is neither.
void tst_Tag::isEmpty_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("empty");

    QTest::newRow("new record") << 0 << QString() << QString() << true;
    QTest::newRow("name") << 0 << "Name"
                          << "x" << false;
    QTest::newRow("hint") << 1 << "Hint"
                          << "x" << false;
    QTest::newRow("tag: element") << 0 << "HtmlTag"
                                  << "B" << false;
    QTest::newRow("tag: params") << 0 << "Params"
                                 << "x=1" << false;
    // A field belonging to the other mode is ignored, so a tag in mode 0 with leftover block text
    // is still empty. The element row for mode 1 checks the reverse.
    QTest::newRow("tag: text before does not count") << 0 << "TextBefore"
                                                     << "x" << true;
    QTest::newRow("text: text before") << 1 << "TextBefore"
                                       << "x" << false;
    QTest::newRow("text: text after") << 1 << "TextAfter"
                                      << "x" << false;
    QTest::newRow("text: element does not count") << 1 << "HtmlTag"
                                                  << "B" << true;
    QTest::newRow("other mode: only name and hint count") << 7 << "TextBefore"
                                                          << "x" << true;
    QTest::newRow("other mode: name") << 7 << "Name"
                                      << "x" << false;
    // A hot key alone does not make a slot used. The value column stays empty because the test
    // sets the key itself.
    QTest::newRow("hot key alone") << 0 << "HotKey" << QString() << true;
}

void tst_Tag::isEmpty()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, empty);

    TTag tag(u'5');
    tag.Mode = static_cast<TTagMode>(mode);
    // Maps the name in a row to the member it fills, so one loop serves the text fields. The
    // pointers lead into the local tag and are good only while it lives. The "new record" row has
    // an empty field name, matches nothing and leaves the tag as constructed.
    const std::pair<QString, QString *> fields[] = {
        {QStringLiteral("Name"), &tag.Name},
        {QStringLiteral("Hint"), &tag.Hint},
        {QStringLiteral("HtmlTag"), &tag.HtmlTag},
        {QStringLiteral("Params"), &tag.Params},
        {QStringLiteral("TextBefore"), &tag.TextBefore},
        {QStringLiteral("TextAfter"), &tag.TextAfter},
    };
    for (const auto &[name, text] : fields) {
        if (name == field)
            *text = value;
    }
    // The hot key is a number and cannot stand in the table of QString pointers, so it is matched
    // separately.
    if (field == QLatin1String("HotKey"))
        tag.HotKey = scCtrl | 'B';
    QCOMPARE(tag.IsEmpty(), empty);
}

// Starts from a text mode tag with the HTML fields filled as well, so that Clear has something to
// reset in both modes, the mode itself included.
void tst_Tag::clearKeepsKeyAndHotKey()
{
    TTag tag = TextTag(QStringLiteral("a"), QStringLiteral("b"));
    tag.Key = u'Q';
    tag.Name = QStringLiteral("n");
    tag.Hint = QStringLiteral("h");
    tag.HtmlTag = QStringLiteral("B");
    tag.Params = QStringLiteral("p");
    tag.HotKey = scAlt | 'A';
    tag.Clear();

    // What may be left after Clear: the key and the hot key from before, and Closed set to true.
    // The other fields must equal those of a newly constructed record.
    TTag expected(u'Q');
    expected.HotKey = scAlt | 'A';
    expected.Closed = true;
    QCOMPARE(tag, expected);
    QVERIFY(tag.IsEmpty());
    QVERIFY(tag.HasHotKey(scAlt | 'A'));
    // Applied anyway, a cleared tag gives an empty pair of brackets with its end tag.
    QCOMPARE(tag.OpeningText(tcLower), QStringLiteral("<>"));
    // Closed being true is what yields an end tag here: "</" plus the empty element plus ">".
    QCOMPARE(tag.ClosingText(tcLower), QStringLiteral("</>"));
}

// The two records differ in mode, key and hot key beforehand, so the copy has to carry the mode
// over too while leaving the destination's slot identity alone.
void tst_Tag::assignToKeepsKeyAndHotKey()
{
    TTag source = TextTag(QStringLiteral("before"), QStringLiteral("after"));
    source.Key = u'1';
    source.Name = QStringLiteral("Source");
    source.Hint = QStringLiteral("hint");
    source.HtmlTag = QStringLiteral("I");
    source.Params = QStringLiteral("x");
    source.Closed = true;
    source.HotKey = scCtrl | 'S';
    TTag dest = HtmlTag(QStringLiteral("B"));
    dest.Key = u'Z';
    dest.HotKey = scCtrl | 'D';

    source.AssignTo(dest);

    // The expectation is a full copy of the source with just the two kept fields put back, so a
    // field that AssignTo forgot would show up in the comparison.
    TTag expected = source;
    expected.Key = u'Z';
    expected.HotKey = scCtrl | 'D';
    QCOMPARE(dest, expected);
    // The source must come through the copy unchanged; a swap of hot keys would pass the check
    // above but fail here.
    QCOMPARE(source.HotKey, TShortCut(scCtrl | 'S'));
}

// In HTML mode the opening text is "<", the element, a blank and the parameters if there are some,
// then ">". The tag case is applied to what lies outside double quotes. Text mode returns the
// blocks without their trailing line breaks.
void tst_Tag::openingAndClosing_data()
{
    QTest::addColumn<TTag>("tag");
    QTest::addColumn<int>("tagCase");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");

    QTest::newRow("bold") << HtmlTag(QStringLiteral("B")) << int(tcLower) << "<b>"
                          << "</b>";
    QTest::newRow("link keeps quoted case")
        << HtmlTag(QStringLiteral("A"), QStringLiteral("HREF=\"Index.HTM\"")) << int(tcLower)
        << "<a href=\"Index.HTM\">"
        << "</a>";
    QTest::newRow("upper outside quotes only")
        << HtmlTag(QStringLiteral("a"), QStringLiteral("href=\"x.htm\"")) << int(tcUpper)
        << "<A HREF=\"x.htm\">"
        << "</A>";
    QTest::newRow("as entered") << HtmlTag(QStringLiteral("Em"), QStringLiteral("Class=X"))
                                << int(tcAsEntered) << "<Em Class=X>"
                                << "</Em>";
    // A case number other than the three named ones converts nothing, so "Em" keeps its mixed
    // letters.
    QTest::newRow("unknown case leaves text") << HtmlTag(QStringLiteral("Em")) << 7 << "<Em>"
                                              << "</Em>";
    // A single blank is not an empty parameter text. The separating blank is therefore added in
    // front of it, which gives two blanks: "<p" + " " + " " + ">".
    QTest::newRow("params of one blank")
        << HtmlTag(QStringLiteral("P"), QStringLiteral(" ")) << int(tcLower) << "<p  >"
        << "</p>";
    QTest::newRow("no end tag") << HtmlTag(QStringLiteral("BR"), QString(), false) << int(tcLower)
                                << "<br>"
                                << "";
    // The quote never closes, so the rest of the parameters counts as quoted and "Ab CD" keeps its
    // capitals, while IMG and ALT before it are lowered.
    QTest::newRow("unpaired quote") << HtmlTag(QStringLiteral("IMG"), QStringLiteral("ALT=\"Ab CD"))
                                    << int(tcLower) << "<img alt=\"Ab CD>"
                                    << "</img>";
    // The separator depends on the parameters alone, not on the element, hence "< x>" with a blank
    // right after the bracket.
    QTest::newRow("empty element with params")
        << HtmlTag(QString(), QStringLiteral("X")) << int(tcLower) << "< x>"
        << "</>";
    // CR and LF are dropped from the end in whatever order they come, so "END\n\r" becomes "END",
    // while the break in front of "abc" stays. The upper case setting leaves "abc" alone.
    QTest::newRow("text drops trailing breaks only")
        << TextTag(QStringLiteral("\r\nabc\r\n\r\n"), QStringLiteral("END\n\r")) << int(tcUpper)
        << "\r\nabc"
        << "END";
    QTest::newRow("text is never case-converted")
        << TextTag(QStringLiteral("<Div>"), QStringLiteral("</Div>")) << int(tcLower) << "<Div>"
        << "</Div>";
    // A mode number that is neither HTML nor text falls back to the text blocks, including the
    // removal of the trailing break from "before\r\n".
    TTag odd = TextTag(QStringLiteral("before\r\n"), QStringLiteral("after"));
    odd.Mode = static_cast<TTagMode>(9);
    QTest::newRow("other mode reads as text") << odd << int(tcLower) << "before"
                                              << "after";
}

void tst_Tag::openingAndClosing()
{
    QFETCH(TTag, tag);
    QFETCH(int, tagCase);
    QFETCH(QString, opening);
    QFETCH(QString, closing);

    QCOMPARE(tag.OpeningText(tagCase), opening);
    QCOMPARE(tag.ClosingText(tagCase), closing);
}

// The library is given a function rather than a value for the tag case, so a changed setting takes
// effect with the next text asked for, without rebuilding the library.
void tst_Tag::tagCaseIsReadAtEachCall()
{
    // Captured by reference below, so it must outlive the library; being declared first, it is
    // destroyed last.
    int tagCase = tcLower;
    TTags library([&tagCase] { return tagCase; });
    TTag *tag = library.TagByKey(u'0', u'0');
    tag->HtmlTag = QStringLiteral("Span");

    QCOMPARE(library.GetOpeningText(u'0', u'0'), QStringLiteral("<span>"));
    tagCase = tcUpper;
    QCOMPARE(library.GetOpeningText(u'0', u'0'), QStringLiteral("<SPAN>"));
    QCOMPARE(library.GetClosingText(u'0', u'0'), QStringLiteral("</SPAN>"));
    // Conversion happens on the way out only. The stored element keeps the letters as entered, so
    // switching back to that setting loses nothing.
    QCOMPARE(tag->HtmlTag, QStringLiteral("Span"));
}

void tst_Tag::applyTagCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tagCase");
    QTest::addColumn<QString>("expected");

    QTest::newRow("accented letters") << "ÉLAN Ü" << int(tcLower) << "élan ü";
    QTest::newRow("accented upper") << "élan ÿ" << int(tcUpper) << "ÉLAN Ÿ";
    // This capital letter takes two QChars, a surrogate pair. Converting one QChar at a time would
    // leave it unchanged, so the conversion has to work on whole code points.
    QTest::newRow("outside the basic plane") << "\U00010400" << int(tcLower) << "\U00010428";
    // Each quote switches between converting and keeping: A is outside and lowered, B is inside
    // and kept, C is outside again and lowered, D follows a third, unpaired quote and is kept.
    QTest::newRow("quotes flip per quote") << "A\"B\"C\"D" << int(tcLower) << "a\"B\"c\"D";
    QTest::newRow("empty") << "" << int(tcUpper) << "";
}

void tst_Tag::applyTagCase()
{
    QFETCH(QString, text);
    QFETCH(int, tagCase);
    QFETCH(QString, expected);
    QCOMPARE(ApplyTagCase(text, tagCase), expected);
}

// Unlike the composed texts, which lose breaks at the end only, this trims CR and LF at both ends.
// Blanks are not trimmed and also stop the trimming: " a \r\n" keeps both of its blanks.
void tst_Tag::trimLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only breaks") << "\r\n\n\r\r"
                                 << "";
    QTest::newRow("both ends") << "\r\nabc\r\n"
                               << "abc";
    QTest::newRow("inner breaks stay") << "\na\r\nb\n"
                                       << "a\r\nb";
    QTest::newRow("blanks stay") << " a \r\n"
                                 << " a ";
}

void tst_Tag::trimLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The text is changed in place, so the variable fetched from the row is itself the result.
    TrimLineBreaks(text);
    QCOMPARE(text, expected);
}

// The fields column is a set of flags naming the fields to search. A match means that the searched
// text occurs somewhere in a chosen field, without regard to letter case.
void tst_Tag::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("expected");

    QTest::newRow("name, any case") << "BOLD" << int(ffName) << true;
    // "bold" occurs in the name, which is not chosen here. The element "B" does not match either,
    // because the field must contain the searched text and not the other way round.
    QTest::newRow("field not chosen") << "bold" << int(ffHint | ffTag) << false;
    QTest::newRow("hint") << "strong" << int(ffHint) << true;
    QTest::newRow("element") << "b" << int(ffTag) << true;
    QTest::newRow("params") << "CLASS=" << int(ffParams) << true;
    // Searching ignores the mode, unlike the test for emptiness: a block text left in an HTML tag
    // is still found.
    QTest::newRow("text blocks of an HTML tag are searched too")
        << "before" << int(ffTextBefore) << true;
    QTest::newRow("text after") << "AFTER" << int(ffTextAfter) << true;
    QTest::newRow("accented, any case") << "ÜBER" << int(ffName) << true;
    // Fields are chosen here, so the empty search text alone must make the answer false; otherwise
    // it would be found in every record.
    QTest::newRow("empty text") << "" << 63 << false;
    QTest::newRow("no fields") << "bold" << 0 << false;
}

void tst_Tag::matches()
{
    QFETCH(QString, text);
    QFETCH(int, fields);
    QFETCH(bool, expected);

    TTag tag = HtmlTag(QStringLiteral("B"), QStringLiteral("class=x"));
    tag.Name = QStringLiteral("Bold über");
    tag.Hint = QStringLiteral("Strong emphasis");
    tag.TextBefore = QStringLiteral("left before");
    tag.TextAfter = QStringLiteral("left after");
    QCOMPARE(tag.Matches(text, TFindFields(fields)), expected);
}

// Without shift the selection's outer line breaks are moved outside the tag. With shift the
// opening text, the inner text and the closing text each get a line of their own, and the outer
// breaks still come last or first.
void tst_Tag::compose_data()
{
    QTest::addColumn<TTag>("tag");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");

    const TTag bold = HtmlTag(QStringLiteral("B"));
    QTest::newRow("plain") << bold << "x" << false << "<b>x</b>";
    QTest::newRow("shift") << bold << "x" << true << "<b>\r\nx\r\n</b>\r\n";
    QTest::newRow("outer breaks stay outside") << bold << "\r\nabc\r\n"
                                               << false << "\r\n<b>abc</b>\r\n";
    // The break of "Word\r\n" is taken off before wrapping and put back behind the finished
    // insertion. The first CR LF after the end tag comes from shift, the second is the selection's
    // own.
    QTest::newRow("a whole line, shift") << bold << "Word\r\n"
                                         << true << "<b>\r\nWord\r\n</b>\r\n\r\n";
    QTest::newRow("line breaks inside stay inside") << bold << "\na\n\nb\n"
                                                    << false << "\n<b>a\n\nb</b>\n";
    // A selection made of nothing but a break has no inner text, and the break goes behind the
    // empty pair, not in front of it.
    QTest::newRow("an empty line") << bold << "\r\n" << false << "<b></b>\r\n";
    QTest::newRow("nothing copied") << bold << "" << false << "<b></b>";
    // An empty opening text gets no line of its own, so the result starts with "x".
    QTest::newRow("shift, empty opening text")
        << TextTag(QString(), QStringLiteral("END")) << "x" << true << "x\r\nEND\r\n";
    // An empty closing text is treated differently from an empty opening text: its line break is
    // still written, which leaves two breaks after "x".
    QTest::newRow("shift, no end tag")
        << HtmlTag(QStringLiteral("HR"), QString(), false) << "x" << true << "<hr>\r\nx\r\n\r\n";
}

void tst_Tag::compose()
{
    QFETCH(TTag, tag);
    QFETCH(QString, selection);
    QFETCH(bool, shift);
    QFETCH(QString, expected);

    // Built without a tag case function, the library composes in lower case, so the element "B"
    // appears as "<b>" in the expected texts.
    TTags library;
    PutInSlotK7(library, tag);
    QCOMPARE(ComposeTagInsertion(library, u'K', u'7', selection, shift), expected);
}

// A tag comes off when the selection, its outer line breaks aside, starts and ends with exactly
// the texts that the same tag and the same shift state would insert. Otherwise the selection is
// wrapped once more.
void tst_Tag::unwrap_data()
{
    QTest::addColumn<TTag>("tag");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("shift");
    // What the insertion pastes: the inner text when the tag comes off, else the wrapped text.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("unwraps");

    const TTag bold = HtmlTag(QStringLiteral("B"));
    const TTag link = HtmlTag(QStringLiteral("A"), QStringLiteral("href=\"x\""));
    QTest::newRow("wrapped: comes off") << bold << "<b>x</b>" << false << "x" << true;
    QTest::newRow("with parameters") << link << "<a href=\"x\">y</a>" << false << "y" << true;
    QTest::newRow("outer line breaks selected too: they stay") << bold << "\r\n<b>x</b>\r\n"
                                                               << false << "\r\nx\r\n"
                                                               << true;
    // Of the two breaks at the end, the first belongs to the form that shift writes and goes with
    // the tag; the second was the line's own and stays, giving "x\r\n".
    QTest::newRow("shift, a whole line as shift made it") << bold << "<b>\r\nx\r\n</b>\r\n\r\n"
                                                          << true << "x\r\n"
                                                          << true;
    QTest::newRow("empty inside") << bold << "<b></b>" << false << "" << true;
    QTest::newRow("shift, as shift made it") << bold << "<b>\r\nx\r\n</b>\r\n"
                                             << true << "x" << true;
    // The break after the end tag is optional when recognising the shift form, so selecting the
    // block without its line end works too.
    QTest::newRow("shift, without its last line break")
        << bold << "<b>\r\nx\r\n</b>" << true << "x" << true;
    QTest::newRow("text blocks") << TextTag(QStringLiteral("**"), QStringLiteral("**")) << "**x**"
                                 << false << "x" << true;
    QTest::newRow("nested: only the outer tag comes off")
        << bold << "<b><b>x</b></b>" << false << "<b>x</b>" << true;
    // Without shift, outer breaks are put outside the tag, so a break directly inside the pair is
    // not that form, and the text is wrapped again. The break at the very end stays outside the
    // new pair.
    QTest::newRow("shift made it, no shift now") << bold << "<b>\r\nx\r\n</b>\r\n"
                                                 << false << "<b><b>\r\nx\r\n</b></b>\r\n"
                                                 << false;
    QTest::newRow("no shift made it, shift now")
        << bold << "<b>x</b>" << true << "<b>\r\n<b>x</b>\r\n</b>\r\n"
        << false;
    QTest::newRow("another tag") << bold << "<i>x</i>" << false << "<b><i>x</i></b>" << false;
    QTest::newRow("opening text only") << bold << "<b>x" << false << "<b><b>x</b>" << false;
    // One occurrence of the opening text is not a wrapped selection: the closing text must be
    // there as well, so this wraps.
    QTest::newRow("the tag's own text") << bold << "<b>" << false << "<b><b></b>" << false;
    // The comparison respects letter case. The library writes "<b>", and "<B>" does not equal it.
    QTest::newRow("other letter case") << bold << "<B>x</B>" << false << "<b><B>x</B></b>" << false;
    // With both texts empty, a plain start and end comparison would fit whatever is selected. The
    // resulting text is "x" either way, so only the flag shows that this counts as wrapping.
    QTest::newRow("a tag without texts wraps")
        << TextTag(QString(), QString()) << "x" << false << "x" << false;
    // With no closing text to look for, finding the opening text at the start is enough.
    QTest::newRow("no end tag") << HtmlTag(QStringLiteral("BR"), QString(), false) << "<br>x"
                                << false << "x" << true;
}

void tst_Tag::unwrap()
{
    QFETCH(TTag, tag);
    QFETCH(QString, selection);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    QFETCH(bool, unwraps);

    TTags library;
    PutInSlotK7(library, tag);
    const TagInsertion insertion =
        PlanTagInsertion(library, u'K', u'7', selection, shift, CrLf, true, true);
    QCOMPARE(insertion.Text, expected);
    QCOMPARE(insertion.Unwraps, unwraps);
    // Moving the cursor back is switched on in this call, yet no steps are expected, since the
    // rows all have something selected.
    QCOMPARE(insertion.StepsBack, 0);
    // Switched off, the tag always wraps.
    const TagInsertion wrapped =
        PlanTagInsertion(library, u'K', u'7', selection, shift, CrLf, false, true);
    QCOMPARE(wrapped.Text, ComposeTagInsertion(library, u'K', u'7', selection, shift, CrLf));
    QVERIFY(!wrapped.Unwraps);
}

// Wrapping and then applying the same tag to the result must return the exact selection, outer
// breaks included. The line break column gives the convention in use, so the round trip is checked
// with LF as well as CR LF.
void tst_Tag::wrapThenUnwrapGivesBackTheSelection_data()
{
    QTest::addColumn<TTag>("tag");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("lineBreak");

    const TTag bold = HtmlTag(QStringLiteral("STRONG"));
    // The opening block loses its trailing break when composed while the closing block keeps its
    // leading one, so the two sides differ and the unwrapping has to allow for both.
    const TTag block = TextTag(QStringLiteral("<pre>\r\n"), QStringLiteral("\r\n</pre>"));
    const QString lf = QStringLiteral("\n");
    QTest::newRow("a word") << bold << "Word" << lf;
    QTest::newRow("a whole line") << bold << "Word\n" << lf;
    QTest::newRow("a line with the break before") << bold << "\nWord" << lf;
    QTest::newRow("lines, breaks around") << bold << "\n\nfirst\nlast\n\n" << lf;
    QTest::newRow("CR LF around") << bold << "\r\nWord\r\n" << CrLf;
    QTest::newRow("a text block tag, a whole line") << block << "code\n" << lf;
    QTest::newRow("a text block tag, breaks around") << block << "\ncode\n" << lf;
    QTest::newRow("nothing") << bold << "" << lf;
    QTest::newRow("an empty line") << bold << "\n" << lf;
}

void tst_Tag::wrapThenUnwrapGivesBackTheSelection()
{
    QFETCH(TTag, tag);
    QFETCH(QString, selection);
    QFETCH(QString, lineBreak);

    TTags library;
    PutInSlotK7(library, tag);
    // Both calls use the same shift state, because the form written with shift does not come off
    // without it, nor the other way round.
    for (const bool shift : {false, true}) {
        const QString wrapped =
            PlanTagInsertion(library, u'K', u'7', selection, shift, lineBreak, true, false).Text;
        const TagInsertion undone =
            PlanTagInsertion(library, u'K', u'7', wrapped, shift, lineBreak, true, false);
        // The row name does not tell which pass of the loop failed, so the message adds the shift
        // state.
        QVERIFY2(undone.Unwraps, qPrintable(QStringLiteral("shift %1").arg(shift)));
        QCOMPARE(undone.Text, selection);
    }
}

// Steps are cursor movements, not QChars. With nothing selected the cursor goes back over what
// follows the gap; for "</b>" that is 4.
void tst_Tag::cursorGoesBackOverTheClosingText_data()
{
    QTest::addColumn<TTag>("tag");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<int>("steps");

    const TTag bold = HtmlTag(QStringLiteral("B"));
    const QString lf = QStringLiteral("\n");
    QTest::newRow("nothing selected") << bold << "" << false << lf << 4;
    QTest::newRow("something selected: cursor stays after") << bold << "x" << false << lf << 0;
    // Shift adds a break before and one after the end tag, so 1 + 4 + 1 = 6. The cursor lands on
    // the line between the tags.
    QTest::newRow("shift: line breaks are one step each") << bold << "" << true << lf << 6;
    QTest::newRow("CR LF is one step") << bold << "" << true << CrLf << 6;
    // The break in front of "</pre>" is one step and the six characters of the end tag are six,
    // which makes 7.
    QTest::newRow("a closing block of lines")
        << TextTag(QStringLiteral("<pre>\r\n"), QStringLiteral("\r\n</pre>")) << "" << false << lf
        << 7;
    // The closing text holds five QChars but three visible characters: e with its combining
    // accent, the quotation mark, and the emoji, which is a surrogate pair. Counting QChars would
    // move the cursor two steps too far.
    QTest::newRow("accents and emoji are one step each")
        << TextTag(QStringLiteral("«"), QStringLiteral("e\u0301»👍")) << "" << false << lf << 3;
    QTest::newRow("no closing text")
        << HtmlTag(QStringLiteral("BR"), QString(), false) << "" << false << lf << 0;
}

void tst_Tag::cursorGoesBackOverTheClosingText()
{
    QFETCH(TTag, tag);
    QFETCH(QString, selection);
    QFETCH(bool, shift);
    QFETCH(QString, lineBreak);
    QFETCH(int, steps);

    TTags library;
    PutInSlotK7(library, tag);
    const TagInsertion insertion =
        PlanTagInsertion(library, u'K', u'7', selection, shift, lineBreak, true, true);
    // Unwrapping is switched on as well, but none of these selections is already wrapped, so the
    // text must equal the plain composition.
    QCOMPARE(insertion.Text, ComposeTagInsertion(library, u'K', u'7', selection, shift, lineBreak));
    QCOMPARE(insertion.StepsBack, steps);
    // Switched off, the cursor stays after the insertion.
    QCOMPARE(
        PlanTagInsertion(library, u'K', u'7', selection, shift, lineBreak, true, false).StepsBack,
        0);
}

// Supplies main() with a QCoreApplication, so no display is needed. The include after it brings in
// the generated meta-object code, which a Q_OBJECT class declared in a .cpp file requires.
QTEST_GUILESS_MAIN(tst_Tag)
#include "tst_tag.moc"
