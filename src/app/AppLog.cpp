// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppLog.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <cstdio>
#endif

// Debug messages (each trigger that arrives) only when asked for.
Q_LOGGING_CATEGORY(lcApp, "quilltag.app", QtInfoMsg)

#ifdef Q_OS_WIN
namespace {

void WriteLogLine(QtMsgType Type, const QMessageLogContext &Context, const QString &Message)
{
    const QString line = qFormatLogMessage(Type, Context, Message) + u'\n';
    // A wchar_t has 16 bits on Windows, so the UTF-16 text passes unconverted.
    OutputDebugStringW(reinterpret_cast<const wchar_t *>(line.utf16()));
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    // Null means the process has no standard error, INVALID_HANDLE_VALUE that the query failed.
    if (error && error != INVALID_HANDLE_VALUE) {
        std::fputs(line.toLocal8Bit().constData(), stderr);
        // Flushed now, as abort() below need not write out buffered text.
        std::fflush(stderr);
    }
    if (Type == QtFatalMsg)
        std::abort();
}

} // namespace

void RouteLogOutput()
{
    qInstallMessageHandler(WriteLogLine);
}
#else
// Elsewhere Qt's own message handler stays in place.
void RouteLogOutput() {}
#endif
