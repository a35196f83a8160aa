// SPDX-License-Identifier: GPL-3.0-or-later
// The default tag library as a first run loads it: the committed file, its source, and whether
// every group and tag in it is ready to use.
#include "core/HotKeyRules.h"
#include "core/ListingLines.h"
#include "core/Settings.h"
#include "core/SlotKey.h"
#include "core/TTags.h"
#include "core/TextUtil.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString CommittedFile = QStringLiteral(QUILLTAG_DEFAULT_TAG_FILE);

QByteArray ReadBytes(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// HTML elements that have no end tag.
const QSet<QString> VoidElements = {
    QStringLiteral("area"), QStringLiteral("base"),   QStringLiteral("br"),
    QStringLiteral("col"),  QStringLiteral("embed"),  QStringLiteral("hr"),
    QStringLiteral("img"),  QStringLiteral("input"),  QStringLiteral("link"),
    QStringLiteral("meta"), QStringLiteral("source"), QStringLiteral("track"),
    QStringLiteral("wbr"),
};

// What is wrong with the markup of Html, or the empty text: every element is closed in the order
// it was opened (void elements need no end tag), every tag ends, quotes inside a tag are paired,
// element names are lower case, and every "&" starts an entity ended by ";".
QString MarkupFault(const QString &Html)
{
    static const QRegularExpression element(QStringLiteral("^(/?)([a-z][a-z0-9]*)(\\s|/?$)"));
    static const QRegularExpression looseAmpersand(QStringLiteral("&(?![a-z]+;|#[0-9]+;)"));
    if (Html.contains(looseAmpersand))
        return QStringLiteral("an & that starts no entity");
    QStringList open;
    qsizetype at = 0;
    while ((at = Html.indexOf(u'<', at)) >= 0) {
        if (QStringView(Html).sliced(at).startsWith(u"<!--")) {
            const qsizetype end = Html.indexOf(QStringLiteral("-->"), at + 4);
            if (end < 0)
                return QStringLiteral("a comment without its end");
            at = end + 3;
            continue;
        }
        qsizetype end = at + 1;
        bool quoted = false;
        while (end < Html.size() && (quoted || Html[end] != u'>')) {
            if (Html[end] == u'"')
                quoted = !quoted;
            ++end;
        }
        if (end >= Html.size())
            return QStringLiteral("a tag without its \">\" at %1").arg(at);
        const QString inside = Html.mid(at + 1, end - at - 1);
        at = end + 1;
        if (inside.startsWith(u'!'))
            continue; // the document type
        const QRegularExpressionMatch match = element.match(inside);
        if (!match.hasMatch())
            return QStringLiteral("no lower-case element name in <%1>").arg(inside);
        const QString name = match.captured(2);
        if (match.captured(1).isEmpty()) {
            if (!VoidElements.contains(name))
                open.append(name);
        } else if (open.isEmpty() || open.last() != name) {
            return QStringLiteral("</%1> closes nothing open").arg(name);
        } else {
            open.removeLast();
        }
    }
    if (!open.isEmpty())
        return QStringLiteral("<%1> is never closed").arg(open.last());
    return QString();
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

QString SlotName(const TTagGroup &Group, const TTag *Tag = nullptr)
{
    return Tag ? QStringLiteral("%1.%2 %3").arg(Group.Key).arg(Tag->Key).arg(Tag->Name)
               : QStringLiteral("group %1 %2").arg(Group.Key).arg(Group.Name);
}

} // namespace

class tst_DefaultLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileIsAsciiWithCrLfLines();
    void regeneratingGivesTheCommittedBytes();
    void slotsAreFilledFromZeroWithoutGaps();
    void groupsAreNamedAndHinted();
    void tagIsReadyToUse_data();
    void tagIsReadyToUse();
    void hotKeysAreAllowedAndDistinct();
    void listingNeedsNoWrapping();

private:
    TTags Library;
    int Version = 0;
};

void tst_DefaultLibrary::initTestCase()
{
    QVERIFY2(Library.LoadFromFile(CommittedFile, &Version), qPrintable(CommittedFile));
    QCOMPARE(Version, 2);
}

