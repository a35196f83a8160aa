// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped Markdown and AsciiDoc libraries as their markup's own tools render them: every tag
// composed around a selection, in the form its hint names (with Shift where the hint says so,
// and what the hint tells the user to type typed in), and rendered by cmark-gfm (GitHub's
// CommonMark) or asciidoctor. Its markup must be read as markup, so none of it shows in the text
// the reader sees; the selection is all there, as typed where the tag shows code; and a tag whose
// name says what it makes makes it. What each tag became is printed, a line a tag. (The LaTeX
// and BBCode libraries are checked for paired braces, environments and tags in tst_libraries.)
#include "core/TTags.h"
#include "core/TagInsertion.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <optional>

namespace {

// QStringLiteral takes nothing but a string literal, so the macro has to expand to a quoted path.
// The test looks for libraries/Markdown.tag and libraries/AsciiDoc.tag below it.
const QDir DataFolder(QStringLiteral(QUILLTAG_DATA_DIR));

// The inline words most tags wrap, and the lines of code that code tags must keep as typed.
const QString Words = QStringLiteral("some words");
// The second line starts with four blanks on purpose: a renderer that strips or joins lines then
// fails the check. The code block pattern in Promises() spells this text out, so change both
// together.
const QString Code = QStringLiteral("if x:\n    y()");
// Serves both as typed text and as the selection of "Address as link". The patterns in Settings()
// repeat it in full, so a new address has to be put in there too.
const char *const Address = "https://example.org/page";

// What the user types after the first At that follows the previous insertion, as a hint asks.
struct Typed
{
    // Sought as plain text, case included, from the end of the previous insertion onwards; Text
    // goes in directly behind it.
    const char *At;
    const char *Text;
};

// A tag that needs more than a paragraph of its own to show what it makes.
struct Setting
{
    // Library and Tag are compared whole and with case against the row's library and the tag's
    // name. A setting that matches no tag is reported at the end of the test.
    const char *Library;
    const char *Tag;
    const char *Selection = "";   // instead of Words
    // The order has to be that of the places in the composed text, because the search in
    // WithTypedIn only moves forward.
    QList<Typed> TypedIn;         // what the hint asks the user to add
    // Replaces the paragraph together with the blank line that follows it, so a value must bring
    // the line ends it needs, as "| A |\n| --- |\n" does to let a table row follow directly.
    const char *Before = "";      // the document before the composed text, instead of a paragraph
    const char *After = "";       // and after it
    // A regular expression, searched for anywhere in the raw HTML, so brackets, dollars and
    // backslashes that are meant literally need escaping. It is checked even when NotRendered is
    // filled, which is how the Markdown "Note" still has to give a blockquote.
    const char *Made = "";        // what the HTML must hold
    // Turns the check of the selection off altogether: with a setting present, a hidden selection
    // may show or not. The "1" of a footnote mark, for instance, may well appear as the footnote's
    // number.
    bool Hidden = false;          // the selection is a name the reader does not see
    // A set of characters, not a text: a run of markup is excused when it consists of these
    // characters alone.
    const char *MarkupShown = ""; // markup characters that the renderer writes itself
    // Any text here turns off the checks for markup left showing and for what the name promises.
    // The tag is still composed and rendered, its selection still has to show, and Made still
    // applies.
    const char *NotRendered = ""; // why the tool cannot render this form
};

// The fields left out of a setting are null.
QString Text(const char *Utf8)
{
    return Utf8 ? QString::fromUtf8(Utf8) : QString();
}

// Empty braces in a row give a null pointer, while a field dropped from the end of the row keeps
// its default, mostly an empty string. Both mean "not set", so optional fields are tested through
// this function before use.
bool Has(const char *Utf8)
{
    return Utf8 && *Utf8;
}

// Shares no word with Words, so the surrounding paragraphs cannot make a lost selection look as if
// it were shown.
const QString Paragraph = QStringLiteral("A paragraph");

// Built at the first call and kept until the program ends, which is why SettingFor may hand out
// pointers into it. The rows are filled by position, in the order of the fields of Setting: a new
// field belongs at the end, or every longer row shifts.
const QList<Setting> &Settings()
{
    const char *md = "Markdown";
    const char *adoc = "AsciiDoc";
    // The wording of these two serves the reader of the table; the test only asks whether the
    // field is filled.
    const char *notGfm = "not GFM: the hint names the tools that read it";
    const char *githubOnly = "GitHub's pages render it, cmark-gfm has no such extension";
    static const QList<Setting> settings = {
        {md, "Highlight", {}, {}, {}, {}, {}, false, {}, notGfm},
        {md, "Definition", {}, {{": ", "a definition"}}, {}, {}, {}, false, {}, notGfm},
        {md, "Inline footnote", {}, {}, {}, {}, {}, false, {}, notGfm},
        {md, "Inline maths", {}, {}, {}, {}, {}, false, {}, githubOnly},
        {md, "Display maths", {}, {}, {}, {}, {}, false, {}, githubOnly},
        {md, "Note", {}, {}, {}, {}, "<blockquote", false, {}, githubOnly},
        {md, "Tip", {}, {}, {}, {}, "<blockquote", false, {}, githubOnly},
        {md, "Important", {}, {}, {}, {}, "<blockquote", false, {}, githubOnly},
        {md, "Warning", {}, {}, {}, {}, "<blockquote", false, {}, githubOnly},
        {md, "Caution", {}, {}, {}, {}, "<blockquote", false, {}, githubOnly},
        {md, "Table row", {}, {}, "| A |\n| --- |\n", {}, "<td>some words</td>"},
        {md, "Line break", {}, {}, {}, "\nthe next line", "some words<br />\nthe next line"},
        {md, "Link", {}, {{"](", Address}}, {}, {}, "<a href=\"https://example.org/page\">"},
        {md,
         "Link with title",
         {},
         {{"](", Address}, {"\"", "A title"}},
         {},
         {},
         "title=\"A title\">some words</a>"},
        {md, "Address as link", Address, {}, {}, {}, "<a href=\"https://example.org/page\">"},
        {md, "E-mail link", {}, {{"mailto:", "a@example.org"}}, {}, {}, "href=\"mailto:a@"},
        {md, "Link to a heading", {}, {{"#", "a-heading"}}, {}, {}, "href=\"#a-heading\""},
        {md, "Image", {}, {{"](", "a.png"}}, {}, {}, "<img src=\"a.png\" alt=\"some words\""},
        {md,
         "Linked image",
         {},
         {{"](", "a.png"}, {"](", Address}},
         {},
         {},
         "<a href=\"https://example.org/page\"><img src=\"a.png\""},
        {md,
         "Reference link",
         {},
         {},
         {},
         "\n\n[some words]: https://example.org/page",
         "<a href=\"https://example.org/page\">some words</a>"},
        {md,
         "Link reference",
         {},
         {{"]: ", Address}},
         "[some words][]\n\n",
         {},
         "<a href=\"https://example.org/page\">some words</a>"},
        {md,
         "Footnote mark",
         "1",
         {},
         {},
         "\n\n[^1]: The note",
         "<sup class=\"footnote-ref\">",
         true},
        {md,
         "Footnote text",
         "1",
         {{"]: ", "The note"}},
         "A paragraph[^1]\n\n",
         {},
         "<li id=\"fn-1\">\\s*<p>The note",
         true},
        {adoc, "Anchor", "an-id", {}, {}, {}, "id=\"an-id\"", true},
        {adoc,
         "Cross-reference",
         "an-id",
         {},
         "[[an-id]]A paragraph\n\n",
         {},
         "href=\"#an-id\"",
         true},
        {adoc, "Link", {}, {{"link:", Address}}, {}, {}, "<a href=\"https://example.org/page\">"},
        {adoc,
         "Link in new tab",
         {},
         {{"link:", Address}},
         {},
         {},
         "href=\"https://example.org/page\" target=\"_blank\""},
        {adoc, "E-mail link", {}, {{"mailto:", "a@example.org"}}, {}, {}, "href=\"mailto:a@"},
        {adoc,
         "Image",
         {},
         {{"image::", "a.png"}},
         {},
         {},
         "<img src=\"a.png\" alt=\"some words\""},
        {adoc,
         "Inline image",
         {},
         {{"image:", "a.png"}},
         {},
         {},
         "<img src=\"a.png\" alt=\"some words\""},
        // asciidoctor numbers the footnote in brackets.
        {adoc, "Footnote", {}, {}, {}, {}, "class=\"footnote\"", false, "[]"},
        {adoc, "Cell", {}, {}, "|===\n| A\n\n", "\n|===", "<td[^>]*><p[^>]*>some words</p></td>"},
        {adoc, "Attribute", "name", {}, ":name: A value\n\n", {}, "<p>A value</p>", true},
        {adoc,
         "Quoted paragraph",
         {},
         {{"-- ", "An Author"}},
         {},
         {},
         "<blockquote>\\s*some words\\s*</blockquote>"},
        {adoc, "Quote with source", {}, {{"[quote,", " An Author"}}, {}, {}, "An Author"},
        {adoc, "Description", {}, {{":: ", "its description"}}, {}, {}, "<dt[^>]*>some words</dt>"},
        {adoc, "Block title", {}, {}, {}, "\nA paragraph", "<div class=\"title\">some words</div>"},
        {adoc, "Keyboard keys", "Ctrl+T", {}, {}, {}, "<kbd>Ctrl</kbd>"},
        {adoc, "Button", {}, {}, {}, {}, "<b class=\"button\">some words</b>"},
        {adoc, "Formula", {}, {}, {}, {}, "\\\\\\$some words\\\\\\$"},
    };
    return settings;
}

// Returns the first match, so a second row for the same library and tag would have no effect. Null
// means that the tag needs nothing special and is tested with the defaults. The pointer belongs to
// the static list and must not be deleted.
const Setting *SettingFor(const QString &Library, const QString &Tag)
{
    for (const Setting &setting : Settings()) {
        if (Text(setting.Library) == Library && Text(setting.Tag) == Tag)
            return &setting;
    }
    return nullptr;
}

// What the tool made of Input, its HTML; nothing when it could not run.
std::optional<QString> Render(const QString &Tool, const QStringList &Arguments,
                              const QString &Input, QString &Error)
{
    // Looks the tool up in the PATH. A missing tool yields an error text, which the caller turns
    // into a failure, not a skipped test.
    const QString program = QStandardPaths::findExecutable(Tool);
    if (program.isEmpty()) {
        Error = Tool + QStringLiteral(" is not installed (scripts/install-deps.sh test)");
        return std::nullopt;
    }
    QProcess process;
    process.start(program, Arguments);
    if (!process.waitForStarted(10000)) {
        Error = Tool + QStringLiteral(" did not start: ") + process.errorString();
        return std::nullopt;
    }
    // The tools read the document from standard input up to its end. Without closing the channel
    // they would go on waiting for more, and the run would end in the timeout below.
    process.write(Input.toUtf8());
    process.closeWriteChannel();
    // Running out of time and a non-zero exit code are reported alike, with whatever the tool has
    // written to standard error. Messages of a run that exits with 0 are not looked at.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        Error =
            Tool + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text a reader sees in HTML, an image's alt text included: its elements and comments left
// out, its entities read.
QString VisibleText(QString Html)
{
    // Comments go first and across line ends. Taken as an element, <!-- a > b --> would end at its
    // first > and leave " b -->" behind as visible text.
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // Has to be applied before the elements are removed, or the alt text would vanish with its
    // element: <img src="a.png" alt="some words" /> becomes "some words" between two blanks.
    static const QRegularExpression image(QStringLiteral("<img [^>]*alt=\"([^\"]*)\"[^>]*>"));
    static const QRegularExpression element(QStringLiteral("<[^>]*>"));
    Html.remove(comment);
    Html.replace(image, QStringLiteral(" \\1 "));
    Html.remove(element);
    // Entities are read after the elements are gone, so that a decoded < is not mistaken for the
    // start of one. The optional x selects the base: &#39; is read as decimal and &#x27; as
    // hexadecimal, and both give an apostrophe.
    static const QRegularExpression numbered(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString seen;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : numbered.globalMatch(Html)) {
        seen += Html.mid(from, match.capturedStart() - from);
        seen += QChar(match.captured(2).toUInt(nullptr, match.captured(1).isEmpty() ? 10 : 16));
        from = match.capturedEnd();
    }
    // The rest after the last numbered entity, or the whole text when there was none.
    seen += Html.mid(from);
    // &amp; comes last so that nothing is decoded twice: &amp;lt; stands for the text &lt; and
    // would turn into < if the ampersand were read first.
    return seen.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The pieces of a tag's texts that are markup: each run of the characters that are not
// letters, digits or blanks.
QStringList MarkupRuns(const QString &Text)
{
    // Runs are kept whole, since a single character may rightly occur in the text. "[some](" gives
    // "[" and "](", while the letters of a word such as kbd are left out and not checked.
    static const QRegularExpression run(QStringLiteral("[^\\p{L}\\p{N}\\s]+"));
    QStringList runs;
    for (const QRegularExpressionMatch &match : run.globalMatch(Text))
        runs << match.captured();
    return runs;
}

// Composed with what the user types where the hint asks.
QString WithTypedIn(QString Composed, const QList<Typed> &TypedIn)
{
    // Moves past each insertion, so that typed text is not searched and equal marks are filled in
    // turn. With "](" asked for twice, [![some words]()]() first gets a.png in the inner pair and
    // then the address in the outer one.
    qsizetype from = 0;
    for (const Typed &typed : TypedIn) {
        const qsizetype at = Composed.indexOf(Text(typed.At), from);
        // An empty result tells the caller that the hint asks for something the composed text has
        // no place for.
        if (at < 0)
            return QString();
        from = at + Text(typed.At).size();
        Composed.insert(from, Text(typed.Text));
        from += Text(typed.Text).size();
    }
    return Composed;
}

// What a tag's name promises, as an element of the rendered HTML.
struct Promise
{
    // Name is searched for within the tag's name, with case, so a pattern without ^ also matches
    // in the middle: "[Ii]mage" covers "Linked image". Html is searched for in the raw output, not
    // in the visible text.
    QRegularExpression Name;
    QRegularExpression Html;
};

// A tag has to keep every promise its name matches, not just the first. The patterns contain the
// texts of Words and Code, which therefore cannot change alone. The empty pattern of the headings
// is a mark for the test to build one from the digit in the name.
const QList<Promise> &Promises()
{
    static const QList<Promise> promises = {
        {QRegularExpression(QStringLiteral("^Heading (\\d)")), QRegularExpression()},
        {QRegularExpression(QStringLiteral("^(Strong|Bold)\\b")),
         QRegularExpression(QStringLiteral("<strong>some words</strong>"))},
        {QRegularExpression(QStringLiteral("^(Emphasis|Italic)\\b")),
         QRegularExpression(QStringLiteral("<em>some words</em>"))},
        {QRegularExpression(QStringLiteral("^(Inline code|Monospace)$")),
         QRegularExpression(QStringLiteral("<code>some words</code>"))},
        {QRegularExpression(QStringLiteral("Strikethrough")),
         QRegularExpression(QStringLiteral("<del>some words</del>|line-through"))},
        {QRegularExpression(QStringLiteral("^(Code block|Listing|Source code|Literal)$")),
         QRegularExpression(QStringLiteral("<pre[^>]*>(<code[^>]*>)?if x:\\n    y\\(\\)\\n?<"))},
        {QRegularExpression(QStringLiteral("[Qq]uote(?!s)")),
         QRegularExpression(QStringLiteral("<blockquote"))},
        {QRegularExpression(QStringLiteral("^Table")),
         QRegularExpression(QStringLiteral("<table"))},
        {QRegularExpression(QStringLiteral("item|^Task")),
         QRegularExpression(QStringLiteral("<li"))},
        {QRegularExpression(QStringLiteral("[Ii]mage")),
         QRegularExpression(QStringLiteral("<img "))},
        {QRegularExpression(QStringLiteral("rule")), QRegularExpression(QStringLiteral("<hr"))},
    };
    return promises;
}

} // namespace

// One row of data stands for one library and its tool, and a single run of the test walks through
// all its tags. Qt Test calls the function ending in _data first and then the test once for each
// row.
class tst_LibraryRenderings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTagRendersAsItsNameSays_data();
    void everyTagRendersAsItsNameSays();
};

void tst_LibraryRenderings::everyTagRendersAsItsNameSays_data()
{
    // Names and types have to agree with the QFETCH lines of the test, which look the columns up
    // by name at run time.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    // Without --unsafe cmark-gfm leaves raw HTML out of its output, and tags that write HTML
    // elements would seem to make nothing. Each -e turns on the extension named after it; plain
    // CommonMark has no tables, strikethrough, task lists or footnotes.
    QTest::newRow("Markdown") << QStringLiteral("Markdown") << QStringLiteral("cmark-gfm")
                              << QStringList{QStringLiteral("--unsafe"),      QStringLiteral("-e"),
                                             QStringLiteral("table"),         QStringLiteral("-e"),
                                             QStringLiteral("strikethrough"), QStringLiteral("-e"),
                                             QStringLiteral("tasklist"),      QStringLiteral("-e"),
                                             QStringLiteral("autolink"),      QStringLiteral("-e"),
                                             QStringLiteral("footnotes")};
    // -s leaves out the page around the content. Its style sheet would otherwise stay in the
    // visible text, as VisibleText removes elements but not what stands between them. The two
    // dashes stand for standard output and standard input, which Render reads and writes.
    QTest::newRow("AsciiDoc") << QStringLiteral("AsciiDoc") << QStringLiteral("asciidoctor")
                              << QStringList{QStringLiteral("-s"), QStringLiteral("-o"),
                                             QStringLiteral("-"), QStringLiteral("-")};
}

void tst_LibraryRenderings::everyTagRendersAsItsNameSays()
{
    QFETCH(QString, library);
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    TTags tags;
    QVERIFY(
        tags.LoadFromFile(DataFolder.filePath(QStringLiteral("libraries/%1.tag").arg(library))));
    // Faults are gathered and not raised at once, so that one run lists every tag that needs work.
    QStringList faults;
    QStringList settingsUsed;
    for (const auto &group : tags.GroupList) {
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty())
                continue;
            // The name is filled in last, so a percent sign with a digit in it is not taken for a
            // place marker.
            const QString slot =
                QStringLiteral("%1 %2 %3").arg(group->Key).arg(tag->Key).arg(tag->Name);
            const auto fault = [&](const QString &What) {
                faults << slot + QStringLiteral(": ") + What;
            };
            // Found by name alone, so tags of the same name in different groups of a library share
            // one setting.
            const Setting *setting = SettingFor(library, tag->Name);
            if (setting)
                settingsUsed << Text(setting->Tag);
            // The hint decides which form is tested, and just that one is rendered. The wording
            // has to be exactly "hold Shift"; a hint that puts it differently gets the form
            // without Shift.
            const bool shift = tag->Hint.contains(QLatin1String("hold Shift"));
            // The same names stand in Promises(). A name added only there would be rendered with
            // Words and then fail the pattern that expects Code.
            const bool code = tag->Name.contains(
                QRegularExpression(QStringLiteral("^(Code block|Listing|Source code|Literal)$")));
            // Later choices win: the default by kind of tag, then a single word where the hint
            // forbids blanks, then the selection of the setting.
            QString selection = code ? Code : Words;
            if (tag->Hint.contains(QLatin1String("no blanks inside")))
                selection = QStringLiteral("words");
            if (setting && Has(setting->Selection))
                selection = Text(setting->Selection);
            const QString composed =
                WithTypedIn(ComposeTagInsertion(tags, group->Key, tag->Key, selection, shift,
                                                QStringLiteral("\n")),
                            setting ? setting->TypedIn : QList<Typed>());
            // Also catches a tag whose composition is empty in itself. Rendering would then show
            // only the two paragraphs, so the remaining checks are left out.
            if (composed.isEmpty()) {
                fault(QStringLiteral("nowhere to type what its hint asks for"));
                continue;
            }
            // A paragraph before and after, as in a document.
            const QString before = setting && Has(setting->Before)
                                       ? Text(setting->Before)
                                       : Paragraph + QStringLiteral("\n\n");
            // The blank line ends the tag's block; without it the paragraph could be read as its
            // continuation. Settings that need a line right behind the tag, such as "Line break"
            // with "\nthe next line", bring their own text.
            const QString after = setting && Has(setting->After)
                                      ? Text(setting->After)
                                      : QStringLiteral("\n\n") + Paragraph;
            // A fresh copy for each tag, so that an attribute one tag needs does not help the next
            // one to render.
            QStringList toolArguments = arguments;
            // The hint is put to the test as well: "needs the stem attribute" adds -a stem, and a
            // tag that needs an attribute but does not say so is rendered without it.
            for (const char *attribute : {"experimental", "stem"}) {
                if (tag->Hint.contains(
                        QStringLiteral("needs the %1 attribute").arg(Text(attribute))))
                    toolArguments << QStringLiteral("-a") << QString::fromLatin1(attribute);
            }
            QString error;
            const std::optional<QString> html =
                Render(tool, toolArguments, before + composed + after + u'\n', error);
            // Unlike a fault, a tool that fails ends the row here, and the lines below rely on
            // html holding a value.
            QVERIFY2(html, qPrintable(error));
            // Only for printing, one line a tag. The checks use the original, since some patterns
            // expect real line ends.
            QString flat = *html;
            flat.replace(u'\n', QStringLiteral("\\n"));
            qInfo("%s%s: %s", qPrintable(slot), shift ? " (Shift)" : "", qPrintable(flat));

            const QString seen = VisibleText(*html);
            // Comment tags are recognised by their name and need no setting. Without one, their
            // selection must not show at all.
            const bool hidden =
                tag->Name.contains(QLatin1String("Comment")) || (setting && setting->Hidden);
            // Checked line by line, because a renderer may put other text or a break between the
            // lines. For code the leading blanks count too: "    y()" has to appear with all four.
            for (const QString &line : selection.split(u'\n')) {
                const bool shown = code ? seen.contains(line) : seen.contains(line.trimmed());
                if (hidden && shown && !setting)
                    fault(QStringLiteral("the commented text shows"));
                if (!hidden && !shown)
                    fault(QStringLiteral("\"%1\" does not show as typed").arg(line));
            }
            const bool rendered = !setting || !Has(setting->NotRendered);
            // The blank keeps the end of the opening text and the start of the closing text apart:
            // ** and ** would otherwise form the run ****, which could go unnoticed when only **
            // shows.
            const QString texts = tags.GetOpeningText(group->Key, tag->Key) + u' ' +
                                  tags.GetClosingText(group->Key, tag->Key);
            // The runs come from the tag's own texts and not from the composed one, so what the
            // user types is not counted as markup. Words and Paragraph consist of letters and
            // blanks and add no such characters to the visible text.
            for (const QString &run : MarkupRuns(texts)) {
                // With MarkupShown set to "[]" the pattern becomes ^[\[\]]+$, which excuses a run
                // such as ] but not :[, where the colon would still give away unread markup.
                if (rendered && seen.contains(run) &&
                    !(setting && Has(setting->MarkupShown) &&
                      run.contains(QRegularExpression(QStringLiteral("^[%1]+$").arg(
                          QRegularExpression::escape(Text(setting->MarkupShown)))))))
                    fault(QStringLiteral("its markup \"%1\" shows as text").arg(run));
            }
            for (const Promise &promise : Promises()) {
                const QRegularExpressionMatch named = promise.Name.match(tag->Name);
                if (!rendered || !named.hasMatch())
                    continue;
                // "Heading 2" gives <h2[ >], which accepts the element with or without attributes.
                const QRegularExpression made =
                    promise.Html.pattern().isEmpty()
                        ? QRegularExpression(QStringLiteral("<h%1[ >]").arg(named.captured(1)))
                        : promise.Html;
                if (!made.match(*html).hasMatch())
                    fault(QStringLiteral("no %1").arg(made.pattern()));
            }
            if (setting && Has(setting->Made) &&
                !QRegularExpression(Text(setting->Made)).match(*html).hasMatch())
                fault(QStringLiteral("no %1").arg(Text(setting->Made)));
        }
    }
    // A tag renamed in the library would lose its setting without notice and be tested with the
    // defaults. The settings of the other library are passed over, as each row loads just one.
    for (const Setting &setting : Settings()) {
        if (Text(setting.Library) == library && !settingsUsed.contains(Text(setting.Tag)))
            faults << Text(setting.Tag) + QStringLiteral(": set up here, but no tag has the name");
    }
    // Printed one by one, so that the final check can fail with a single message after all of them
    // are listed.
    for (const QString &found : faults)
        qWarning("%s", qPrintable(found));
    QVERIFY2(faults.isEmpty(), "the tags above do not render as their names say");
}

// A core application without a GUI is enough here. The moc file has to be included below, because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_LibraryRenderings)
#include "tst_library_renderings.moc"
