// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The program's run: start-up, the tray, notices given, what could not be stored at the end.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

// Where Qt's own output is lost (a Windows program without a console, and any under Wine), the
// log goes to the debugger's channel and to standard error when the program has one.
void RouteLogOutput();
