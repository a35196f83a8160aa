// SPDX-License-Identifier: GPL-3.0-or-later
// The tag libraries that ship with Quilltag: each committed file is what its source writes, loads
// and passes quilltag-tool's check, and is ready to use: slots filled in order, names and hints
// that fit, hot keys that work, and markup that closes what it opens around a selection.
#include "core/HotKeyRules.h"
#include "core/ListingLines.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TagInsertion.h"
#include "core/TextUtil.h"
#include "ui/widgets/LimitedText.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

enum Markup
{
    Html,
    Markdown,
    Latex,
    Bbcode,
    Asciidoc
};

struct ShippedLibrary
{
    const char *Row;
    const char *FileName; // in the data folder
    Markup Kind;
};

const ShippedLibrary Shipped[] = {
    {"HTML", "Quilltag default.tag", Html},
    {"Markdown", "libraries/Markdown.tag", Markdown},
    {"LaTeX", "libraries/LaTeX.tag", Latex},
    {"BBCode", "libraries/BBCode.tag", Bbcode},
    {"AsciiDoc", "libraries/AsciiDoc.tag", Asciidoc},
};

const QDir DataFolder(QStringLiteral(QUILLTAG_DATA_DIR));

// The tag files in Folder and its folder libraries, named as in Shipped.
QStringList TagFiles(const QDir &Folder)
{
    const QStringList tagFiles = {QStringLiteral("*.tag")};
    QStringList files = Folder.entryList(tagFiles, QDir::Files);
    for (const QString &file :
         QDir(Folder.filePath(QStringLiteral("libraries"))).entryList(tagFiles, QDir::Files))
        files.append(QStringLiteral("libraries/") + file);
    files.sort();
    return files;
}

