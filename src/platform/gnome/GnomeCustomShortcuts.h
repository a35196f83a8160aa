// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One custom shortcut of GNOME's settings daemon: a command run on an accelerator. Id is the
// leaf of the program's own settings path for it.
struct GnomeShortcut
{
    QString Id;
    QString Name;
    QString Command;
    QString Binding;
    bool operator==(const GnomeShortcut &) const = default;
};

// GNOME on Wayland lets no program grab a key, but its settings daemon runs the custom shortcuts
// the user keeps in GSettings; the program writes one there per hot key, under paths of its own
// ("quilltag-<Id>"), and leaves every other entry as it was.
class GnomeCustomShortcuts
{
public:
    // Whether the settings daemon's media-keys schemas are installed; Why says what is missing.
    static bool Available(QString &Why);

    // The program's own custom shortcuts as the settings hold them now, in the order of the list.
    QList<GnomeShortcut> Written() const;
    // Makes the program's shortcuts exactly Wanted, whose Ids hold only [A-Za-z0-9-] and differ.
    // Entries already listed keep their place, new ones are appended, dropped ones leave the list
    // and their keys are reset; other entries and their order stay. Only what differs is written.
    // False, logged, when an Id is refused (then nothing is written) or the settings are not
    // writable.
    bool Write(const QList<GnomeShortcut> &Wanted);
    bool RemoveAll() { return Write({}); }

    // GNOME's own shortcuts and the other custom shortcuts that take this accelerator, as short
    // descriptions for the user.
    QStringList Clashes(const QString &Binding) const;
};
