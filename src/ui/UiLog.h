// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// What the picker's commands and dialogs could not do, and what the user was told. Never the
// selection, the clipboard or a composed text.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