QByteArray ReadBytes(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SlotName(const TTagGroup &Group, const TTag *Tag = nullptr)
{
    return Tag ? QStringLiteral("%1.%2 %3").arg(Group.Key).arg(Tag->Key).arg(Tag->Name)
               : QStringLiteral("group %1 %2").arg(Group.Key).arg(Group.Name);
}

// Listing lines of the tag if no value had to be wrapped.
int UnwrappedTagLines(const TTag &Tag)
{
    const int common = 5; // rule, heading, name, hint, hot key
    if (Tag.Mode == tmTag)
        return common + 4; // mode, element, parameters, end tag
    return common + 3 + int(SplitTextLines(Tag.TextBefore).size()) +
           int(SplitTextLines(Tag.TextAfter).size()); // mode, "BEFORE:", "AFTER:"
}

// Brackets of Pairs ("()[]") closed in the order opened; a backslash escapes the next character.
QString BracketFault(const QString &Text, QStringView Pairs)
{
    QString open;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\') {
            ++i;
            continue;
        }
        const qsizetype kind = Pairs.indexOf(Text[i]);
        if (kind < 0)
            continue;
        if (kind % 2 == 0) {
            open.append(Text[i]);
        } else if (open.isEmpty() || open.back() != Pairs[kind - 1]) {
            return QStringLiteral("%1 closes nothing open").arg(Text[i]);
        } else {
            open.chop(1);
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("%1 is never closed").arg(open.back());
}

// Block delimiters alone on their lines, each closed by its twin: fences in Markdown,
// ---- and the like in AsciiDoc.
QString DelimiterFault(const QString &Text, const QRegularExpression &Delimiter,
                       const QRegularExpression &Glued)
{
    QStringList open;
    for (const QString &line : Text.split(u'\n')) {
        if (line.contains(Glued))
            return QStringLiteral("a delimiter shares its line: %1").arg(line);
        if (!Delimiter.match(line).hasMatch())
            continue;
        if (!open.isEmpty() && open.last() == line.trimmed())
            open.removeLast();
        else
            open.append(line.trimmed());
    }
    return open.isEmpty() ? QString() : QStringLiteral("%1 is never closed").arg(open.last());
}

QString MarkdownFault(const QString &Text)
{
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(`{3,}|~{3,})$"));
    // A fence followed or preceded by other text, or indented so far that it is code.
    static const QRegularExpression glued(QStringLiteral("^(?! {0,3}(`{3,}|~{3,})$).*(```|~~~)"));
    const QString fault = DelimiterFault(Text, fence, glued);
    return fault.isEmpty() ? BracketFault(Text, u"()[]") : fault;
}

QString AsciidocFault(const QString &Text)
{
    // Runs taken whole, so that ===== is not read as ==== glued to "=".
    const QString runs =
        QStringLiteral("(-{2,}+|\\.{4,}+|_{4,}+|\\*{4,}+|={4,}+|\\+{4,}+|/{4,}+|\\|={3,}+)");
    static const QRegularExpression delimiter(QLatin1Char('^') + runs + QLatin1Char('$'));
    // Section titles start with = and a blank; a delimiter run against other text is a fault.
    static const QRegularExpression glued(
        QLatin1Char('^') + runs + QStringLiteral("\\S|[^\\s\\-._*=+/|]") + runs + QLatin1Char('$'));
    const QString fault = DelimiterFault(Text, delimiter, glued);
    return fault.isEmpty() ? BracketFault(Text, u"()[]{}") : fault;
}

// [name] ... [/name] pairs in lower case, [*] alone, [name=value] closed by a bare [/name].
QString BbcodeFault(const QString &Text)
{
    static const QRegularExpression tag(QStringLiteral("\\[(/?)([^\\]=]*)(=[^\\]]*)?\\]"));
    static const QRegularExpression name(QStringLiteral("^([a-z]+|\\*)$"));
    QStringList open;
    for (const QRegularExpressionMatch &match : tag.globalMatch(Text)) {
        const QString tagName = match.captured(2);
        if (!name.match(tagName).hasMatch())
            return QStringLiteral("no lower-case tag name in %1").arg(match.captured());
        if (tagName == u"*")
            continue;
        if (match.captured(1).isEmpty()) {
            open.append(tagName);
        } else if (match.hasCaptured(3) || open.isEmpty() || open.last() != tagName) {
            return QStringLiteral("%1 closes nothing open").arg(match.captured());
        } else {
            open.removeLast();
        }
    }
    if (!open.isEmpty())
        return QStringLiteral("[%1] is never closed").arg(open.last());
    return BracketFault(Text, u"[]");
}

// \begin{x} closed by \end{x}, braces, brackets and maths delimiters in pairs, and verbatim
// environments on lines of their own: text after \begin{verbatim} is lost with some packages.
QString LatexFault(const QString &Text)
{
    static const QRegularExpression verbatim(
        QStringLiteral("\\\\(begin|end)\\{(verbatim|lstlisting)\\}"));
    for (const QString &line : Text.split(u'\n')) {
        const QRegularExpressionMatch match = verbatim.match(line);
        if (match.hasMatch() && match.captured() != line.trimmed())
            return QStringLiteral("%1 shares its line: %2").arg(match.captured(), line);
    }
    static const QRegularExpression token(
        QStringLiteral("\\\\(begin|end)\\{([^}]*)\\}|\\\\[\\[\\]()]|\\\\.|\\$|[{}\\[\\]]"));
    static const QHash<QString, QString> opening = {
        {QStringLiteral("\\)"), QStringLiteral("\\(")},
        {QStringLiteral("\\]"), QStringLiteral("\\[")},
        {QStringLiteral("}"), QStringLiteral("{")},
        {QStringLiteral("]"), QStringLiteral("[")},
    };
    QStringList open;
    for (const QRegularExpressionMatch &match : token.globalMatch(Text)) {
        QString item = match.captured();
        QString closes;
        if (match.captured(1) == u"begin") {
            item = QStringLiteral("\\begin{%1}").arg(match.captured(2));
        } else if (match.captured(1) == u"end") {
            closes = QStringLiteral("\\begin{%1}").arg(match.captured(2));
        } else if (item == u"$") {
            if (!open.isEmpty() && open.last() == item)
                closes = item;
        } else if (opening.contains(item)) {
            closes = opening.value(item);
        } else if (item.size() == 2 && item != u"\\(" && item != u"\\[") {
            continue; // an escaped character or the first letter of a command
        }
        if (closes.isEmpty()) {
            open.append(item);
        } else if (open.isEmpty() || open.last() != closes) {
            return QStringLiteral("%1 closes nothing open").arg(match.captured());
        } else {
            open.removeLast();
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("%1 is never closed").arg(open.last());
}

QString MarkupFault(Markup Kind, const QString &Text)
{
    switch (Kind) {
    case Markdown:
        return MarkdownFault(Text);
    case Latex:
        return LatexFault(Text);
    case Bbcode:
        return BbcodeFault(Text);
    case Asciidoc:
        return AsciidocFault(Text);
    default:
        return QString(); // tst_default_library checks the HTML
    }
}

// The characters that open an inline style and close it in mirror order, as ** or `+ and +`.
QString InlineMarkers(Markup Kind)
{
    switch (Kind) {
    case Markdown:
        return QStringLiteral("*_`~=$");
    case Asciidoc:
        return QStringLiteral("*_`#^~+\"'");
    default:
        return QString();
    }
}

