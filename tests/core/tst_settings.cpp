// SPDX-License-Identifier: GPL-3.0-or-later
// The options: first start, the value encodings, a full save and load, the identification
// values, the line lists of the store, and a store that cannot be written or read.
#include "IsolatedStore.h"
#include "ReadOnlyFolder.h"
#include "core/ApplicationKeys.h"
#include "core/QuilltagError.h"
#include "core/RegText.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Only the text of this path matters: firstStart expects it under @Path after conversion to native
// separators, and no test here creates a program there.
const QString ProgramPath = QStringLiteral("/opt/Quilltag/bin/quilltag");

// Options set away from those of a fresh Settings, so that a load or save that skips one of them
// shows up in a comparison. LibrarySaved is left alone, because the tests that care about it set
// or expect it themselves.
Settings Changed()
{
    Settings values;
    // A hot key is one number, the key's character code with modifier flags or-ed into it.
    values.ActivateHotKey = scCtrl | scAlt | 'Q';
    values.ShowEmptyItems = false;
    values.ShowHint = false;
    values.ShowPreview = false;
    values.HotKeysEnabled = false;
    values.CursorInsideEmptyTag = false;
    values.UnwrapWrapped = false;
    values.AutoRun = false;
    values.TagLabels = 0;
    values.TagCase = 2;
    // Zero is a real position: the default written for Left is -1, so 0 must not be taken for "not
    // set" on the way through the store.
    values.WindowLeft = 0;
    values.WindowTop = 10;
    values.WindowWidth = 640;
    values.WindowHeight = 480;
    values.TagSplit = 120;
    values.HintSplit = 40;
    // A negative number checks that the sign survives being stored as text.
    values.PreviewSplit = -7;
    values.FindInName = true;
    values.FindInHint = true;
    values.FindInTag = false;
    values.FindInParameters = true;
    values.FindInTextBefore = true;
    values.FindInTextAfter = true;
    return values;
}

} // namespace

// Checks loading and saving of the options from both sides of the store file. Qt Test runs init
// before each test function and each data row, so every check starts in an empty temporary folder.
// Some tests plant raw text with Store and look at what LoadSettings makes of it; others call
// SaveSettings or the line-list functions and read the file back through QSettings, which serves
// as an independent reader. The last group damages the file or locks its folder and checks the
// notice or error that comes out.
class tst_Settings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void firstStart();
    void saveAndLoadEveryField();
    void storedValues_data();
    void storedValues();
    void saveWritesEveryValue();
    void regText_data();
    void regText();
    void regStringsReplaceALongerList();
    void absurdCountReadsOnlyStoredLines();
    void failedSaveKeepsPreviousStore();
    void brokenStoreIsSetAsideAndReported();
    void applicationKeys_data();
    void applicationKeys();

private:
    // Must name the same file that the store picks by default after init; otherwise the raw reads
    // and writes here would miss what LoadSettings and SaveSettings use. Needs Folder, so it works
    // only once init has run.
    QString StoreFile() const { return Folder->filePath(QStringLiteral("Velmora/Quilltag.conf")); }
    // Plants text past the program's own writer, so malformed values can be tested too. The
    // QSettings object is a temporary: its destructor writes the file at the end of the statement,
    // before any load that follows.
    void Store(const QString &Key, const QString &Name, const QString &Value)
    {
        QSettings(StoreFile(), QSettings::IniFormat).setValue(Key + u'/' + Name, Value);
    }

    // Held by pointer so that init can swap in a new folder; the old QTemporaryDir then removes
    // its folder with everything in it.
    std::unique_ptr<QTemporaryDir> Folder;
};

// The folder has to exist first, since its path is what the default store is pointed at. Without
// this step the tests would read and overwrite the options of whoever runs them.
void tst_Settings::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    IsolateUserStore(Folder->path());
}