// ASCII reads the same in every ANSI code page, and the reader only ends lines at CR.
void tst_DefaultLibrary::fileIsAsciiWithCrLfLines()
{
    const QByteArray bytes = ReadBytes(CommittedFile);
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

// The committed file is what its source writes, and what the program writes back after loading
// it, so saving the library unchanged never shows a difference.
void tst_DefaultLibrary::regeneratingGivesTheCommittedBytes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString written = folder.filePath(QStringLiteral("Quilltag default.tag"));
    QProcess maker;
    maker.start(QStringLiteral(MAKE_DEFAULT_LIBRARY), {written});
    QVERIFY(maker.waitForFinished(30000));
    QCOMPARE(maker.exitStatus(), QProcess::NormalExit);
    QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());

    const QByteArray committed = ReadBytes(CommittedFile);
    QVERIFY2(ReadBytes(written) == committed,
             "the committed file differs from its source: build the target default_library");
    QVERIFY(Library.SaveToData() == committed);
}

void tst_DefaultLibrary::slotsAreFilledFromZeroWithoutGaps()
{
    QVERIFY(!Library.GroupList.front()->IsEmpty());
    bool groupsEnded = false;
    for (const auto &group : Library.GroupList) {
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

void tst_DefaultLibrary::groupsAreNamedAndHinted()
{
    QSet<QString> groupNames;
    for (const auto &group : Library.GroupList) {
        if (group->IsEmpty())
            continue;
        QVERIFY2(!group->Name.isEmpty() && !group->Hint.isEmpty(), qPrintable(SlotName(*group)));
        QVERIFY2(!groupNames.contains(group->Name), qPrintable(SlotName(*group)));
        groupNames.insert(group->Name);
        QSet<QString> tagNames;
        for (const auto &tag : group->TagList) {
            if (tag->IsEmpty())
                continue;
            QVERIFY2(!tagNames.contains(tag->Name),
                     qPrintable(SlotName(*group, tag.get()) + QStringLiteral(": name taken")));
            tagNames.insert(tag->Name);
        }
    }
}

void tst_DefaultLibrary::tagIsReadyToUse_data()
{
    QTest::addColumn<QChar>("groupKey");
    QTest::addColumn<QChar>("tagKey");
    for (const auto &group : Library.GroupList) {
        for (const auto &tag : group->TagList) {
            if (!tag->IsEmpty())
                QTest::newRow(qPrintable(SlotName(*group, tag.get()))) << group->Key << tag->Key;
        }
    }
}

// Named and hinted, an element text for an HTML tag, the end tag exactly when the element has
// one, and well-formed markup around a selection.
void tst_DefaultLibrary::tagIsReadyToUse()
{
    QFETCH(QChar, groupKey);
    QFETCH(QChar, tagKey);
    const TTag &tag = *Library.TagByKey(groupKey, tagKey);
    QVERIFY(!tag.Name.isEmpty());
    QVERIFY(!tag.Hint.isEmpty());
    if (tag.Mode == tmTag) {
        QVERIFY(!tag.HtmlTag.isEmpty());
        QCOMPARE(tag.HtmlTag, tag.HtmlTag.toLower());
        QCOMPARE(tag.Closed, !VoidElements.contains(tag.HtmlTag));
        QCOMPARE(tag.Params, tag.Params.trimmed());
    } else {
        QCOMPARE(tag.Mode, tmText);
        QVERIFY(!tag.TextBefore.isEmpty() || !tag.TextAfter.isEmpty());
    }
    const QString inserted = Library.GetOpeningText(groupKey, tagKey) + QStringLiteral("x") +
                             Library.GetClosingText(groupKey, tagKey);
    QVERIFY2(MarkupFault(inserted).isEmpty(),
             qPrintable(MarkupFault(inserted) + QStringLiteral(" in: ") + inserted));
}

// The rule of the tag and group properties dialogs, no code twice (the lookup would only ever
// find the first), and none taken by the default activation hot key.
void tst_DefaultLibrary::hotKeysAreAllowedAndDistinct()
{
    QList<std::pair<TShortCut, QString>> hotKeys;
    for (const auto &group : Library.GroupList) {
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

// The listing prints every name, hint and text line on one line of its own.
void tst_DefaultLibrary::listingNeedsNoWrapping()
{
    ListingLines listing;
    Library.Print(listing);
    int unwrapped = 0;
    for (const auto &group : Library.GroupList) {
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

QTEST_GUILESS_MAIN(tst_DefaultLibrary)
#include "tst_default_library.moc"
