// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Failures that the library, its files and the settings store handle: a refused file, a store
// set aside. Never the library's texts.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
