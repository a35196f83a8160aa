// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IniText.h"

#include <QString>
#include <QStringList>

// One pass over the per-user store, the INI file Velmora/Quilltag.conf in the user's config
// folder. Opening reads the whole file; Close writes it back in one atomic step when something
// changed. A pass left without Close (an error interrupted it) changes nothing on disk.
//
// Keys are paths below the program's key ("Options", "Tags/0/3"); a value lives in a key under
// a name. Every value is a string.
class SettingsStore
{
public:
    enum class Access
    {
        ReadOnly,
        ReadWrite
    };

    // Opens the user's store. A file that cannot be read or parsed is set aside under a new
    // name for a read-write pass (see Notice), and is an error for a read-only one.
    explicit SettingsStore(Access Mode = Access::ReadWrite);
    // Opens the store in FileName.
    SettingsStore(const QString &FileName, Access Mode);

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The user's store: Velmora/Quilltag.conf in the config folder (XDG_CONFIG_HOME).
    static QString DefaultFileName();

    const QString &FileName() const { return StoreFile; }
    // What the user must be told about this opening, or empty: a store set aside as broken.
    const QString &Notice() const { return OpeningNotice; }

    QString ReadString(const QString &Key, const QString &Name, const QString &Default) const;
    // Decimal text, "0x" or "$" hexadecimal; missing, empty or unparsable gives Default.
    int ReadInteger(const QString &Key, const QString &Name, int Default) const;
    // Any non-zero number is true.
    bool ReadBool(const QString &Key, const QString &Name, bool Default) const;
    // How many values Key holds itself, those of its subkeys not counted, and their names.
    int ValueCount(const QString &Key) const;
    QStringList ValueNames(const QString &Key) const;

    void WriteString(const QString &Key, const QString &Name, const QString &Value);
    void WriteInteger(const QString &Key, const QString &Name, int Value);
    void WriteBool(const QString &Key, const QString &Name, bool Value);
    // Removes the key with all its values and subkeys; nothing happens when it does not exist.
    void EraseKey(const QString &Key);

    // Writes the changes of this pass atomically; throws FileAccessError naming the file.
    void Close();

private:
    void Open(Access Mode);
    static QString Path(const QString &Key, const QString &Name);

    QString StoreFile;
    QString OpeningNotice;
    IniValues Values;
    // Where the next write is expected: passes write keys mostly in order, and a right hint
    // makes the insert cheap.
    IniValues::iterator WriteHint = Values.end();
    bool Changed = false;
};

// Integers of the store: an optional "-", then decimal digits, "$" and hex digits, or (for
// texts longer than two characters) "0x" or "0X" and hex digits, all within 32 bits.
bool ParseStoreInteger(QStringView Text, int &Value);
