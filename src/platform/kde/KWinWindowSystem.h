// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowSystem.h"
#include "platform/kde/KWinScripts.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

// KWin's windows as its scripts tell them: which one is active, the others in stacking order,
// and a request to activate one. Every look runs a short script (some 20 ms), so a look taken
// a moment ago serves the listing and the foreground; the focus is always looked at afresh.
class KWinWindowSystem : public WindowSystem
{
public:
    KWinWindowSystem();

    bool Ready() const { return Scripts.Ready(); }

    WindowId ForegroundWindow() const override;
    // Only when KWin did not give the window the focus by itself (it does when the picker
    // closes): a script then activates it.
    void SetForegroundWindow(WindowId Window) override;
    // The program's own windows take the focus when they are shown; Qt asks for it.
    void SetInputFocus(WindowId Window) override;
    bool HasInputFocus(WindowId Window) const override;
    QList<TopLevelWindow> TopLevelWindows() const override;
    void Beep() override;

private:
    // What one script saw: the active window and every window, the top one first.
    struct Look
    {
        WindowId Active = 0;
        QList<TopLevelWindow> Windows;
    };

    // A look no older than MaxAge milliseconds; an empty one when KWin did not answer.
    const Look &LookAt(int MaxAge) const;
    // The program's number for KWin's id of a window, the same for the window's whole life.
    WindowId IdOf(const QString &KWinId) const;

    mutable KWinScripts Scripts;
    mutable Look Last;
    mutable QElapsedTimer LastTaken;
    mutable QHash<QString, WindowId> Ids;
    mutable QHash<WindowId, QString> KWinIds;
};
