// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user store: its INI text as QSettings reads and writes it, integer encoding, passes
// that write atomically or not at all, and broken or unwritable store files.
#include "IsolatedStore.h"
#include "ReadOnlyFolder.h"
#include "TestFiles.h"
#include "core/InstanceLock.h"
#include "core/QuilltagError.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Checks SettingsStore directly, mostly on a file passed to it by name; only location and
// chosenStoreFile go through the default store. A store object is one pass: reads see what the
// pass has written so far, and the file changes only on Close. QSettings acts as the other party,
// reading what the store wrote and writing what the store must read, with one table of values for
// both directions. The remaining tests cover erasing, abandoned passes, unreadable files and
// folders that refuse writing.
class tst_Store : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void location();
    void chosenStoreFile();
    void integers_data();
    void integers();
    void qsettingsReadsOurValues_data();
    void qsettingsReadsOurValues();
    void weReadQSettingsValues_data();
    void weReadQSettingsValues();
    void handWrittenText();
    void eraseKeyTakesOnlyItsSubtree();
    void passWithoutCloseWritesNothing();
    void brokenStore_data();
    void brokenStore();
    void readOnlyFolderKeepsPreviousStore();

private:
    // The store file of the running test. It is only a name until something writes it.
    QString File;
    std::unique_ptr<QTemporaryDir> Folder;
};

// Does not create the Velmora folder, so the first Close of a store also has to make the folders
// above its file.
void tst_Store::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    File = Folder->filePath(QStringLiteral("Velmora/Quilltag.conf"));
}

// The environment belongs to the whole process: a name left here would redirect the default store
// of the tests that follow. Qt Test calls this after a failed test too.
void tst_Store::cleanup()
{
    qunsetenv("QUILLTAG_STORE_FILE");
}

// The path is checked as text first, then by a real write, so the reported location and the file
// written cannot drift apart.
void tst_Store::location()
{
    // Below XDG_CONFIG_HOME on Linux; on Windows the file that the suites name in place of the
    // registry (tst_registry_store checks that the registry is the store there otherwise).
    QCOMPARE(IsolateUserStore(Folder->path()), File);
    QCOMPARE(SettingsStore::DefaultFileName(), File);
    SettingsStore store;
    QCOMPARE(store.Location(), File);
    store.WriteString(QStringLiteral("Options"), QStringLiteral("x"), QStringLiteral("1"));
    store.Close();
    QVERIFY(QFile::exists(File));
}

// Goes through the three states of the variable: a full name, a relative name, and empty. The
// user's store is isolated first, so that falling back to it at the end stays inside the temporary
// folder.
void tst_Store::chosenStoreFile()
{
    IsolateUserStore(Folder->path());
    // A store file named in the environment comes before the user's store on every system, and
    // the instance lock follows it.
    const QString chosen = Folder->filePath(QStringLiteral("portable/settings.conf"));
    // The name goes in with the system's separators and must come out with forward slashes, the
    // form that Qt paths and the comparisons below use.
    qputenv("QUILLTAG_STORE_FILE", QFile::encodeName(QDir::toNativeSeparators(chosen)));
    QCOMPARE(SettingsStore::DefaultFileName(), chosen);
    QCOMPARE(SettingsStore::UserStore()->Location(), chosen);
    // The lock file sits beside the store, with the ending .lock in place of .conf, so two
    // programs with different store files do not share a lock.
    QCOMPARE(InstanceLock::LockFileName(),
             Folder->filePath(QStringLiteral("portable/settings.lock")));
    {
        SettingsStore store;
        store.WriteString(QStringLiteral("Options"), QStringLiteral("x"), QStringLiteral("1"));
        store.Close();
    }
    QVERIFY(QFile::exists(chosen));
    // The chosen file replaces the user's store; nothing may be written to both.
    QVERIFY(!QFile::exists(File));

    // A relative name is one in the working folder, and is shown as a full one.
    const QString previous = QDir::currentPath();
    // Restores the working folder on every way out, since a failing QCOMPARE returns at once.
    // Windows would also refuse to delete the temporary folder while it is the current one.
    const auto back = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(Folder->path()));
    qputenv("QUILLTAG_STORE_FILE", "relative.conf");
    // Compared through QDir::current() and not Folder, because the system may report the same
    // folder under another path when a link leads to it.
    QCOMPARE(SettingsStore::DefaultFileName(),
             QDir::current().filePath(QStringLiteral("relative.conf")));

    // Empty names no file: the user's store again.
    qputenv("QUILLTAG_STORE_FILE", "");
