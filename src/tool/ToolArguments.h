// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line of quilltag-tool asks for. Options follow the command and may stand
// between or after its positional arguments.
enum class ToolCommand
{
    Help,
    Version,
    Listing,
    Compose,
    Check,
    Upgrade,
    Export,
    Import
};

struct ToolArguments
{
    ToolCommand Command = ToolCommand::Help;
    QStringList Files;
    QChar GroupKey;
    QChar TagKey;
    int TagCase = 0;
    bool Shift = false;
    // compose: CR LF line breaks (Windows programs) instead of this desktop's LF.
    bool CrLf = false;
};

// The parsed arguments, or nothing with Error set to say what is wrong.
std::optional<ToolArguments> ParseToolArguments(const QStringList &Arguments, QString &Error);

// The usage text shown by --help and after wrong usage.
QString ToolUsage();
