// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user store in the Windows registry, in a key of the test's own below
// HKEY_CURRENT_USER: what a pass writes comes back, keys that are emptied go, values a pass did
// not change stay as they were, and a library that the earlier program stored loads.
#include <qt_windows.h>

#include "core/QuilltagError.h"
#include "core/SettingsStore.h"
#include "core/TTag.h"
#include "core/TTags.h"
#include "core/store/RegistryStore.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// Runs SettingsStore passes over a registry key made for the test and inspects the result with the
// Windows functions directly, so that the store is not checked by its own reading alone. Open
// starts a pass on that key, WriteRaw plants values from outside, and KeyExists and ValueType look
// at what is there afterwards. init and cleanup delete the key around each test. A writing pass
// has to end with Close before the test looks at the registry or opens the next pass.
const wchar_t *Wide(const QString &Text)
{
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be passed unchanged. The pointer
    // belongs to Text: a temporary like Key + "\\Options" lives until the end of the full call
    // expression, but the pointer must not be stored beyond it.
    return reinterpret_cast<const wchar_t *>(Text.utf16());
}

// Writes a value as the earlier program did, without the store.
void WriteRaw(const QString &Key, const QString &Name, const QString &Value)
{
    HKEY key = nullptr;
    // Creates any missing keys along the path as well, so callers can name a deep key at once.
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(Key), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                             &key, nullptr),
             ERROR_SUCCESS);
    // The size is in bytes and includes the terminating null: "Format" takes (6 + 1) * 2 = 14.
    QCOMPARE(RegSetValueExW(key, Wide(Name), 0, REG_SZ,
                            reinterpret_cast<const BYTE *>(Value.utf16()),
                            static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t))),
             ERROR_SUCCESS);
    RegCloseKey(key);
}

bool KeyExists(const QString &Key)
{
    HKEY key = nullptr;
    // Any failure to open counts as absent, not just a missing key.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(Key), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The type of a value, 0 when it is missing.
DWORD ValueType(const QString &Key, const QString &Name)
{
    DWORD type = 0;
    // With no buffer given, the call reports the type without copying data, and RRF_RT_ANY accepts
    // every type.
    if (RegGetValueW(HKEY_CURRENT_USER, Wide(Key), Wide(Name), RRF_RT_ANY, &type, nullptr,
                     nullptr) != ERROR_SUCCESS)
        return 0;
    return type;
}

} // namespace

class tst_RegistryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void passWritesWhatTheNextOneReads();
    void erasedKeysLeaveTheRegistry();
    void unchangedValuesAreNotRewritten();
    void earlierProgramsLibraryLoads();
    void userStoreIsTheRegistry();

private:
    SettingsStore Open(SettingsStore::Access Mode = SettingsStore::Access::ReadWrite) const
    {
        // Each call makes a new RegistryStore, owned by the returned SettingsStore, so a second
        // pass has to read what the first one left in the registry.
        return SettingsStore(std::make_unique<RegistryStore>(Key), Mode);
    }

    // The path below HKEY_CURRENT_USER, without the root's name; init sets it before each test.
    QString Key;
};

void tst_RegistryStore::init()
{
    // The process id keeps test runs that happen at the same time out of each other's keys.
    Key = QStringLiteral("Software\\Velmora\\QuilltagTest-%1")
              .arg(QCoreApplication::applicationPid());
    // Clears what an aborted run with the same process id may have left. Usually there is no such
    // key, so the result is not checked.
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(Key));
}

void tst_RegistryStore::cleanup()
{
    // QTest calls this after a failed test too, so no test key stays behind. The call removes the
    // key itself along with everything below it.
    RegDeleteTreeW(HKEY_CURRENT_USER, Wide(Key));
}

void tst_RegistryStore::passWritesWhatTheNextOneReads()
{
    {
        SettingsStore store = Open();
        QCOMPARE(store.Location(), QStringLiteral("HKEY_CURRENT_USER\\") + Key);
        // An empty key name addresses the store's own key rather than one below it.
        store.WriteString(QString(), QStringLiteral("Top"), QStringLiteral("at the key itself"));
        store.WriteString(QStringLiteral("Tags/0/3"), QStringLiteral("N"),
                          QStringLiteral("Fett \u00e4\u20ac"));
        store.WriteInteger(QStringLiteral("Options"), QStringLiteral("HotKey"), 0x7B);
        store.WriteString(QStringLiteral("Options"), QStringLiteral("Empty"), QString());
        store.Close();
    }
    // The slashes of a store key become levels in the registry, and the integer written as HotKey
    // is stored as text like the rest.
    QCOMPARE(ValueType(Key + QStringLiteral("\\Tags\\0\\3"), QStringLiteral("N")), DWORD(REG_SZ));
    QCOMPARE(ValueType(Key + QStringLiteral("\\Options"), QStringLiteral("HotKey")), DWORD(REG_SZ));
    const SettingsStore again = Open(SettingsStore::Access::ReadOnly);
    QCOMPARE(again.ReadString(QString(), QStringLiteral("Top"), QString()),
             QStringLiteral("at the key itself"));
    QCOMPARE(again.ReadString(QStringLiteral("Tags/0/3"), QStringLiteral("N"), QString()),
             QStringLiteral("Fett \u00e4\u20ac"));
    QCOMPARE(again.ReadInteger(QStringLiteral("Options"), QStringLiteral("HotKey"), 0), 0x7B);
    // The default "missing" tells a stored empty string from an absent value, which would return
    // the default.
    QCOMPARE(again.ReadString(QStringLiteral("Options"), QStringLiteral("Empty"),
                              QStringLiteral("missing")),
             QString());
    // The names come back as Empty, HotKey although HotKey was written first.
    QCOMPARE(again.ValueNames(QStringLiteral("Options")),
             QStringList({QStringLiteral("Empty"), QStringLiteral("HotKey")}));
}

