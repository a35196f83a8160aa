// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/ToolArguments.h"
#include "tool/ToolCommands.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

#ifdef Q_OS_WIN
    // The bytes as they are, as on Linux: a text-mode stream would read a selection's CR LF as
    // LF and write every LF as CR LF, so "compose --crlf" gave CR CR LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile standardOutput;
    standardOutput.open(stdout, QIODevice::WriteOnly);
    QFile standardError;
    standardError.open(stderr, QIODevice::WriteOnly);

    QString error;
    const std::optional<ToolArguments> parsed = ParseToolArguments(arguments, error);
    if (!parsed) {
        standardError.write(QStringLiteral("quilltag-tool: %1\n\n").arg(error).toUtf8());
        standardError.write(ToolUsage().toUtf8());
        return ExitUsage;
    }

    QByteArray input;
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
