// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/IniText.h"

#include <QString>

// How a pass over the per-user store uses it.
enum class StoreAccess
{
    ReadOnly,
    ReadWrite
};

// Where the per-user store keeps its values: the INI file on Linux, the registry on Windows.
// A pass reads them whole when it opens and writes back what it changed when it closes; paths
// are the store's ("Options/HotKey", "Tags/0/3/Name").
class StoreBackend
{
public:
    virtual ~StoreBackend() = default;

    // The store as the user knows it, for messages: a file name or a registry key.
    virtual QString Location() const = 0;
    // Every stored value. Notice gains what the user must be told about the opening (a broken
    // store set aside). Throws FileAccessError when a read-only pass cannot read the store.
    virtual IniValues Load(StoreAccess Mode, QString &Notice) = 0;
    // Stores Values in one step as far as the store allows; Loaded is what Load gave, so that
    // a store written value by value touches only what changed. Throws FileAccessError.
    virtual void Save(const IniValues &Loaded, const IniValues &Values) = 0;
};
