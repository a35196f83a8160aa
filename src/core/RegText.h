// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// Multi-line texts in the store: a key holding "C", the number of lines, and the lines as the
// values "0", "1", ...

// The list stored in Key; a missing or non-positive count gives no items.
QStringList ReadRegStrings(const SettingsStore &Store, const QString &Key);
// Replaces Key by the list, so no item of an earlier, longer list survives.
void WriteRegStrings(const QStringList &Strings, SettingsStore &Store, const QString &Key);
// The lines stored in Key/Name, each followed by CR LF.
QString ReadRegText(const SettingsStore &Store, const QString &Key, const QString &Name);
// Stores Text split into lines (at CR LF, CR or LF; a final break makes no extra line).
void WriteRegText(SettingsStore &Store, const QString &Key, const QString &Name,
                  const QString &Text);