// The run of marker characters at the end of the opening text (reversed) or at the start of the
// closing text: equal when the closing mirrors the opening.
QString MarkerRun(QString Text, const QString &Markers, bool AtEnd)
{
    Text = AtEnd ? Text.trimmed().split(u'\n').last() : Text.trimmed().split(u'\n').first();
    qsizetype length = 0;
    while (length < Text.size() &&
           Markers.contains(Text[AtEnd ? Text.size() - 1 - length : length]))
        ++length;
    QString run = AtEnd ? Text.right(length) : Text.left(length);
    if (AtEnd)
        std::reverse(run.begin(), run.end());
    return run;
}

} // namespace

class tst_Libraries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyWrittenLibraryIsCommittedAndTested();
    void committedFileIsWhatItsSourceWrites_data() { LibraryRows(); }
    void committedFileIsWhatItsSourceWrites();
    void fileIsAsciiWithCrLfLines_data() { LibraryRows(); }
    void fileIsAsciiWithCrLfLines();
    void toolChecksItCleanly_data() { LibraryRows(); }
    void toolChecksItCleanly();
    void slotsAreFilledFromZeroWithoutGaps_data() { LibraryRows(); }
    void slotsAreFilledFromZeroWithoutGaps();
    void namesAndHintsFit_data() { LibraryRows(); }
    void namesAndHintsFit();
    void hotKeysAreAllowedAndDistinct_data() { LibraryRows(); }
    void hotKeysAreAllowedAndDistinct();
    void listingNeedsNoWrapping_data() { LibraryRows(); }
    void listingNeedsNoWrapping();
    void markupClosesWhatItOpens_data() { LibraryRows(); }
    void markupClosesWhatItOpens();

private:
    static void LibraryRows();
    // The library of the current row, loaded from its committed file.
    static bool LoadRow(TTags &Library);

    QTemporaryDir Written;
};

void tst_Libraries::LibraryRows()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("markup");
    for (const ShippedLibrary &shipped : Shipped)
        QTest::newRow(shipped.Row) << QString::fromLatin1(shipped.FileName) << int(shipped.Kind);
}

bool tst_Libraries::LoadRow(TTags &Library)
{
    QFETCH(QString, fileName);
    int version = 0;
    return Library.LoadFromFile(DataFolder.filePath(fileName), &version) && version == 2;
}

void tst_Libraries::initTestCase()
{
    QVERIFY(Written.isValid());
    QProcess maker;
    maker.start(QStringLiteral(MAKE_LIBRARIES), {Written.path()});
    QVERIFY(maker.waitForFinished(30000));
    QCOMPARE(maker.exitStatus(), QProcess::NormalExit);
    QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());
}

// A library added to the sources is committed and checked here too, and none is left behind.
void tst_Libraries::everyWrittenLibraryIsCommittedAndTested()
{
    QStringList tested;
    for (const ShippedLibrary &shipped : Shipped)
        tested.append(QString::fromLatin1(shipped.FileName));
    tested.sort();
    const QStringList written = TagFiles(QDir(Written.path()));
    QCOMPARE(written, tested);
    QCOMPARE(TagFiles(DataFolder), written);
}

