// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tool/ToolArguments.h"

#include <QByteArray>

// Exit codes of quilltag-tool; 64 is the usual code for wrong usage.
enum ToolExitCode : int
{
    ExitOk = 0,
    ExitNotTagFile = 1,
    ExitInvalidFormat = 2,
    ExitFileError = 3,
    ExitProgramRunning = 4,
    ExitUsage = 64,
};

// Runs one parsed command. Input is what standard input held (read only by compose); what goes
// to standard output and standard error is appended to Output and Errors.
int RunToolCommand(const ToolArguments &Arguments, const QByteArray &Input, QByteArray &Output,
                   QByteArray &Errors);