#ifdef Q_OS_WIN
    QCOMPARE(SettingsStore::UserStore()->Location(),
             QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Quilltag"));
#else
    QCOMPARE(SettingsStore::DefaultFileName(), File);
    QCOMPARE(SettingsStore::UserStore()->Location(), File);
#endif
}

// Columns: the stored text, whether it is a number, and its value. The value of an invalid row is
// not looked at.
void tst_Store::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "123" << true << 123;
    QTest::newRow("negative") << "-1" << true << -1;
    QTest::newRow("0x") << "0x7B" << true << 123;
    QTest::newRow("0X, lower-case digits") << "0X7b" << true << 123;
    QTest::newRow("dollar") << "$7B" << true << 123;
    // The minus sign stands before the dollar sign; 10 in hexadecimal is 16, so the result is -16.
    QTest::newRow("negative dollar") << "-$10" << true << -16;
    // Hexadecimal may fill all 32 bits and is then read as a signed number: every bit set is -1.
    QTest::newRow("all 32 bits") << "0xFFFFFFFF" << true << -1;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("beyond 32 bits") << "0x100000000" << false << 0;
    // Decimal text has to fit a signed 32-bit int: this is one above the largest, 2147483647,
    // while the row below is exactly the smallest.
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("smallest") << "-2147483648" << true << int(0x80000000);
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // Blanks are not skipped, and text after the digits is not cut off: the text has to be a
    // number as a whole.
    QTest::newRow("blank") << " 5" << false << 0;
    QTest::newRow("trailing text") << "5x" << false << 0;
}

// Runs each text through the parser alone and then through the store's readers, which replace
// invalid or missing values with the caller's default.
void tst_Store::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    int parsed = 0;
    QCOMPARE(ParseStoreInteger(text, parsed), valid);
    if (valid)
        QCOMPARE(parsed, value);

    // Never closed, so no file comes of it: the reads below are answered from what this pass has
    // just written.
    SettingsStore store(File, SettingsStore::Access::ReadWrite);
    store.WriteString(QStringLiteral("K"), QStringLiteral("v"), text);
    // 42 is the value of no row, so getting it back can only mean that the default was used.
    QCOMPARE(store.ReadInteger(QStringLiteral("K"), QStringLiteral("v"), 42), valid ? value : 42);
    QCOMPARE(store.ReadInteger(QStringLiteral("K"), QStringLiteral("missing"), 42), 42);
    // The default here is true, so an invalid text gives true while a valid 0 gives false.
    QCOMPARE(store.ReadBool(QStringLiteral("K"), QStringLiteral("v"), true),
             valid ? value != 0 : true);
}