// The committed file is what its source writes, and what the program writes back after loading
// it, so saving the library unchanged never shows a difference.
void tst_Libraries::committedFileIsWhatItsSourceWrites()
{
    QFETCH(QString, fileName);
    const QByteArray committed = ReadBytes(DataFolder.filePath(fileName));
    QVERIFY(!committed.isEmpty());
    QVERIFY2(ReadBytes(Written.filePath(fileName)) == committed,
             "the committed file differs from its source: build the target libraries");
    TTags library;
    QVERIFY(LoadRow(library));
    QVERIFY(library.SaveToData() == committed);
}

// ASCII reads the same in every ANSI code page, and the reader only ends lines at CR.
void tst_Libraries::fileIsAsciiWithCrLfLines()
{
    QFETCH(QString, fileName);
    const QByteArray bytes = ReadBytes(DataFolder.filePath(fileName));
    QVERIFY(bytes.startsWith("KMTF02\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        QVERIFY2((byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n',
                 qPrintable(QStringLiteral("byte %1 at %2").arg(byte).arg(i)));
        if (byte == '\r')
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n', qPrintable(QString::number(i)));
        if (byte == '\n')
            QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(QString::number(i)));
    }
}

// What a user who checks a shipped file with the tool sees: no complaint, and every slot counted.
void tst_Libraries::toolChecksItCleanly()
{
    QFETCH(QString, fileName);
    TTags library;
    QVERIFY(LoadRow(library));
    int groups = 0;
    int tags = 0;
    for (const auto &group : library.GroupList) {
        groups += group->IsEmpty() ? 0 : 1;
        for (const auto &tag : group->TagList)
            tags += tag->IsEmpty() ? 0 : 1;
    }
    QProcess tool;
    tool.start(QStringLiteral(QUILLTAG_TOOL),
               {QStringLiteral("check"), DataFolder.filePath(fileName)});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    QCOMPARE(tool.readAllStandardOutput(),
             QStringLiteral("version: 2\nnon-empty groups: %1\nnon-empty tags: %2\n")
                 .arg(groups)
                 .arg(tags)
                 .toUtf8());
}

void tst_Libraries::slotsAreFilledFromZeroWithoutGaps()
{
    TTags library;
    QVERIFY(LoadRow(library));
    QVERIFY(!library.GroupList.front()->IsEmpty());
    bool groupsEnded = false;
    for (const auto &group : library.GroupList) {
        if (group->IsEmpty()) {
            groupsEnded = true;
            QVERIFY2(group->Name.isEmpty() && group->Hint.isEmpty() && group->HotKey == 0,
                     qPrintable(SlotName(*group)));
            continue;
        }
        QVERIFY2(!groupsEnded, qPrintable(SlotName(*group) + QStringLiteral(" after a gap")));
        QCOMPARE(group->SelectedTag, QChar(u'0'));
        bool tagsEnded = false;
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty()) {
                tagsEnded = true;
                QVERIFY2(tag->HotKey == 0, qPrintable(SlotName(*group, tag.get())));
                continue;
            }
            QVERIFY2(!tagsEnded,
                     qPrintable(SlotName(*group, tag.get()) + QStringLiteral(" after a gap")));
        }
    }
}

// Every group and tag named and hinted within what the properties dialogs let a user type, and
// no name twice where the picker lists them side by side.
void tst_Libraries::namesAndHintsFit()
{
    TTags library;
    QVERIFY(LoadRow(library));
    const auto fits = [](const QString &Text) {
        return !Text.isEmpty() && Text.size() <= NameLengthLimit;
    };
    QSet<QString> groupNames;
    for (const auto &group : library.GroupList) {
        if (group->IsEmpty())
            continue;
        QVERIFY2(fits(group->Name) && fits(group->Hint), qPrintable(SlotName(*group)));
        QVERIFY2(!groupNames.contains(group->Name), qPrintable(SlotName(*group)));
        groupNames.insert(group->Name);
        QSet<QString> tagNames;
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty())
                continue;
            QVERIFY2(fits(tag->Name) && fits(tag->Hint), qPrintable(SlotName(*group, tag.get())));
            QVERIFY2(!tagNames.contains(tag->Name),
                     qPrintable(SlotName(*group, tag.get()) + QStringLiteral(": name taken")));
            tagNames.insert(tag->Name);
        }
    }
}

