// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has one desktop, and Qt's own platform plugin draws on it.
#include "platform/NativePlatform.h"
#include "platform/windows/WindowsDesktop.h"

DisplayChoice ChooseDisplay()
{
    return {};
}

std::unique_ptr<NativePlatform> CreatePlatform(const QString &ProgramPath, QString &Error,
                                               QString &Notice)
{
    Q_UNUSED(ProgramPath)
    Q_UNUSED(Error)
    Q_UNUSED(Notice)
    return std::make_unique<WindowsDesktop>();
}
