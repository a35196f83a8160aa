// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/ToolArguments.h"
#include "tool/ToolCommands.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program's own name, which the parser must not take for a command.
    arguments.removeFirst();

    QFile standardOutput;
    standardOutput.open(stdout, QIODevice::WriteOnly);
    QFile standardError;
    standardError.open(stderr, QIODevice::WriteOnly);

    QString error;
    const std::optional<ToolArguments> parsed = ParseToolArguments(arguments, error);
    // Wrong usage ends here with exit code 64, before standard input is read and with standard
    // output left empty.
    if (!parsed) {
        standardError.write(QStringLiteral("quilltag-tool: %1\n\n").arg(error).toUtf8());
        standardError.write(ToolUsage().toUtf8());
        return ExitUsage;
    }

    QByteArray input;
    // Reading for another command would make the tool wait at a terminal for input that it never
    // uses.
    if (parsed->Command == ToolCommand::Compose) {
        QFile standardInput;
        standardInput.open(stdin, QIODevice::ReadOnly);
        input = standardInput.readAll();
    }
    QByteArray output;
    QByteArray errors;
    const int code = RunToolCommand(*parsed, input, output, errors);
    standardOutput.write(output);
    standardError.write(errors);
    return code;
}
