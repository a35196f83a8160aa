// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>
#include <optional>

// The pipes through which clipboard content passes between Wayland clients, with bounds: a
// program on the other end that stops reading or writing does not hold this one.

// Writes all of Data to a reader's end within a second, then closes it.
void WriteAndClose(int Fd, const QByteArray &Data);
// Reads the read end until the writer closes it, then closes it; nothing when the writer did
// not finish within Milliseconds. Meanwhile Serve runs whenever ServeFd has something to read:
// the writer may be waiting for content that this program itself holds (a compositor that
// copies the clipboard between Wayland and X11 asks the program for it and hands it back).
std::optional<QByteArray> ReadAndClose(int Fd, int Milliseconds, int ServeFd = -1,
                                       const std::function<void()> &Serve = {});
