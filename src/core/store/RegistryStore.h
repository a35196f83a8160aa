// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/store/StoreBackend.h"

// The store as the registry key Software\Velmora\Quilltag of the current user, each path's
// last part a value name and the parts before it subkeys ("Tags/0/3/Name" is the value Name of
// Tags\0\3), every value a string: the layout the earlier Windows program kept, so its library
// and options load as they are.
class RegistryStore : public StoreBackend
{
public:
    // Key below HKEY_CURRENT_USER; the tests use a key of their own.
    explicit RegistryStore(const QString &Key = QStringLiteral("Software\\Velmora\\Quilltag"));

    QString Location() const override;
    // A key that cannot be read is an error for every pass: writing over it could lose what the
    // user had there.
    IniValues Load(StoreAccess Mode, QString &Notice) override;
    // Removes the values and keys that are gone and writes those that changed, one by one.
    void Save(const IniValues &Loaded, const IniValues &Values) override;

private:
    const QString SubKey;
};
