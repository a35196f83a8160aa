// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"

#include <QStringList>

// Windows for tests: a stacking list set by the test, and a log of what was asked.
class FakeWindowSystem : public WindowSystem
{
public:
    WindowId ForegroundWindow() const override { return Foreground; }
    void SetForegroundWindow(WindowId Window) override;
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override { return Focus == Window; }
    QList<TopLevelWindow> TopLevelWindows() const override { return Stacking; }
    void Beep() override { Requests << QStringLiteral("beep"); }
    QString RefusesPlayedKeys(WindowId Window) const override
    {
        return Window == Refusing ? Refusal : QString();
    }

    WindowId Foreground = 0;
    WindowId Focus = 0;
    // A window manager that ignores requests leaves the foreground and the focus alone.
    bool IgnoreRequests = false;
    QList<TopLevelWindow> Stacking;
    QStringList Requests;
    // A window that takes no played keys, and why.
    WindowId Refusing = 0;
    QString Refusal;
};
