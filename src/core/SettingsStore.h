// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IniText.h"
#include "core/store/IniFileStore.h"
#include "core/store/StoreBackend.h"

#include <QString>
#include <QStringList>

#include <memory>

// One pass over the per-user store: the INI file Velmora/Quilltag.conf in the user's config
// folder on Linux, the key HKEY_CURRENT_USER\Software\Velmora\Quilltag on Windows, or on
// either the INI file that QUILLTAG_STORE_FILE names (tests, portable runs). Opening
// reads the whole store; Close writes back what changed, the file in one atomic step. A pass
// left without Close (an error interrupted it) changes nothing.
//
// Keys are paths below the program's key ("Options", "Tags/0/3"); a value lives in a key under
// a name. Every value is a string.
class SettingsStore
{
public:
    using Access = StoreAccess;

    // Opens the user's store. A file that cannot be read or parsed is set aside under a new
    // name for a read-write pass (see Notice), and is an error for a read-only one.
    explicit SettingsStore(Access Mode = Access::ReadWrite);
    // Opens the INI store in FileName.
    SettingsStore(const QString &FileName, Access Mode);
    SettingsStore(std::unique_ptr<StoreBackend> Store, Access Mode);
    ~SettingsStore();

    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The INI file of the user's store: the one that QUILLTAG_STORE_FILE names, else
    // Velmora/Quilltag.conf in the config folder (XDG_CONFIG_HOME), the store on Linux only. The
    // instance lock lives beside it on every system.
    static QString DefaultFileName() { return IniFileStore::DefaultFileName(); }
    // The user's store on this system.
    static std::unique_ptr<StoreBackend> UserStore();

    // The file or registry key, for messages.
    QString Location() const;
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

    // Writes the changes of this pass; throws FileAccessError naming the store.
    void Close();

private:
    static QString Path(const QString &Key, const QString &Name);

    std::unique_ptr<StoreBackend> Backend;
    QString OpeningNotice;
    // What the store held at the opening (or the last Close), and what it holds now.
    IniValues Loaded;
    IniValues Values;
    // Where the next write is expected: passes write keys mostly in order, and a right hint
    // makes the insert cheap.
    IniValues::iterator WriteHint = Values.end();
    bool Changed = false;
};

// Integers of the store: an optional "-", then decimal digits, "$" and hex digits, or (for
// texts longer than two characters) "0x" or "0X" and hex digits, all within 32 bits.
bool ParseStoreInteger(QStringView Text, int &Value);
