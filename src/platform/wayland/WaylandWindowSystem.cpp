// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandWindowSystem.h"

#include "platform/PlatformLog.h"
#include "platform/wayland/WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

WaylandWindowSystem::WaylandWindowSystem(WaylandConnection &connection, const QString &appId)
    : Connection(connection), OwnAppId(appId)
{
    zwlr_foreign_toplevel_manager_v1 *manager = Connection.Toplevels();
    if (!manager || !Connection.Seat())
        return;
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        &WaylandWindowSystem::OnToplevel, [](void *Data, zwlr_foreign_toplevel_manager_v1 *) {
            qCWarning(lcPlatform, "the compositor stopped telling the windows");
            static_cast<WaylandWindowSystem *>(Data)->Listening = false;
        }};
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &listener, this);
    Listening = true;
    // The windows that are there already, each with its state.
    Connection.Roundtrip();
    Connection.Roundtrip();
}

WaylandWindowSystem::~WaylandWindowSystem()
{
    for (const Toplevel &window : std::as_const(Windows))
        zwlr_foreign_toplevel_handle_v1_destroy(window.Handle);
}

WaylandWindowSystem::Toplevel *WaylandWindowSystem::Find(zwlr_foreign_toplevel_handle_v1 *Handle)
{
    for (Toplevel &window : Windows) {
        if (window.Handle == Handle)
            return &window;
    }
    return nullptr;
}

const WaylandWindowSystem::Toplevel *WaylandWindowSystem::Find(WindowId Id) const
{
    for (const Toplevel &window : Windows) {
        if (window.Id == Id)
            return &window;
    }
    return nullptr;
}

void WaylandWindowSystem::OnToplevel(void *Self, zwlr_foreign_toplevel_manager_v1 *,
                                     zwlr_foreign_toplevel_handle_v1 *NewHandle)
{
    auto *self = static_cast<WaylandWindowSystem *>(Self);
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        // title
        [](void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {},
        // app_id
        [](void *Data, zwlr_foreign_toplevel_handle_v1 *Handle, const char *AppId) {
            if (Toplevel *window = static_cast<WaylandWindowSystem *>(Data)->Find(Handle))
                window->PendingAppId = QString::fromUtf8(AppId);
        },
        // output_enter, output_leave
        [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        // state
        [](void *Data, zwlr_foreign_toplevel_handle_v1 *Handle, wl_array *States) {
            Toplevel *window = static_cast<WaylandWindowSystem *>(Data)->Find(Handle);
            if (!window)
                return;
            window->PendingActivated = false;
            window->PendingMinimized = false;
            const auto *state = static_cast<const uint32_t *>(States->data);
            for (size_t i = 0; i < States->size / sizeof(uint32_t); ++i) {
                if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                    window->PendingActivated = true;
                else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)
                    window->PendingMinimized = true;
            }
        },
        // done
        [](void *Data, zwlr_foreign_toplevel_handle_v1 *Handle) {
            auto *owner = static_cast<WaylandWindowSystem *>(Data);
            Toplevel *window = owner->Find(Handle);
            if (!window)
                return;
            if (window->PendingActivated && !window->Activated)
                window->ActivatedOrder = ++owner->Activations;
            qCDebug(lcPlatform, "window %llu (%s): activated %d, minimized %d",
                    static_cast<unsigned long long>(window->Id), qPrintable(window->PendingAppId),
                    window->PendingActivated, window->PendingMinimized);
            window->Activated = window->PendingActivated;
            window->Minimized = window->PendingMinimized;
            window->AppId = window->PendingAppId;
        },
        // closed
        [](void *Data, zwlr_foreign_toplevel_handle_v1 *Handle) {
            auto *owner = static_cast<WaylandWindowSystem *>(Data);
            owner->Windows.removeIf(
                [Handle](const Toplevel &Window) { return Window.Handle == Handle; });
            zwlr_foreign_toplevel_handle_v1_destroy(Handle);
        },
        // parent
        [](void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {
        }};
    Toplevel window;
    window.Handle = NewHandle;
    window.Id = self->NextId++;
    self->Windows.append(window);
    zwlr_foreign_toplevel_handle_v1_add_listener(NewHandle, &listener, self);
}

WindowId WaylandWindowSystem::ForegroundWindow() const
{
    for (const Toplevel &window : Windows) {
        if (window.Activated)
            return window.Id;
    }
    return 0;
}

void WaylandWindowSystem::SetForegroundWindow(WindowId Window)
{
    const Toplevel *window = Find(Window);
    if (!window) {
        if (Window != 0)
            qCInfo(lcPlatform, "window %llu is gone", static_cast<unsigned long long>(Window));
        return;
    }
    zwlr_foreign_toplevel_handle_v1_activate(window->Handle, Connection.Seat());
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
    const Toplevel *window = Find(Window);
    return window && window->Activated;
}

QList<TopLevelWindow> WaylandWindowSystem::TopLevelWindows() const
{
    QList<const Toplevel *> order;
    for (const Toplevel &window : Windows)
        order << &window;
    std::stable_sort(order.begin(), order.end(), [](const Toplevel *A, const Toplevel *B) {
        return A->ActivatedOrder > B->ActivatedOrder;
    });
    QList<TopLevelWindow> list;
    for (const Toplevel *window : order) {
        TopLevelWindow item;
        item.Id = window->Id;
        item.ClassName = window->AppId;
        item.Visible = !window->Minimized;
        item.Own = window->AppId == OwnAppId;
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
