// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/ModifierProbe.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"
#include "platform/gnome/GnomeWindowSystem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

// Keys the program saw up to this long ago still tell what the user holds.
constexpr qint64 SeenFor = 1000;
// Mutter focuses a new window some 50 ms after it maps, and hands the focus back as fast.
constexpr int FocusWait = 500;

// Only these four count in AwaitRelease: what else Qt can report, such as the keypad flag, is
// masked out and cannot hold up the wait.
constexpr Qt::KeyboardModifiers Held =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

class ProbeWindow : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Source mode replaces the pixel. Under the default mode, painting with a transparent
        // colour would change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    }
};

} // namespace

ModifierProbe::ModifierProbe()
{
    // A window that takes the focus is told the held modifiers; one that loses it was told
    // them until then.
    FocusWatch =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [this](QWindow *Now) {
            SinceOwnFocus.start();
            if (Now)
                Stale = false;
        });
}

ModifierProbe::~ModifierProbe()
{
    QObject::disconnect(FocusWatch);
}

bool ModifierProbe::SeenLately() const
{
    return QGuiApplication::focusWindow() != nullptr ||
           (!Stale && SinceOwnFocus.isValid() && SinceOwnFocus.elapsed() < SeenFor);
}

bool ModifierProbe::AwaitRelease(int Milliseconds)
{
    if (!Window) {
        Window = std::make_unique<ProbeWindow>();
        Window->setFlags(Qt::FramelessWindowHint);
        Window->setTitle(QStringLiteral("Quilltag"));
        Window->resize(1, 1);
    }
    Window->show();
    Window->requestActivate();
    bool released = false;
    if (WaitUntil([this] { return QGuiApplication::focusWindow() == Window.get(); }, FocusWait)) {
        released = WaitUntil([] { return !(QGuiApplication::queryKeyboardModifiers() & Held); },
                             Milliseconds);
        if (!released)
            qCInfo(lcPlatform, "a modifier was still held after %d ms", Milliseconds);
    } else {
        qCInfo(lcPlatform, "the window that looks at the held keys got no focus");
    }
    Window->hide();
    if (!WaitUntil([] { return QGuiApplication::focusWindow() == nullptr; }, FocusWait))
        qCWarning(lcPlatform, "the focus stayed with the program after its look at the keys");
    WaitUntil([] { return false; }, GnomeWindowSystem::FocusHandOver);
    qCDebug(lcPlatform, "the look at the held keys is done");
    return released;
}
