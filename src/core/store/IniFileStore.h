// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/StoreBackend.h"

// The store as an INI file that QSettings can read too, written atomically as a whole.
class IniFileStore : public StoreBackend
{
public:
    explicit IniFileStore(const QString &Name);

    // Velmora/Quilltag.conf in the user's config folder (XDG_CONFIG_HOME).
    static QString DefaultFileName();

    QString Location() const override;
    // A file that cannot be read or parsed is set aside under a new name for a read-write pass
    // (the notice says where), and is an error for a read-only one.
    IniValues Load(StoreAccess Mode, QString &Notice) override;
    void Save(const IniValues &Loaded, const IniValues &Values) override;

private:
    const QString StoreFile;
};
