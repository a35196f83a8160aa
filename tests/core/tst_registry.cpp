// SPDX-License-Identifier: GPL-3.0-or-later
// The library in the per-user store: the exact layout written (checked on the file with
// QSettings), the reading defaults, and a full save and load.
#include "IsolatedStore.h"
#include "SampleLibrary.h"
#include "core/QuilltagError.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SlotKey.h"
#include "core/TTags.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Saves and loads libraries in a per-user store that init moves into a temporary folder. The
// checks work from both ends: StoredBelow lists the file's keys after a save, and Store plants
// values for LoadFromRegistry to read. Below Tags, a key path names the group, then the tag, then
// the field, with L for a tag's text blocks and T for its HTML part. The expected lists are
// complete, so a value written without need fails a test just as a missing one does.
class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void defaultLibraryLeavesNoGroupKeys();
    void clearedLibraryKeepsHotKeysAndSelection();
    void htmlTagWithOnlyItsElement();
    void formerModeValuesVanish();
    void textBlocks();
    void readingDefaults_data();
    void readingDefaults();
    void fullLibrarySurvives();
    void failedSaveLeavesLibraryInMemory();

private:
    // Has to name the same file that the isolated store uses; with another path StoredBelow would
    // find nothing and Store would plant values that no load sees.
    QString StoreFile() const { return Folder->filePath(QStringLiteral("Velmora/Quilltag.conf")); }
    // Every key of the store below Group, sorted, with its value.
    QStringList StoredBelow(const QString &Group) const
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        store.beginGroup(Group);
        QStringList entries;
        for (const QString &key : store.allKeys())
            entries << key + u'=' + store.value(key).toString();
        // Sorting makes the order independent of the store, so the expected lists must be in
        // sorted order too, by full path: "A/3/T/T=B" comes before "A/4/T/C=0".
        entries.sort();
        return entries;
    }
    void Store(const QString &Key, const QString &Value)
    {
        // The temporary QSettings is destroyed at the end of the statement, which writes the value
        // to the file before the test loads it.
        QSettings(StoreFile(), QSettings::IniFormat).setValue(Key, Value);
    }

    // Held by pointer so that init can replace it; the folder of the previous test is deleted with
    // its store.
    std::unique_ptr<QTemporaryDir> Folder;
};

void tst_Registry::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    IsolateUserStore(Folder->path());
}

void tst_Registry::defaultLibraryLeavesNoGroupKeys()
{
    // Leftovers of an earlier library are erased group by group.
    Store(QStringLiteral("Tags/5/N"), QStringLiteral("old"));
    Store(QStringLiteral("Tags/5/3/T/T"), QStringLiteral("old"));
    TTags().SaveToRegistry();
    // The Saved entry expected below comes from this call: the tests that call just SaveToRegistry
    // list everything below Tags and find no such entry.
    SaveSettings(Settings());
    QCOMPARE(StoredBelow(QStringLiteral("Tags")), QStringList{QStringLiteral("Saved=1")});
}

void tst_Registry::clearedLibraryKeepsHotKeysAndSelection()
{
    TTags library;
    FillSampleLibrary(library, 1);
    library.ClearAll();
    library.SaveToRegistry();

    // The group keeps its hot key K and its selected tag S, and each tag keeps its own K, which
    // makes 2 + SlotCount entries. For tag 3 the value is 0x70 + 3, stored in decimal as
    // "3/K=115".
    const QStringList group = StoredBelow(QStringLiteral("Tags/6"));
    QVERIFY(group.contains(QStringLiteral("K=%1").arg(scCtrl | scAlt | '6')));
    QVERIFY(group.contains(QStringLiteral("S=%1").arg(SlotKeyAt(6 * 7 % SlotCount))));
    QVERIFY(group.contains(QStringLiteral("3/K=%1").arg(0x70 + 3)));
    // Nothing else: cleared tags are HTML tags with their end tag, and the names are gone.
    QCOMPARE(group.size(), 2 + SlotCount);
}

void tst_Registry::htmlTagWithOnlyItsElement()
{
    TTags library;
    library.TagByKey(u'A', u'3')->HtmlTag = QStringLiteral("B");
    // The end-tag flag T/C is stored just when it is off: tag 3 is closed and has no such entry,
    // tag 4 has "T/C=0".
    TTag &unclosed = *library.TagByKey(u'A', u'4');
    unclosed.HtmlTag = QStringLiteral("BR");
    unclosed.Closed = false;
    unclosed.Params = QStringLiteral("clear=\"all\"");
    library.SaveToRegistry();

    QCOMPARE(StoredBelow(QStringLiteral("Tags")),
             QStringList({QStringLiteral("A/3/T/T=B"), QStringLiteral("A/4/T/C=0"),
                          QStringLiteral("A/4/T/P=clear=\"all\""), QStringLiteral("A/4/T/T=BR")}));
}

void tst_Registry::formerModeValuesVanish()
{
    TTags library;
    TTag &tag = *library.TagByKey(u'0', u'0');
    tag.Mode = tmText;
    tag.Name = QStringLiteral("Para");
    tag.TextBefore = QStringLiteral("<p>");
    library.SaveToRegistry();
    // C holds the number of lines in a text block and is written even for an empty one, hence
    // "L/A/C=0". M is stored here because the mode is not the default one.
    QCOMPARE(
        StoredBelow(QStringLiteral("Tags/0/0")),
        QStringList({QStringLiteral("L/A/C=0"), QStringLiteral("L/B/0=<p>"),
                     QStringLiteral("L/B/C=1"), QStringLiteral("M=1"), QStringLiteral("N=Para")}));

    // TextBefore is still set in memory, but the second save must write the HTML part alone and
    // remove M and everything below L that the first save left.
    tag.Mode = tmTag;
    tag.HtmlTag = QStringLiteral("P");
    library.SaveToRegistry();
    QCOMPARE(StoredBelow(QStringLiteral("Tags/0/0")),
             QStringList({QStringLiteral("N=Para"), QStringLiteral("T/T=P")}));
}