// An empty store must give the defaults, no notice, and a file that holds the identification
// values alone.
void tst_Settings::firstStart()
{
    // Starts from changed values, so a load that merely leaves a field alone when its value is
    // missing fails the comparison with Settings().
    Settings values = Changed();
    values.LibrarySaved = true;
    QCOMPARE(LoadSettings(values, ProgramPath), QString());
    QCOMPARE(values, Settings());
    // Fixes the default itself. The comparison above would still pass if the default of
    // LibrarySaved changed, as both sides would change together.
    QVERIFY(!values.LibrarySaved);
    QCOMPARE(values.ActivateHotKey, TShortCut(0x7B));
    // The cursor inside an empty tag and unwrapping are on until the user switches them off.
    QVERIFY(values.CursorInsideEmptyTag);
    QVERIFY(values.UnwrapWrapped);

    QSettings store(StoreFile(), QSettings::IniFormat);
    // Exactly three keys: loading writes who the program is, but none of the default options.
    // Those appear in the file only after SaveSettings.
    QCOMPARE(store.allKeys().size(), 3);
    QCOMPARE(store.value(QStringLiteral("@Name")).toString(), QStringLiteral("Quilltag"));
    // Written in the system's own form: backslashes on Windows.
    QCOMPARE(store.value(QStringLiteral("@Path")).toString(),
             QDir::toNativeSeparators(ProgramPath));
    QCOMPARE(store.value(QStringLiteral("@Version")).toString(), QStringLiteral("1.1"));
}

// Saving also marks the library as saved: the flag is not set in what goes in, yet it is true
// after the load. That is why the expected value differs from the saved one in this field.
void tst_Settings::saveAndLoadEveryField()
{
    const Settings changed = Changed();
    SaveSettings(changed);
    Settings loaded;
    LoadSettings(loaded, ProgramPath);
    QVERIFY(loaded.LibrarySaved);
    Settings expected = changed;
    expected.LibrarySaved = true;
    QCOMPARE(loaded, expected);
}

// Each row plants one raw text under key and name, then gives the field it should reach and the
// number expected there. Booleans are expected as 0 or 1 so that one int column serves all fields.
void tst_Settings::storedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");

    const QString options = QStringLiteral("Options");
    const QString hotKey = QStringLiteral("Activate Hot Key");
    QTest::newRow("hot key in hex") << options << hotKey << "0x7B"
                                    << "ActivateHotKey" << 123;
    // Text that is no number gives the default hot key, 0x7B or 123, and not 0.
    QTest::newRow("hot key not a number") << options << hotKey << "abc"
                                          << "ActivateHotKey" << 123;
    // 196731 is 0x3007B; dropping what lies above the low 16 bits leaves 0x7B, which is 123.
    QTest::newRow("hot key cut to 16 bits") << options << hotKey << "196731"
                                            << "ActivateHotKey" << (196731 & 0xFFFF);
    // A dollar sign marks hexadecimal just as 0x does. The result, 16465, differs from the
    // default, so it can only come from the stored text.
    QTest::newRow("hot key with dollar") << options << hotKey << "$4051"
                                         << "ActivateHotKey" << 0x4051;
    // Any number but 0 counts as true, and the field then holds plain true, so 1 is expected and
    // not 2.
    QTest::newRow("boolean 2 is true") << options << "Show Hint"
                                       << "2"
                                       << "ShowHint" << 1;
    QTest::newRow("boolean 0") << options << "Show Hint"
                               << "0"
                               << "ShowHint" << 0;
    // Empty text is not read as 0: it is no number, so the option keeps its own default, which is
    // on.
    QTest::newRow("empty boolean gives its default") << options << "Show Hint"
                                                     << ""
                                                     << "ShowHint" << 1;
    // The same fallback for an option whose default is off: unreadable text means the default of
    // that option, not a fixed true or false.
    QTest::newRow("find default false") << "Find"
                                        << "Name"
                                        << "x"
                                        << "FindInName" << 0;
    // Loading does not clamp or reject the number; code that uses TagCase must be ready for values
    // it does not know.
    QTest::newRow("tag case kept as stored") << options << "Tag Case"
                                             << "5"
                                             << "TagCase" << 5;
    QTest::newRow("tag labels") << options << "Tag Labels"
                                << "0"
                                << "TagLabels" << 0;
    QTest::newRow("window value 0 is a value") << "Window"
                                               << "Left"
                                               << "0"
                                               << "WindowLeft" << 0;
    QTest::newRow("negative window value") << "Window"
                                           << "Hint Split"
                                           << "-20"
                                           << "HintSplit" << -20;
    QTest::newRow("saved flag") << "Tags"
                                << "Saved"
                                << "1"
                                << "LibrarySaved" << 1;
}