// Keys and values that are awkward in INI text. The same rows serve weReadQSettingsValues for the
// opposite direction.
void tst_Store::qsettingsReadsOurValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "Tags/0/3/T/T"
                           << "B";
    QTest::newRow("root key") << "@Path"
                              << "/opt/my apps/quilltag";
    QTest::newRow("spaces in names") << "Options/Activate Hot Key"
                                     << "123";
    QTest::newRow("accented name") << "Find/Tëxt"
                                   << "x";
    // Must come back as an empty string and not count as missing; both readers ask with a default
    // that would give it away.
    QTest::newRow("empty") << "Tags/0/N"
                           << "";
    // Blanks at the ends of an unquoted value are dropped by an INI reader, so the value has to be
    // written in quotes.
    QTest::newRow("outer blanks") << "Tags/0/N"
                                  << "  padded  ";
    // Unquoted, the semicolon would begin a comment and the comma would make QSettings return a
    // list.
    QTest::newRow("INI punctuation") << "Tags/0/P"
                                     << "a;b,c=d#e [f]";
    QTest::newRow("quotes and backslash") << "Tags/0/P"
                                          << "href=\"C:\\dir\\x.htm\"";
    // QSettings marks encoded types with a leading @, so plain text that begins with one gets a
    // second @ in the file.
    QTest::newRow("leading at") << "Tags/0/N"
                                << "@Variant(x)";
    // With one more @ in front the file holds three, and reading takes off just one.
    QTest::newRow("two leading at") << "Tags/0/N"
                                    << "@@";
    QTest::newRow("line breaks and tab") << "Tags/0/H"
                                         << "a\r\nb\tc\n";
    // A \x escape takes in all hexadecimal digits that follow, so a plain c after \x01 would read
    // as \x1c; the writer has to escape such a letter too. The literal is split into pieces for
    // the same reason, as C++ reads its escapes in this way.
    QTest::newRow("control characters before hex digits") << "Tags/0/H"
                                                          << "\x01"
                                                             "c\x1f"
                                                             "F\x7f";
    QTest::newRow("beyond Latin-1") << "Tags/0/N"
                                    << "€ ✓ \U0001F600";
    // QSettings keeps root keys in a section named General, so a real group of that name needs a
    // different spelling in the file.
    QTest::newRow("a section named General") << "General/Name"
                                             << "x";
    QTest::newRow("a root key with a path") << "@Path/x"
                                            << "y";
    // Qt counts the no-break space as white space, so trimming would take it off like an ordinary
    // blank.
    QTest::newRow("no-break spaces at the ends") << "Tags/0/N"
                                                 << "\u00A0x\u00A0";
    // Half a pair has no UTF-8 form and must be written as an escape. It is put together from a
    // QChar because a string literal cannot hold it.
    QTest::newRow("half a surrogate pair") << "Tags/0/N" << QString(QChar(0xD83D)) + u'x';
}

// What the store writes must be the same string to QSettings and to a new store object.
void tst_Store::qsettingsReadsOurValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    {
        SettingsStore store(File, SettingsStore::Access::ReadWrite);
        const qsizetype slash = key.lastIndexOf(u'/');
        // The part after the last slash is the value's name, the rest its key: Tags/0/3/T/T splits
        // into Tags/0/3/T and T. Without a slash the key is empty and, as -1 + 1 is 0, the whole
        // text is the name.
        store.WriteString(slash < 0 ? QString() : key.first(slash), key.sliced(slash + 1), value);
        store.WriteString(QStringLiteral("Tags"), QStringLiteral("Saved"), QStringLiteral("1"));
        store.Close();
    }
    QSettings qsettings(File, QSettings::IniFormat);
    QCOMPARE(qsettings.status(), QSettings::NoError);
    // Checked before the text: a value with a badly written comma would come back as a
    // QStringList.
    QCOMPARE(qsettings.value(key).typeId(), QMetaType::QString);
    QCOMPARE(qsettings.value(key).toString(), value);
    // The row's value and Tags/Saved, nothing else: a badly escaped value could spill into a
    // further key or swallow its neighbour.
    QCOMPARE(qsettings.allKeys().size(), 2);

    SettingsStore again(File, SettingsStore::Access::ReadOnly);
    const qsizetype slash = key.lastIndexOf(u'/');
    QCOMPARE(again.ReadString(slash < 0 ? QString() : key.first(slash), key.sliced(slash + 1),
                              QStringLiteral("default")),
             value);
}

void tst_Store::weReadQSettingsValues_data()
{
    qsettingsReadsOurValues_data();
}

