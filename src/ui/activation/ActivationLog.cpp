// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/activation/ActivationLog.h"

// Debug messages (the steps of each activation) only when asked for.
Q_LOGGING_CATEGORY(lcActivation, "quilltag.activation", QtInfoMsg)
