// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fake/FakeWindowSystem.h"

// Logs each request, then moves the focus, and the foreground where that was asked, unless the
// test has requests ignored.
void FakeWindowSystem::SetForegroundWindow(WindowId Window)
{
    Requests << QStringLiteral("foreground %1").arg(Window);
    if (!IgnoreRequests) {
        Foreground = Window;
        Focus = Window;
    }
}

void FakeWindowSystem::SetInputFocus(WindowId Window)
{
    Requests << QStringLiteral("focus %1").arg(Window);
    if (!IgnoreRequests)
        Focus = Window;
}
