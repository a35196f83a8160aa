// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Files keep the classic single-byte form (Windows-1252) whenever every character fits, so they
// stay byte for byte what older copies read, and fall back to UTF-8 otherwise.

// Bytes valid as UTF-8 are read as UTF-8, anything else as Windows-1252. A byte-order mark is kept
// as a character, never stripped.
QString DecodeFileText(const QByteArray &Bytes);

// Windows-1252 when every character fits (and the bytes cannot be mistaken for UTF-8), UTF-8
// otherwise.
QByteArray EncodeFileText(const QString &Text);
