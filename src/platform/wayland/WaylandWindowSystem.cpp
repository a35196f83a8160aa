// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandWindowSystem.h"

#include "platform/PlatformLog.h"
#include "platform/wayland/WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

// Keeps a numbered record of the compositor's windows and answers the program's questions from it.
// The constructor's listener makes a ForeignToplevel for each announced window, with this object
// as its watcher; the windows then report back through ToplevelChanged and ToplevelClosed, which
// keep the Windows map current. The foreground and list queries only read that map, while
// SetForegroundWindow sends a request through the seat. Without a toplevel manager or a seat
// nothing is listened to and Ready() stays false.
WaylandWindowSystem::WaylandWindowSystem(WaylandConnection &connection, const QString &appId)
    : Connection(connection), OwnAppId(appId)
{
    zwlr_foreign_toplevel_manager_v1 *manager = Connection.Toplevels();
    if (!manager || !Connection.Seat())
        return;
    // Static because libwayland keeps the pointer to the listener, not a copy. The lambdas capture
    // nothing, so that they convert to C callbacks, and get the object through the data pointer.
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        [](void *Self, zwlr_foreign_toplevel_manager_v1 *, zwlr_foreign_toplevel_handle_v1 *New) {
            auto *self = static_cast<WaylandWindowSystem *>(Self);
            const WindowId id = self->NextId++;
            // Watcher is a private base: the conversion has to happen here, inside the class,
            // since std::make_unique has no access to it.
            ForeignToplevel::Watcher &watcher = *self;
            self->Windows[id].Window = std::make_unique<ForeignToplevel>(New, id, watcher);
        },
        [](void *Self, zwlr_foreign_toplevel_manager_v1 *) {
            qCWarning(lcPlatform, "the compositor stopped telling the windows");
            static_cast<WaylandWindowSystem *>(Self)->Listening = false;
        }};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &listener, this);
    Listening = true;
    // The windows that are there already, each with its state.
    Connection.Roundtrip();
    // The first wait brings the announcements that create the handles; the second takes in what
    // the compositor sends about them after that.
    Connection.Roundtrip();
}

WaylandWindowSystem::~WaylandWindowSystem() = default;

void WaylandWindowSystem::ToplevelChanged(ForeignToplevel &Window, bool Activated)
{
    // Other changes, such as minimizing, leave a window's place in the order alone.
    if (Activated)
        Windows[Window.Id()].ActivatedOrder = ++Activations;
    qCDebug(lcPlatform, "window %llu (%s): activated %d, minimized %d",
            static_cast<unsigned long long>(Window.Id()), qPrintable(Window.AppId()),
            Window.Activated(), Window.Minimized());
}

void WaylandWindowSystem::ToplevelClosed(ForeignToplevel &Window)
{
    // This destroys the object Window refers to, so the caller must not use it afterwards.
    Windows.erase(Window.Id());
}

const ForeignToplevel *WaylandWindowSystem::Find(WindowId Id) const
{
    const auto found = Windows.find(Id);
    return found != Windows.end() ? found->second.Window.get() : nullptr;
}

WindowId WaylandWindowSystem::ForegroundWindow() const
{
    for (const auto &[id, known] : Windows) {
        if (known.Window->Activated())
            return id;
    }
    return 0;
}

void WaylandWindowSystem::SetForegroundWindow(WindowId Window)
{
    const ForeignToplevel *window = Find(Window);
    if (!window) {
        // Id 0 means no window (NextId starts at 1), so it is passed over without a message.
        if (Window != 0)
            qCInfo(lcPlatform, "window %llu is gone", static_cast<unsigned long long>(Window));
        return;
    }
    window->Activate(Connection.Seat());
    Connection.Flush();
}

void WaylandWindowSystem::SetInputFocus(WindowId Window)
{
    for (QWindow *own : QGuiApplication::topLevelWindows()) {
        if (own->winId() == Window && own->isVisible())
            own->requestActivate();
    }
}

bool WaylandWindowSystem::HasInputFocus(WindowId Window) const
{
    const ForeignToplevel *window = Find(Window);
    return window && window->Activated();
}

QList<TopLevelWindow> WaylandWindowSystem::TopLevelWindows() const
{
    QList<const Known *> order;
    for (const auto &[id, known] : Windows)
        order << &known;
    // Windows never activated share order 0 and stay last, by id. If 2 and then 1 of three windows
    // are activated, their orders are 2 for window 1, 1 for window 2 and 0 for window 3: the list
    // is 1, 2, 3.
    std::stable_sort(order.begin(), order.end(), [](const Known *A, const Known *B) {
        return A->ActivatedOrder > B->ActivatedOrder;
    });
    QList<TopLevelWindow> list;
    for (const Known *known : order) {
        const ForeignToplevel &window = *known->Window;
        TopLevelWindow item;
        item.Id = window.Id();
        item.ClassName = window.AppId();
        item.Visible = !window.Minimized();
        item.Own = window.AppId() == OwnAppId;
        list << item;
    }
    return list;
}

void WaylandWindowSystem::Beep()
{
    // wlroots compositors offer no bell that a client can ring, and Qt rings none there: a
    // wrong key in a key field is shown by the field staying as it was.
    qCDebug(lcPlatform, "no bell on this compositor");
}
