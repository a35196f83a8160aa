// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file; throws FileAccessError naming the file when the system refuses.
QByteArray ReadWholeFile(const QString &FileName);

// Replaces the file with Bytes in one step, so a failed or interrupted write leaves the previous
// file whole; throws FileAccessError naming the file when the system refuses.
void WriteFileAtomically(const QString &FileName, const QByteArray &Bytes);