// Plants the row's text, loads everything, and picks the one field the row names.
void tst_Settings::storedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(int, expected);

    Store(key, name, text);
    Settings values;
    LoadSettings(values, ProgramPath);
    // Turns a field name from the table into its value; the booleans become 0 or 1. A new row
    // about another field needs an entry here as well, or at() throws.
    const std::map<QString, int> fields = {
        {QStringLiteral("ActivateHotKey"), values.ActivateHotKey},
        {QStringLiteral("ShowHint"), values.ShowHint},
        {QStringLiteral("FindInName"), values.FindInName},
        {QStringLiteral("TagCase"), values.TagCase},
        {QStringLiteral("TagLabels"), values.TagLabels},
        {QStringLiteral("WindowLeft"), values.WindowLeft},
        {QStringLiteral("HintSplit"), values.HintSplit},
        {QStringLiteral("LibrarySaved"), values.LibrarySaved},
    };
    QCOMPARE(fields.at(field), expected);
}

// Compares the whole sorted list of keys, so a value that is no longer written fails the test, and
// so does an extra one. The @ values are absent because SaveSettings alone does not write them;
// loading does, as firstStart shows.
void tst_Settings::saveWritesEveryValue()
{
    Settings values;
    values.ActivateHotKey = scAlt | 'A';
    SaveSettings(values);

    QSettings store(StoreFile(), QSettings::IniFormat);
    QStringList keys = store.allKeys();
    keys.sort();
    const QStringList expected = {
        QStringLiteral("Find/Hint"),
        QStringLiteral("Find/Name"),
        QStringLiteral("Find/Parameters"),
        QStringLiteral("Find/Tag"),
        QStringLiteral("Find/Text after"),
        QStringLiteral("Find/Text before"),
        QStringLiteral("Options/Activate Hot Key"),
        QStringLiteral("Options/Auto Run"),
        QStringLiteral("Options/Cursor Inside Empty Tag"),
        QStringLiteral("Options/Hot Keys"),
        QStringLiteral("Options/Show Empty Items"),
        QStringLiteral("Options/Show Hint"),
        QStringLiteral("Options/Show Preview"),
        QStringLiteral("Options/Tag Case"),
        QStringLiteral("Options/Tag Labels"),
        QStringLiteral("Options/Unwrap Wrapped Selection"),
        QStringLiteral("Options/Write Desktop Shortcuts"),
        QStringLiteral("Tags/Saved"),
        QStringLiteral("Window/Height"),
        QStringLiteral("Window/Hint Split"),
        QStringLiteral("Window/Left"),
        QStringLiteral("Window/Preview Split"),
        QStringLiteral("Window/Tag Split"),
        QStringLiteral("Window/Top"),
        QStringLiteral("Window/Width"),
    };
    QCOMPARE(keys, expected);
    // Numbers are written in decimal, although hexadecimal is understood on reading: 32833 is
    // 0x8041, the Alt flag 0x8000 with 0x41 for A.
    QCOMPARE(store.value(QStringLiteral("Options/Activate Hot Key")).toString(),
             QStringLiteral("32833"));
    QCOMPARE(store.value(QStringLiteral("Tags/Saved")).toString(), QStringLiteral("1"));
    QCOMPARE(store.value(QStringLiteral("Window/Left")).toString(), QStringLiteral("-1"));
    QCOMPARE(store.value(QStringLiteral("Find/Tag")).toString(), QStringLiteral("1"));
}