void tst_Registry::textBlocks()
{
    TTags library;
    TTag &tag = *library.TagByKey(u'Z', u'Z');
    tag.Mode = tmText;
    tag.TextBefore = QStringLiteral("a\r\nb\r\nc\r\n");
    // The text has no final line end and uses a bare "\n". It is stored as two numbered lines, and
    // loading ends each with "\r\n", so "x\ny" comes back as "x\r\ny\r\n".
    tag.TextAfter = QStringLiteral("x\ny");
    library.SaveToRegistry();
    QCOMPARE(StoredBelow(QStringLiteral("Tags/Z/Z/L")),
             QStringList({QStringLiteral("A/0=x"), QStringLiteral("A/1=y"), QStringLiteral("A/C=2"),
                          QStringLiteral("B/0=a"), QStringLiteral("B/1=b"), QStringLiteral("B/2=c"),
                          QStringLiteral("B/C=3")}));

    TTags loaded;
    loaded.LoadFromRegistry();
    QCOMPARE(loaded.TagByKey(u'Z', u'Z')->TextBefore, QStringLiteral("a\r\nb\r\nc\r\n"));
    QCOMPARE(loaded.TagByKey(u'Z', u'Z')->TextAfter, QStringLiteral("x\r\ny\r\n"));
}

void tst_Registry::readingDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("check");

    // Each check lists just the fields that matter for its row, as name=value pairs split at
    // blanks; "N=" expects an empty name. A leading 0 in a field name means tag 0 of group 4.
    QTest::newRow("selected tag only") << "Tags/4/S"
                                       << "7"
                                       << "S=7 N= K=0";
    QTest::newRow("empty selected tag") << "Tags/4/S"
                                        << ""
                                        << "S=0";
    QTest::newRow("first character of S") << "Tags/4/S"
                                          << "B7"
                                          << "S=B";
    QTest::newRow("group hot key in hex") << "Tags/4/K"
                                          << "0x4041"
                                          << "K=16449";
    // 65601 is 65536 + 65, so the low 16 bits leave 65.
    QTest::newRow("tag hot key cut to 16 bits") << "Tags/4/0/K"
                                                << "65601"
                                                << "0K=65";
    QTest::newRow("closed by default") << "Tags/4/0/T/T"
                                       << "EM"
                                       << "0C=1";
    // "no" is not a number, so the default for an HTML tag applies and the tag stays closed.
    QTest::newRow("closed unparsable") << "Tags/4/0/T/C"
                                       << "no"
                                       << "0C=1";
    // In text mode the flag is not read at all and stays false, which is why fullLibrarySurvives
    // has to adjust its original before comparing.
    QTest::newRow("text mode keeps Closed false") << "Tags/4/0/M"
                                                  << "1"
                                                  << "0C=0 0M=1";
    QTest::newRow("other mode kept") << "Tags/4/0/M"
                                     << "7"
                                     << "0M=7";
}

void tst_Registry::readingDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, check);

    Store(key, value);
    TTags library;
    library.LoadFromRegistry();
    const TTagGroup &group = *library.GroupByKey(u'4');
    const TTag &tag = *group.TagByKey(u'0');
    // at() throws for a name that is not in this map, so a mistyped field in a check fails the row
    // instead of passing unnoticed.
    const std::map<QString, QString> actual = {
        {QStringLiteral("S"), QString(group.SelectedTag)},
        {QStringLiteral("N"), group.Name},
        {QStringLiteral("K"), QString::number(group.HotKey)},
        {QStringLiteral("0K"), QString::number(tag.HotKey)},
        {QStringLiteral("0C"), QString::number(tag.Closed)},
        {QStringLiteral("0M"), QString::number(tag.Mode)},
    };
    for (const QString &item : check.split(u' ')) {
        const QString field = item.section(u'=', 0, 0);
        QCOMPARE(field + u'=' + actual.at(field), item);
    }
}

void tst_Registry::fullLibrarySurvives()
{
    TTags library;
    FillSampleLibrary(library);
    library.SaveToRegistry();
    TTags loaded;
    loaded.LoadFromRegistry();

    // Text-mode tags come back as newly made records fill them: Closed false.
    for (const auto &group : library.GroupList) {
        for (const auto &tag : group->TagList) {
            if (tag->Mode != tmTag)
                tag->Closed = false;
        }
    }
    QCOMPARE(loaded, library);
}

void tst_Registry::failedSaveLeavesLibraryInMemory()
{
    TTags library;
    FillSampleLibrary(library, 2);
    // The serialized form stands for the whole library, so any change that the failed save made to
    // the serialized data would show in the comparison.
    const QByteArray before = library.SaveToData();
    // A folder where the store should be is a file: nothing can be written.
    QFile blocker(Folder->filePath(QStringLiteral("Velmora")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(FileAccessError, library.SaveToRegistry());
    QCOMPARE(library.SaveToData(), before);
}

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_registry.moc"
