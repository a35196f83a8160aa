// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include "core/store/IniFileStore.h"
#ifdef Q_OS_WIN
#include "core/store/RegistryStore.h"
#endif

#include <limits>

namespace {

// Adds up the digits in 64 bits and fails on empty text, a foreign character or a value above 32
// bits. Magnitude may hold a partial sum after a failure, so callers use it only on success.
bool ParseDigits(QStringView Digits, int Base, qint64 &Magnitude)
{
    if (Digits.isEmpty())
        return false;
    Magnitude = 0;
    for (const QChar c : Digits) {
        // A character that is no digit becomes Base itself, so the one test below rejects it
        // together with digits too large for the base: "a" is 10, which fails in base 10.
        const int digit = c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                          : c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                   : Base;
        if (digit >= Base)
            return false;
        Magnitude = Magnitude * Base + digit;
        // Tested after each digit, so the sum stays far below the 64-bit limit however long the
        // text is.
        if (Magnitude > 0xFFFFFFFFLL)
            return false;
    }
    return true;
}

} // namespace

// Value is written only on success; a caller's earlier value survives a failure.
bool ParseStoreInteger(QStringView Text, int &Value)
{
    qint64 magnitude = 0;
    if (Text.size() > 2 && (Text.startsWith(u"0x") || Text.startsWith(u"0X"))) {
        if (!ParseDigits(Text.sliced(2), 16, magnitude))
            return false;
        Value = static_cast<int>(static_cast<quint32>(magnitude)); // as 32 bits, like $FFFFFFFF
        return true;
    }
    // The sign comes off after the "0x" test and before the "$" test, so "-$10" gives -16 while
    // "-0x10" fails at its "x".
    const bool negative = Text.startsWith(u'-');
    if (negative)
        Text = Text.sliced(1);
    if (Text.startsWith(u'$')) {
        if (!ParseDigits(Text.sliced(1), 16, magnitude))
            return false;
        const auto bits = static_cast<int>(static_cast<quint32>(magnitude));
        Value = negative ? -bits : bits;
        return true;
    }
    if (!ParseDigits(Text, 10, magnitude))
        return false;
    const qint64 signedValue = negative ? -magnitude : magnitude;
    // ParseDigits lets through up to 4294967295, so decimals need the narrower check:
    // "-2147483648" passes and "2147483648" fails, whereas "0x80000000" wraps to a negative
    // number.
    if (signedValue < std::numeric_limits<int>::min() ||
        signedValue > std::numeric_limits<int>::max())
        return false;
    Value = static_cast<int>(signedValue);
    return true;
}

SettingsStore::SettingsStore(Access Mode) : SettingsStore(UserStore(), Mode) {}

SettingsStore::SettingsStore(const QString &FileName, Access Mode)
    : SettingsStore(std::make_unique<IniFileStore>(FileName), Mode)
{}

SettingsStore::SettingsStore(std::unique_ptr<StoreBackend> Store, Access Mode)
    : Backend(std::move(Store))
{
    Loaded = Backend->Load(Mode, OpeningNotice);
    Values = Loaded;
    // The assignment replaced the map's contents, so the hint is taken afresh from the filled map.
    WriteHint = Values.end();
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<StoreBackend> SettingsStore::UserStore()
{
#ifdef Q_OS_WIN
    // The registry key, unless QUILLTAG_STORE_FILE names a file to keep the store in instead.
    if (!IniFileStore::ChosenFileName().isEmpty())
        return std::make_unique<IniFileStore>(IniFileStore::ChosenFileName());
    return std::make_unique<RegistryStore>();
#else
    return std::make_unique<IniFileStore>(IniFileStore::DefaultFileName());
#endif
}

QString SettingsStore::Location() const
{
    return Backend->Location();
}

QString SettingsStore::Path(const QString &Key, const QString &Name)
{
    // No leading "/" for an empty key: the bare name is the path that the INI form puts in
    // [General].
    if (Key.isEmpty())
        return Name;
    QString path;
    path.reserve(Key.size() + 1 + Name.size());
    path += Key;
    path += u'/';
    path += Name;
    return path;
}

QString SettingsStore::ReadString(const QString &Key, const QString &Name,
                                  const QString &Default) const
{
    const auto found = Values.find(Path(Key, Name));
    return found == Values.end() ? Default : found->second;
}

int SettingsStore::ReadInteger(const QString &Key, const QString &Name, int Default) const
{
    const auto found = Values.find(Path(Key, Name));
    int value = 0;
    if (found == Values.end() || !ParseStoreInteger(found->second, value))
        return Default;
    return value;
}

bool SettingsStore::ReadBool(const QString &Key, const QString &Name, bool Default) const
{
    // The default passes through as 1 or 0, so text that is no number, such as "true", also yields
    // Default.
    return ReadInteger(Key, Name, Default ? 1 : 0) != 0;
}

int SettingsStore::ValueCount(const QString &Key) const
{
    int count = 0;
    const qsizetype prefixLength = Key.size() + 1;
    // For "Tags/0" the range takes in "Tags/0/C" and "Tags/0/3/C", but not "Tags/01/C".
    for (auto it = Values.lower_bound(Key + u'/'), end = Values.lower_bound(Key + u'0'); it != end;
         ++it) {
        // A further "/" marks a value of a subkey: below "Tags/0", "C" counts and "3/C" does not.
        if (QStringView(it->first).sliced(prefixLength).indexOf(u'/') < 0)
            ++count;
    }
    return count;
}

QStringList SettingsStore::ValueNames(const QString &Key) const
{
    QStringList names;
    const qsizetype prefixLength = Key.size() + 1;
    // Names come in the map's text order, so "10" stands before "2".
    for (auto it = Values.lower_bound(Key + u'/'), end = Values.lower_bound(Key + u'0'); it != end;
         ++it) {
        const QStringView name = QStringView(it->first).sliced(prefixLength);
        if (name.indexOf(u'/') < 0)
            names << name.toString();
    }
    return names;
}

void SettingsStore::WriteString(const QString &Key, const QString &Name, const QString &Value)
{
    // The hint moves just behind the written entry, where the next path in order belongs. A wrong
    // hint costs only time, not correctness.
    WriteHint = std::next(Values.insert_or_assign(WriteHint, Path(Key, Name), Value));
    Changed = true;
}

void SettingsStore::WriteInteger(const QString &Key, const QString &Name, int Value)
{
    WriteString(Key, Name, QString::number(Value));
}

void SettingsStore::WriteBool(const QString &Key, const QString &Name, bool Value)
{
    WriteString(Key, Name, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::EraseKey(const QString &Key)
{
    // Every path below Key starts with Key and "/", and "0" is the character after "/".
    const auto first = Values.lower_bound(Key + u'/');
    const auto last = Values.lower_bound(Key + u'0');
    if (first != last) {
        // The old hint may point into the erased range, so it must be replaced; the position after
        // the gap also suits rewriting the same key.
        WriteHint = Values.erase(first, last);
        Changed = true;
    }
}

void SettingsStore::Close()
{
    if (!Changed)
        return;
    // The backend gets both the old and the new state. If it throws, Loaded and Changed stay as
    // they were, so a later Close tries the same changes again.
    Backend->Save(Loaded, Values);
    Loaded = Values;
    Changed = false;
}
