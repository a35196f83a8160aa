// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML of the default tag library: every tag forms well-formed markup around a selection.
// What all shipped libraries share (the file, its source, names, hot keys) is tst_libraries'.
#include "core/TTags.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString CommittedFile = QStringLiteral(QUILLTAG_DEFAULT_TAG_FILE);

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
    void tagIsReadyToUse_data();
    void tagIsReadyToUse();

private:
    TTags Library;
};

void tst_DefaultLibrary::initTestCase()
{
    QVERIFY2(Library.LoadFromFile(CommittedFile), qPrintable(CommittedFile));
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

// An element name for an HTML tag, the end tag exactly when the element has one, and well-formed
// markup around a selection.
void tst_DefaultLibrary::tagIsReadyToUse()
{
    QFETCH(QChar, groupKey);
    QFETCH(QChar, tagKey);
    const TTag &tag = *Library.TagByKey(groupKey, tagKey);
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

QTEST_GUILESS_MAIN(tst_DefaultLibrary)
#include "tst_default_library.moc"
