// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

// The pipes through which clipboard content passes between Wayland clients, with bounds: a
// program on the other end that stops reading or writing does not hold this one.

// Writes all of Data to a reader's end within a second, then closes it.
void WriteAndClose(int Fd, const QByteArray &Data);
// Reads the read end until the writer closes it, then closes it; nothing when the writer did
// not finish within Milliseconds.
std::optional<QByteArray> ReadAndClose(int Fd, int Milliseconds);