// The rule of the tag and group properties dialogs, no code twice (the lookup would only ever
// find the first), and none taken by the default activation hot key.
void tst_Libraries::hotKeysAreAllowedAndDistinct()
{
    TTags library;
    QVERIFY(LoadRow(library));
    QList<std::pair<TShortCut, QString>> hotKeys;
    for (const auto &group : library.GroupList) {
        if (group->HotKey != 0)
            hotKeys.append({group->HotKey, SlotName(*group)});
        for (const auto &tag : group->TagList) {
            if (tag->HotKey != 0)
                hotKeys.append({tag->HotKey, SlotName(*group, tag.get())});
        }
    }
    QVERIFY2(!hotKeys.isEmpty(), "the file lost its hot keys");
    QSet<TShortCut> taken = {Settings().ActivateHotKey};
    for (const auto &[hotKey, slot] : std::as_const(hotKeys)) {
        const QString what = slot + QStringLiteral(": ") + ShortCutToText(hotKey);
        QVERIFY2(ValidateHotKey(hotKey, nullptr), qPrintable(what));
        QVERIFY2(!taken.contains(hotKey), qPrintable(what + QStringLiteral(" is taken")));
        taken.insert(hotKey);
    }
}

// The listing prints every group and tag, each name, hint and text line on one line of its own.
void tst_Libraries::listingNeedsNoWrapping()
{
    TTags library;
    QVERIFY(LoadRow(library));
    ListingLines listing;
    library.Print(listing);
    int unwrapped = 0;
    for (const auto &group : library.GroupList) {
        if (group->IsEmpty())
            continue;
        unwrapped += 6; // two rules, the key, name, hint, hot key
        for (const auto &tag : group->TagList) {
            if (!tag->IsEmpty())
                unwrapped += UnwrappedTagLines(*tag);
        }
    }
    for (const QString &line : std::as_const(listing.Lines))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    QCOMPARE(listing.Lines.size(), unwrapped);
}

// Text tags whose insertion, around a selection of two lines, closes every opening. A tag that
// needs Shift to put its delimiters on lines of their own says so in its hint; any other does
// without.
void tst_Libraries::markupClosesWhatItOpens()
{
    QFETCH(int, markup);
    if (markup == Html)
        QSKIP("tst_default_library checks the HTML");
    const auto kind = static_cast<Markup>(markup);
    TTags library;
    QVERIFY(LoadRow(library));
    const QString markers = InlineMarkers(kind);
    for (const auto &group : library.GroupList) {
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty())
                continue;
            const QString slot = SlotName(*group, tag.get());
            QVERIFY2(tag->Mode == tmText, qPrintable(slot));
            const QString opening = library.GetOpeningText(group->Key, tag->Key);
            const QString closing = library.GetClosingText(group->Key, tag->Key);
            // Headings and list items mark a line and close nothing.
            const QString run = MarkerRun(opening, markers, true);
            if (!run.isEmpty() && !closing.isEmpty()) {
                QVERIFY2(run == MarkerRun(closing, markers, false),
                         qPrintable(slot + QStringLiteral(": ") + opening + u'|' + closing));
            }
            for (const bool shift : {false, true}) {
                if (!shift && tag->Hint.contains(QStringLiteral("Shift")))
                    continue;
                const QString inserted =
                    ComposeTagInsertion(library, group->Key, tag->Key, QStringLiteral("x\ny"),
                                        shift, QStringLiteral("\n"));
                const QString fault = MarkupFault(kind, inserted);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(slot +
                                    (shift ? QStringLiteral(", Shift: ") : QStringLiteral(": ")) +
                                    fault + QStringLiteral(" in:\n") + inserted));
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_Libraries)
#include "tst_libraries.moc"
