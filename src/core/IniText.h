// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// The text form of the per-user store: the INI dialect that QSettings reads and writes, so the
// file stays readable by any Qt tool. Keys are paths with "/" between the parts; the first part
// names the section, and keys without one live in [General]. Every value is a string.
using IniValues = std::map<QString, QString>;

// The values of an INI text, or nothing when the text is not one (a line that is neither a
// section, a key with "=", a comment nor blank; bytes that are not UTF-8).
std::optional<IniValues> ParseIniText(const QByteArray &Text);

// The INI text of Values, sections and keys in sorted order, each line ended by LF.
QByteArray FormatIniText(const IniValues &Values);
