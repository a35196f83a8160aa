// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// What the desktop refused or did not do in time: a grab, a playback, the focus, the clipboard.
// Never what the clipboard or a selection holds.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
