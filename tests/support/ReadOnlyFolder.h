// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Makes a folder refuse new files for as long as it lives: by its permissions for a normal user,
// by the immutable attribute for root (whom permissions do not stop). Active() is false when
// neither works here.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &Path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool Active() const { return IsActive; }

private:
    QString Folder;
    bool Immutable = false;
    bool IsActive = false;
};
