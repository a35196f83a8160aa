// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// How activations went: a step that failed and what the user was told. Never the selection,
// the clipboard or a composed text.
Q_DECLARE_LOGGING_CATEGORY(lcActivation)