// Columns: the text given, the lines that should lie in the store, and the text read back. Reading
// ends every line with CR LF, so the text can come back different from what went in.
void tst_Settings::regText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("one line") << "x" << QStringList{QStringLiteral("x")} << "x\r\n";
    // Empty text is a list of no lines, not one empty line, and so reads back empty.
    QTest::newRow("empty") << "" << QStringList() << "";
    // The final break ends the third line and does not begin a fourth, empty one.
    QTest::newRow("three lines, final break")
        << "a\r\nb\r\nc\r\n"
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << "a\r\nb\r\nc\r\n";
    QTest::newRow("lone LF") << "a\nb" << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                             << "a\r\nb\r\n";
    // Two CRs in a row are two breaks, so an empty line lies between a and b and has to be kept.
    QTest::newRow("lone CR and an empty line")
        << "a\r\rb" << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
        << "a\r\n\r\nb\r\n";
}

// Writes a text as a line list, checks the raw layout through QSettings, then reads it back
// through the program's own reader.
void tst_Settings::regText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, stored);
    QFETCH(QString, readBack);
    {
        SettingsStore store;
        WriteRegText(store, QStringLiteral("Tags/0/0/L"), QStringLiteral("B"), text);
        // Close is what puts the changes on disk; the raw reader below would find nothing without
        // it.
        store.Close();
    }
    QSettings raw(StoreFile(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("Tags/0/0/L/B"));
    // Layout of a list: C holds the number of lines, and the lines lie beside it under the names
    // 0, 1, 2 and so on.
    QStringList expectedKeys = {QStringLiteral("C")};
    for (qsizetype i = 0; i < stored.size(); ++i) {
        expectedKeys << QString::number(i);
        QCOMPARE(raw.value(QString::number(i)).toString(), stored[i]);
    }
    QStringList keys = raw.allKeys();
    keys.sort();
    expectedKeys.sort();
    // Needed besides the comparison of values: QSettings gives an empty string for a missing key,
    // so an empty line that was never written would pass the loop above.
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(raw.value(QStringLiteral("C")).toString(), QString::number(stored.size()));

    SettingsStore store(SettingsStore::Access::ReadOnly);
    QCOMPARE(ReadRegText(store, QStringLiteral("Tags/0/0/L"), QStringLiteral("B")), readBack);
}

void tst_Settings::regStringsReplaceALongerList()
{
    SettingsStore store;
    const QString key = QStringLiteral("Tags/1/1/L/A");
    WriteRegStrings({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4"), QStringLiteral("5")},
                    store, key);
    WriteRegStrings({QStringLiteral("one"), QStringLiteral("two")}, store, key);
    store.Close();

    QSettings raw(StoreFile(), QSettings::IniFormat);
    raw.beginGroup(key);
    QStringList keys = raw.allKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("C")}));
    QCOMPARE(ReadRegStrings(SettingsStore(SettingsStore::Access::ReadOnly), key),
             QStringList({QStringLiteral("one"), QStringLiteral("two")}));
}

