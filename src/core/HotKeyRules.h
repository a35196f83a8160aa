// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QString>

#include <functional>

// The refusal shown for a group or tag hot key that may not be used.
QString InvalidHotKeyMessage();

// True when the combination may be a group or tag hot key: no Shift, and no plain letter or
// digit without Ctrl or Alt. On refusal ShowMessage is given the refusal text.
bool ValidateHotKey(TShortCut ShortCut, const std::function<void(const QString &)> &ShowMessage);