void tst_RegistryStore::erasedKeysLeaveTheRegistry()
{
    {
        SettingsStore store = Open();
        store.WriteString(QStringLiteral("Tags/0/3"), QStringLiteral("N"), QStringLiteral("b"));
        store.WriteString(QStringLiteral("Tags/0/3/T"), QStringLiteral("T"), QStringLiteral("b"));
        store.WriteString(QStringLiteral("Tags/0/4"), QStringLiteral("N"), QStringLiteral("i"));
        store.WriteString(QStringLiteral("Tags/1"), QStringLiteral("N"), QStringLiteral("g"));
        store.Close();
    }
    {
        SettingsStore store = Open();
        // Erasing and then writing the same key in one pass must keep the new value while the old
        // subkeys 3 and 4 go; the order of the two calls matters. Tags/1 gets nothing new, so its
        // key must disappear entirely.
        store.EraseKey(QStringLiteral("Tags/0"));
        store.WriteString(QStringLiteral("Tags/0"), QStringLiteral("N"), QStringLiteral("new"));
        store.EraseKey(QStringLiteral("Tags/1"));
        store.Close();
    }
    QVERIFY(!KeyExists(Key + QStringLiteral("\\Tags\\0\\3")));
    QVERIFY(!KeyExists(Key + QStringLiteral("\\Tags\\0\\4")));
    QVERIFY(!KeyExists(Key + QStringLiteral("\\Tags\\1")));
    const SettingsStore again = Open(SettingsStore::Access::ReadOnly);
    QCOMPARE(again.ReadString(QStringLiteral("Tags/0"), QStringLiteral("N"), QString()),
             QStringLiteral("new"));
    QCOMPARE(again.ValueCount(QStringLiteral("Tags/0/3")), 0);
}

// A pass touches only what it changed: a value of another type that it read and left alone
// keeps its type.
void tst_RegistryStore::unchangedValuesAreNotRewritten()
{
    HKEY key = nullptr;
    QCOMPARE(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(Key + QStringLiteral("\\Options")), 0, nullptr,
                             0, KEY_SET_VALUE, nullptr, &key, nullptr),
             ERROR_SUCCESS);
    const DWORD number = 12;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                   sizeof number);
    RegCloseKey(key);
    {
        SettingsStore store = Open();
        QCOMPARE(store.ReadInteger(QStringLiteral("Options"), QStringLiteral("Number"), 0), 12);
        // Writing a second value into the same key makes the pass change Options, so Number is at
        // risk if the key were written back as a whole.
        store.WriteString(QStringLiteral("Options"), QStringLiteral("Other"), QStringLiteral("x"));
        store.Close();
    }
    // Had the pass rewritten Number, it would now be text, since the store writes integers as
    // REG_SZ.
    QCOMPARE(ValueType(Key + QStringLiteral("\\Options"), QStringLiteral("Number")),
             DWORD(REG_DWORD));
}

void tst_RegistryStore::earlierProgramsLibraryLoads()
{
    const QString tag = Key + QStringLiteral("\\Tags\\0\\3");
    WriteRaw(Key + QStringLiteral("\\Tags\\0"), QStringLiteral("N"), QStringLiteral("Format"));
    WriteRaw(tag, QStringLiteral("N"), QStringLiteral("Teletype"));
    WriteRaw(tag, QStringLiteral("H"), QStringLiteral("Fixed-width text"));
    // A dollar sign marks a hexadecimal number here, so this must load as 0x6054, which is 24660.
    WriteRaw(tag, QStringLiteral("K"), QStringLiteral("$6054"));
    WriteRaw(tag, QStringLiteral("M"), QStringLiteral("0"));
    WriteRaw(tag + QStringLiteral("\\T"), QStringLiteral("T"), QStringLiteral("tt"));
    WriteRaw(tag + QStringLiteral("\\T"), QStringLiteral("P"), QStringLiteral("class=\"x\""));
    TTags library;
    library.LoadFromRegistry(Open(SettingsStore::Access::ReadOnly));
    // Slot keys 0 and 3 stand at positions 0 and 3 of their lists.
    const TTag &loaded = *library.GroupList[0]->TagList[3];
    QCOMPARE(library.GroupList[0]->Name, QStringLiteral("Format"));
    QCOMPARE(loaded.Name, QStringLiteral("Teletype"));
    QCOMPARE(loaded.Hint, QStringLiteral("Fixed-width text"));
    QCOMPARE(loaded.HotKey, TShortCut(0x6054));
    QCOMPARE(loaded.HtmlTag, QStringLiteral("tt"));
    QCOMPARE(loaded.Params, QStringLiteral("class=\"x\""));
}

void tst_RegistryStore::userStoreIsTheRegistry()
{
    // Unless a store file is named in its place, as the other suites do.
    qunsetenv("QUILLTAG_STORE_FILE");
    // Just the location is asked for, so the test writes no values to the user's real key.
    QCOMPARE(SettingsStore::UserStore()->Location(),
             QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Quilltag"));
}

QTEST_GUILESS_MAIN(tst_RegistryStore)
#include "tst_registry_store.moc"
