// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/activation/ActivationLog.h"

// Defines the category that activation messages are logged under and filtered by.
Q_LOGGING_CATEGORY(lcActivation, "quilltag.activation")
