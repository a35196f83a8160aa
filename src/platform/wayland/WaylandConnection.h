// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>
#include <QStringList>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;

// A connection of the program's own to the Wayland compositor, beside Qt's: the protocols of
// wlroots that Qt does not speak are bound here, and its events are read in Qt's event loop.
class WaylandConnection
{
public:
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    // Connects to the compositor of WAYLAND_DISPLAY and binds what it offers; nothing, with
    // Error set, when there is no compositor to connect to.
    static std::unique_ptr<WaylandConnection> Connect(QString &Error);
    // The protocols this backend needs that the compositor does not offer (their names).
    QStringList MissingProtocols() const;

    // Sends the requests made so far and handles the events they bring, until the compositor
    // has answered all of them; false once the connection is broken.
    bool Roundtrip();
    // Sends the requests made so far.
    void Flush();
    // False once the compositor has closed the connection or refused a request.
    bool Healthy() const;

    wl_display *Display() const { return DisplayHandle; }
    wl_seat *Seat() const { return SeatHandle; }
    zwp_virtual_keyboard_manager_v1 *VirtualKeyboards() const { return VirtualKeyboardManager; }
    zwlr_data_control_manager_v1 *DataControl() const { return DataControlManager; }
    // Bound at the first call, so the caller's listener is in place before the compositor
    // announces the windows that exist already.
    zwlr_foreign_toplevel_manager_v1 *Toplevels();

private:
    explicit WaylandConnection(wl_display *Display);
    static void OnGlobal(void *Data, wl_registry *Registry, uint32_t Name, const char *Interface,
                         uint32_t Version);
    static void OnGlobalRemove(void *Data, wl_registry *Registry, uint32_t Name);
    // Reads and handles what the compositor sent, without waiting.
    void ReadEvents();

    wl_display *DisplayHandle;
    wl_registry *Registry = nullptr;
    wl_seat *SeatHandle = nullptr;
    zwp_virtual_keyboard_manager_v1 *VirtualKeyboardManager = nullptr;
    zwlr_data_control_manager_v1 *DataControlManager = nullptr;
    zwlr_foreign_toplevel_manager_v1 *ToplevelManager = nullptr;
    uint32_t ToplevelGlobal = 0;
    uint32_t ToplevelGlobalVersion = 0;
    std::unique_ptr<QSocketNotifier> Notifier;
    mutable bool ReportedBroken = false;
};
