// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeWindowSystem.h"

#include "platform/PlatformLog.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// Answers focus questions from Qt's view of the program's own windows and lets the one id
// FocusElsewhere stand for whatever else has the focus. The constructor's watch restarts
// SinceFocusLeft when no own window is focused any more, and HasInputFocus reads that timer. An id
// that matches no own window gives null here, so a request to activate it does nothing.
QWindow *OwnWindow(WindowId Window)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->winId() == Window)
            return window;
    }
    return nullptr;
}

} // namespace

GnomeWindowSystem::GnomeWindowSystem()
{
    // Started at once so that elapsed() has a valid start even if no focus change is ever
    // reported.
    SinceFocusLeft.start();
    FocusWatch =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow *Now) {
            if (!Now)
                SinceFocusLeft.start();
        });
}

GnomeWindowSystem::~GnomeWindowSystem()
{
    // The lambda captures this and was connected without a receiver object whose end would cut the
    // connection, so it must be cut here.
    QObject::disconnect(FocusWatch);
}

WindowId GnomeWindowSystem::ForegroundWindow() const
{
    QWindow *focus = QGuiApplication::focusWindow();
    return focus ? focus->winId() : FocusElsewhere;
}

void GnomeWindowSystem::SetForegroundWindow(WindowId Window)
{
    if (QWindow *window = OwnWindow(Window))
        window->requestActivate();
}

void GnomeWindowSystem::SetInputFocus(WindowId Window)
{
    SetForegroundWindow(Window);
}

bool GnomeWindowSystem::HasInputFocus(WindowId Window) const
{
    QWindow *focus = QGuiApplication::focusWindow();
    if (Window != FocusElsewhere)
        return focus && focus->winId() == Window;
    // With a hand-over of 40 ms, a call 25 ms after the focus left still answers false, and one at
    // 40 ms answers true.
    return !focus && SinceFocusLeft.elapsed() >= FocusHandOver;
}

QList<TopLevelWindow> GnomeWindowSystem::TopLevelWindows() const
{
    QList<TopLevelWindow> windows;
    QWindow *focus = QGuiApplication::focusWindow();
    // The outside window is listed first when it has the focus and last when an own window does.
    if (!focus)
        windows << TopLevelWindow{FocusElsewhere, QString(), true, false, false, false};
    const QWindowList own = QGuiApplication::topLevelWindows();
    for (QWindow *window : own) {
        if (window->isVisible())
            windows << TopLevelWindow{window->winId(), QString(), true, false, false, true};
    }
    if (focus)
        windows << TopLevelWindow{FocusElsewhere, QString(), true, false, false, false};
    return windows;
}

void GnomeWindowSystem::Beep()
{
    // A client rings no bell on GNOME's Wayland; a wrong key in a key field is shown by the
    // field staying as it was.
    qCDebug(lcPlatform, "no bell on this compositor");
}