// The count in the store cannot be believed: C claims two thousand million lines while two are
// there. The reader must be bound by what is stored, or it would fill memory with empty lines.
void tst_Settings::absurdCountReadsOnlyStoredLines()
{
    const QString key = QStringLiteral("Tags/2/2/L/B");
    Store(key, QStringLiteral("C"), QStringLiteral("2000000000"));
    Store(key, QStringLiteral("0"), QStringLiteral("first"));
    Store(key, QStringLiteral("1"), QStringLiteral("second"));
    const QStringList lines = ReadRegStrings(SettingsStore(SettingsStore::Access::ReadOnly), key);
    // Three values lie under the key, C included, so up to one surplus line is accepted; the two
    // real lines must come first and in order.
    QVERIFY(lines.size() <= 3);
    QCOMPARE(lines.mid(0, 2), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

// A save that cannot write must raise FileAccessError naming the file, and leave both the old file
// and the values in memory as they were.
void tst_Settings::failedSaveKeepsPreviousStore()
{
    SaveSettings(Changed());
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    ReadOnlyFolder readOnly(QFileInfo(StoreFile()).absolutePath());
    // Where the write protection does not hold, as for root on Linux, the save would succeed and
    // the test would prove nothing.
    if (!readOnly.Active())
        QSKIP("this machine cannot make a folder read-only for this user");
    // Default values, unlike the Changed() ones on disk, so a write that got through would show in
    // the bytes compared below.
    Settings values;
    try {
        SaveSettings(values);
        QFAIL("no error raised");
    } catch (const FileAccessError &error) {
        QVERIFY2(error.Message.contains(QDir::toNativeSeparators(StoreFile())),
                 qPrintable(error.Message));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(values, Settings()); // the values in memory are untouched
}

// One damaged line costs the whole store: the file is renamed, not repaired, and loading goes on
// with defaults.
void tst_Settings::brokenStoreIsSetAsideAndReported()
{
    SaveSettings(Changed());
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::Append));
    // A section header without its closing bracket makes the file unreadable as INI text.
    file.write("[Options\n");
    file.close();

    Settings values;
    const QString notice = LoadSettings(values, ProgramPath);
    QVERIFY(notice.contains(QDir::toNativeSeparators(StoreFile())));
    // The good values saved before the damage are not picked out of the broken file; all fields
    // are at their defaults.
    QCOMPARE(values, Settings());
    QCOMPARE(QDir(QFileInfo(StoreFile()).absolutePath())
                 .entryList({QStringLiteral("Quilltag.conf.broken-*")})
                 .size(),
             1);
    // Told once: the next start finds a good store again.
    QCOMPARE(LoadSettings(values, ProgramPath), QString());
}

// An empty entryClass means that the user has no entry of their own. The enum values travel as int
// to keep the column a plain type.
void tst_Settings::applicationKeys_data()
{
    QTest::addColumn<QString>("entryClass");
    QTest::addColumn<QString>("entryKeys");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<int>("expected");
    const int insert = int(CopyPasteKeys::InsertKeys);
    const int ctrlShift = int(CopyPasteKeys::CtrlShiftLetters);
    const int primary = int(CopyPasteKeys::PrimarySelection);
    QTest::newRow("shipped terminal, any case") << ""
                                                << ""
                                                << "Xfce4-terminal" << ctrlShift;
    QTest::newRow("shipped Wayland app id") << ""
                                            << ""
                                            << "org.wezfurlong.wezterm" << ctrlShift;
    QTest::newRow("xterm reads the primary selection") << ""
                                                       << ""
                                                       << "XTerm" << primary;
    QTest::newRow("any other program") << ""
                                       << ""
                                       << "Mousepad" << insert;
    QTest::newRow("no class known") << ""
                                    << ""
                                    << "" << insert;
    // Letter case is ignored in the window class and the keys text, and blanks around the keys
    // text are dropped.
    QTest::newRow("the user's own program") << "Sakura"
                                            << " Ctrl+Shift "
                                            << "sakura" << ctrlShift;
    QTest::newRow("the user over the shipped table") << "kitty"
                                                     << "insert"
                                                     << "kitty" << insert;
    // An entry with unknown keys counts as no entry at all. XTerm therefore falls back to its
    // shipped keys, not to the Insert keys that unknown programs get.
    QTest::newRow("keys of no known name left out") << "XTerm"
                                                    << "ctrl+q"
                                                    << "XTerm" << primary;
}

// Looks up the keys for a window class after loading, then saves and loads again to see that the
// user's entries survive.
void tst_Settings::applicationKeys()
{
    QFETCH(QString, entryClass);
    QFETCH(QString, entryKeys);
    QFETCH(QString, windowClass);
    QFETCH(int, expected);
    // Rows without a user entry must leave the section out of the store, so that only the shipped
    // table decides.
    if (!entryClass.isEmpty())
        Store(QStringLiteral("Application Keys"), entryClass, entryKeys);
    Settings values;
    LoadSettings(values, ProgramPath);
    // The map from the settings is wrapped in the lookup class of the same name, which adds the
    // shipped table and the default.
    QCOMPARE(int(ApplicationKeys(values.ApplicationKeys).For(windowClass)), expected);

    // The user's entries stay in the store when the program writes its options.
    SaveSettings(values);
    Settings again;
    LoadSettings(again, ProgramPath);
    QCOMPARE(again.ApplicationKeys, values.ApplicationKeys);
}

// Runs under a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
