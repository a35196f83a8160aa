// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CoreLog.h"

// Defines the category, "quilltag.core", that logging filter rules can select.
Q_LOGGING_CATEGORY(lcCore, "quilltag.core")
