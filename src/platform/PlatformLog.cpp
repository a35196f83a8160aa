// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlatformLog.h"

// Debug messages (each window the compositor announces) only when asked for.
Q_LOGGING_CATEGORY(lcPlatform, "quilltag.platform", QtInfoMsg)