void tst_Store::weReadQSettingsValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A lone surrogate is replaced on the way through UTF-8, so the text comes back different and
    // the row is left out in this direction.
    if (QString::fromUtf8(value.toUtf8()) != value)
        QSKIP("QSettings itself cannot write half a surrogate pair");
    {
        // Has its own scope because QSettings writes the file in its destructor, at the latest,
        // and the store below reads it on opening.
        QSettings qsettings(File, QSettings::IniFormat);
        qsettings.setValue(key, value);
    }
    SettingsStore store(File, SettingsStore::Access::ReadOnly);
    const qsizetype slash = key.lastIndexOf(u'/');
    QCOMPARE(store.ReadString(slash < 0 ? QString() : key.first(slash), key.sliced(slash + 1),
                              QStringLiteral("default")),
             value);
}

// Spellings that the writer need not produce but the reader has to accept: CR LF, comments on
// lines of their own and after a value, and blanks around the equals sign. %40 is @, the backslash
// in 0\N parts key from name, and \x41 and octal \101 are both A. A quoted piece and the raw text
// after it join into one value.
void tst_Store::handWrittenText()
{
    QVERIFY(WriteTestFile(File, "; written by hand\r\n"
                                "[General]\r\n"
                                "%40Name = Quilltag  \r\n"
                                "\r\n"
                                "[Options]\r\n"
                                "Activate%20Hot%20Key=0x7B ; F12\r\n"
                                "# another comment\r\n"
                                "[Tags]\r\n"
                                "0\\N=\"quoted \\x41\\101\" and raw\r\n"));
    SettingsStore store(File, SettingsStore::Access::ReadOnly);
    QCOMPARE(store.ReadString(QString(), QStringLiteral("@Name"), QString()),
             QStringLiteral("Quilltag"));
    QCOMPARE(store.ReadInteger(QStringLiteral("Options"), QStringLiteral("Activate Hot Key"), 0),
             123);
    QCOMPARE(store.ReadString(QStringLiteral("Tags/0"), QStringLiteral("N"), QString()),
             QStringLiteral("quoted AA and raw"));
}

// Erasing A/B takes its own values and those of A/B/C. The value named B in key A stays, although
// its full path is also A/B: keys and values are different things.
void tst_Store::eraseKeyTakesOnlyItsSubtree()
{
    SettingsStore store(File, SettingsStore::Access::ReadWrite);
    // The neighbours share the beginning A/B but are no children of it. In character order - comes
    // just before the slash and 0 just after it, so they lie on both sides of the subtree and
    // catch a range that is one step too wide.
    const QStringList keys = {QStringLiteral("A"),     QStringLiteral("A/B"),
                              QStringLiteral("A/B/C"), QStringLiteral("A/BC"),
                              QStringLiteral("A/B-"),  QStringLiteral("A/B0")};
    for (const QString &key : keys)
        store.WriteString(key, QStringLiteral("v"), key);
    store.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("value named B"));
    store.EraseKey(QStringLiteral("A/B"));
    // Erasing a key that does not exist is allowed and changes nothing.
    store.EraseKey(QStringLiteral("Missing"));
    store.Close();

    QSettings qsettings(File, QSettings::IniFormat);
    QStringList left = qsettings.allKeys();
    left.sort();
    QCOMPARE(left,
             QStringList({QStringLiteral("A/B"), QStringLiteral("A/B-/v"), QStringLiteral("A/B0/v"),
                          QStringLiteral("A/BC/v"), QStringLiteral("A/v")}));
}

// Three passes: one closed, one abandoned after an erase, and one closed without a change. Only
// the first may touch the file.
void tst_Store::passWithoutCloseWritesNothing()
{
    {
        SettingsStore store(File, SettingsStore::Access::ReadWrite);
        store.WriteString(QStringLiteral("Options"), QStringLiteral("x"), QStringLiteral("1"));
        store.Close();
    }
    const QByteArray before = ReadTestFile(File);
    {
        SettingsStore interrupted(File, SettingsStore::Access::ReadWrite);
        interrupted.EraseKey(QStringLiteral("Options"));
    }
    QCOMPARE(ReadTestFile(File), before);
    {
        SettingsStore unchanged(File, SettingsStore::Access::ReadWrite);
        // With the file gone, any write by Close would bring it back, which makes "nothing
        // written" visible.
        QVERIFY(QFile::remove(File));
        unchanged.Close(); // nothing changed, nothing written
    }
    QVERIFY(!QFile::exists(File));
}

