// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a file, or nothing when it cannot be read.
QByteArray ReadTestFile(const QString &FileName);

// Writes a file whole, creating its folder; false when that fails.
bool WriteTestFile(const QString &FileName, const QByteArray &Bytes);
