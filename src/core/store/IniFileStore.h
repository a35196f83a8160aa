// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/StoreBackend.h"

// The store as an INI file that QSettings can read too, written atomically as a whole.
class IniFileStore : public StoreBackend
{
public:
    explicit IniFileStore(const QString &Name);

    // Velmora/Quilltag.conf in the user's config folder (XDG_CONFIG_HOME), or the file that
    // QUILLTAG_STORE_FILE names (see ChosenFileName).
    static QString DefaultFileName();
    // The file that the environment variable QUILLTAG_STORE_FILE names, made absolute, or empty
    // when it is unset or empty. It replaces the user's store on every system, the registry on
    // Windows too: for the tests, which must leave the user's store and each other's alone, and
    // for a portable run, whose launcher says where its settings go.
    static QString ChosenFileName();

    QString Location() const override;
    // A file that cannot be read or parsed is set aside under a new name for a read-write pass
    // (the notice says where), and is an error for a read-only one.
    IniValues Load(StoreAccess Mode, QString &Notice) override;
    void Save(const IniValues &Loaded, const IniValues &Values) override;

private:
    const QString StoreFile;
};