void tst_Store::brokenStore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("line without =") << QByteArray("[Options]\nShow Hint\n");
    QTest::newRow("unclosed section") << QByteArray("[Options\nShow%20Hint=1\n");
    // The bytes FF and FE occur nowhere in valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("[Options]\nx=\xFF\xFE\n");
    // The length is given because the content begins with a zero byte, where a plain C string
    // would end.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02=\x03", 5);
}

// What happens to an unreadable file depends on the access: a read-only store throws and leaves it
// in place, while a writable one moves it aside, starts empty and says so in its notice.
void tst_Store::brokenStore()
{
    QFETCH(QByteArray, content);
    QVERIFY(WriteTestFile(File, content));

    // Has to come before the writable store, which takes the file away from this name.
    QVERIFY_THROWS_EXCEPTION(FileAccessError, SettingsStore(File, SettingsStore::Access::ReadOnly));
    QCOMPARE(ReadTestFile(File), content);

    SettingsStore store(File, SettingsStore::Access::ReadWrite);
    QVERIFY(store.Notice().contains(QDir::toNativeSeparators(File)));
    QVERIFY(!QFile::exists(File));
    const QStringList aside =
        QDir(QFileInfo(File).absolutePath()).entryList({QStringLiteral("Quilltag.conf.broken-*")});
    QCOMPARE(aside.size(), 1);
    QVERIFY(store.Notice().contains(aside.first()));
    // The file set aside keeps its bytes unchanged, so the user can still recover something from
    // it.
    QCOMPARE(ReadTestFile(QFileInfo(File).absolutePath() + u'/' + aside.first()), content);
    QCOMPARE(store.ReadBool(QStringLiteral("Options"), QStringLiteral("Show Hint"), true), true);

    // A second broken file is kept too, under a name of its own.
    QVERIFY(WriteTestFile(File, content));
    SettingsStore second(File, SettingsStore::Access::ReadWrite);
    QCOMPARE(QDir(QFileInfo(File).absolutePath())
                 .entryList({QStringLiteral("Quilltag.conf.broken-*")})
                 .size(),
             2);
}

// The error must come from Close, the only step that writes, and the old file must outlive it byte
// for byte.
void tst_Store::readOnlyFolderKeepsPreviousStore()
{
    {
        SettingsStore store(File, SettingsStore::Access::ReadWrite);
        store.WriteString(QStringLiteral("Options"), QStringLiteral("x"), QStringLiteral("old"));
        store.Close();
    }
    const QByteArray before = ReadTestFile(File);

    // Opened and changed while the folder can still be written, so that only the writing itself
    // can fail.
    SettingsStore store(File, SettingsStore::Access::ReadWrite);
    store.WriteString(QStringLiteral("Options"), QStringLiteral("x"), QStringLiteral("new"));
    ReadOnlyFolder readOnly(QFileInfo(File).absolutePath());
    if (!readOnly.Active())
        QSKIP("this machine cannot make a folder read-only for this user");
    try {
        store.Close();
        // Reached only if Close did not throw. Without it, a failure that went unreported would
        // pass as success.
        QFAIL("no error raised");
    } catch (const FileAccessError &error) {
        QVERIFY2(error.Message.contains(QDir::toNativeSeparators(File)), qPrintable(error.Message));
    }
    QCOMPARE(ReadTestFile(File), before);
}

// No window system is needed, as the tests use only files, the environment and strings.
QTEST_GUILESS_MAIN(tst_Store)
#include "tst_store.moc"
