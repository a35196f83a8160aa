// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/SeenModifiers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

SeenModifiers::SeenModifiers()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

SeenModifiers::~SeenModifiers()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool SeenModifiers::eventFilter(QObject *, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        Last = static_cast<const QKeyEvent *>(Event)->modifiers();
    } else if (Event->type() == QEvent::KeyRelease) {
        // The releases that come after the key which closed the window (Shift let go after
        // Shift+0 chose the tag) must not undo what that key was pressed with.
        const QWindow *focus = QGuiApplication::focusWindow();
        if (focus && focus->isVisible())
            Last = static_cast<const QKeyEvent *>(Event)->modifiers();
    }
    return false;
}
