// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include "platform/windows/RunKeyStartupEntry.h"

#include "core/QuilltagError.h"
#include "platform/PlatformLog.h"

#include <QDir>

namespace {

constexpr wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t ValueName[] = L"Velmora Quilltag";

[[noreturn]] void Fail(const QString &Action, LSTATUS Status)
{
    QString reason = qt_error_string(static_cast<int>(Status)).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    const QString message = QStringLiteral("Cannot %1 the start-up entry \"%2\": %3.")
                                .arg(Action, RunKeyStartupEntry::EntryName(), reason);
    qCWarning(lcPlatform, "%s (error %ld)", qPrintable(message), static_cast<long>(Status));
    throw FileAccessError(message);
}

} // namespace

QString RunKeyStartupEntry::EntryName()
{
    return QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromWCharArray(RunKey) + u'\\' +
           QString::fromWCharArray(ValueName);
}

QString RunKeyStartupEntry::CommandLine(const QString &ProgramPath)
{
    // Windows paths cannot hold a double quote, so the quotes alone keep the path whole.
    return u'"' + QDir::toNativeSeparators(ProgramPath) + u'"';
}

void RunKeyStartupEntry::Apply(bool Wanted, const QString &ProgramPath)
{
    HKEY run = nullptr;
    if (!Wanted) {
        LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, RunKey, 0, KEY_SET_VALUE, &run);
        // Without the Run key there is no entry to remove.
        if (status == ERROR_FILE_NOT_FOUND)
            return;
        if (status == ERROR_SUCCESS) {
            status = RegDeleteValueW(run, ValueName);
            RegCloseKey(run);
        }
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            Fail(QStringLiteral("remove"), status);
        return;
    }
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, RunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &run, nullptr);
    if (status == ERROR_SUCCESS) {
        const QString data = CommandLine(ProgramPath);
        // REG_SZ data counts its bytes with the closing null.
        status =
            RegSetValueExW(run, ValueName, 0, REG_SZ, reinterpret_cast<const BYTE *>(data.utf16()),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(run);
    }
    if (status != ERROR_SUCCESS)
        Fail(QStringLiteral("write"), status);
}
