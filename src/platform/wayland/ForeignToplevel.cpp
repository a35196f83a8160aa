// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/ForeignToplevel.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

// Gathers the events of one window and passes them to its watcher as whole states. The app id and
// state events write only to Pending; "done" copies it to Current, which the accessors read, and
// then calls the watcher. Activate merely sends a request, whose outcome comes back through the
// same events.
ForeignToplevel::ForeignToplevel(zwlr_foreign_toplevel_handle_v1 *announced, WindowId id,
                                 Watcher &owner)
    : Handle(announced), WindowNumber(id), Owner(owner)
{
    // Static because libwayland keeps the pointer and does not copy the table; the entries must
    // stay in the order of the protocol's events.
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        // title
        [](void *, zwlr_foreign_toplevel_handle_v1 *, const char *) {},
        // app_id
        [](void *Self, zwlr_foreign_toplevel_handle_v1 *, const char *AppId) {
            static_cast<ForeignToplevel *>(Self)->Pending.AppId = QString::fromUtf8(AppId);
        },
        // output_enter, output_leave
        [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        [](void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {},
        // state
        [](void *Self, zwlr_foreign_toplevel_handle_v1 *, wl_array *States) {
            State &pending = static_cast<ForeignToplevel *>(Self)->Pending;
            // The event lists only the states that hold, so both flags start from false: a list
            // with activated alone also ends an earlier minimized state.
            pending.Activated = false;
            pending.Minimized = false;
            const auto *state = static_cast<const uint32_t *>(States->data);
            // The size of a wl_array is in bytes: 8 bytes hold two states.
            for (size_t i = 0; i < States->size / sizeof(uint32_t); ++i) {
                if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED)
                    pending.Activated = true;
                else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED)
                    pending.Minimized = true;
            }
        },
        // done
        [](void *Self, zwlr_foreign_toplevel_handle_v1 *) {
            auto *window = static_cast<ForeignToplevel *>(Self);
            // Compared before Current is overwritten, so it is true only on the change from
            // inactive to activated, not when an active window reports something else.
            const bool activated = window->Pending.Activated && !window->Current.Activated;
            // Pending is copied, not cleared: a value that the next round of events leaves out
            // keeps its last content.
            window->Current = window->Pending;
            window->Owner.ToplevelChanged(*window, activated);
        },
        // closed: the watcher may let the window go, so nothing follows the call.
        [](void *Self, zwlr_foreign_toplevel_handle_v1 *) {
            auto *window = static_cast<ForeignToplevel *>(Self);
            window->Owner.ToplevelClosed(*window);
        },
        // parent
        [](void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {
        }};
    zwlr_foreign_toplevel_handle_v1_add_listener(Handle.get(), &listener, this);
}

// The header only declares the handle's type, so the proxy's template argument is this function,
// defined where the protocol's header is included.
void ForeignToplevel::Destroy(zwlr_foreign_toplevel_handle_v1 *Handle)
{
    zwlr_foreign_toplevel_handle_v1_destroy(Handle);
}

void ForeignToplevel::Activate(wl_seat *Seat) const
{
    zwlr_foreign_toplevel_handle_v1_activate(Handle.get(), Seat);
}
