// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/WaylandProxy.h"

#include <QByteArray>
#include <QHash>
#include <QSocketNotifier>
#include <QStringList>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_data_control_manager_v1;
struct ext_data_control_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct org_kde_kwin_fake_input;
struct org_kde_kwin_keystate;

// A connection of the program's own to the Wayland compositor, beside Qt's: the protocols that
// Qt does not speak are bound here, and its events are read in Qt's event loop.
class WaylandConnection
{
public:
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    // Which data control protocol to speak with a compositor that announced these globals:
    // the standard one where it is offered, else the wlroots one, else none.
    enum class DataControlKind
    {
        None,
        Wlroots,
        Standard
    };
    static DataControlKind ChooseDataControl(const QStringList &Announced);
    // Whether a compositor that announced these globals is KWin.
    static bool AnnouncesKWin(const QStringList &Announced);

    // Connects to the compositor of WAYLAND_DISPLAY and binds what it offers; nothing, with
    // Error set, when there is no compositor to connect to.
    static std::unique_ptr<WaylandConnection> Connect(QString &Error);
    // Whether the compositor is KWin, which announces protocols of its own to every client and
    // lends its fake keyboard only to the programs its installed desktop files name.
    bool KWin() const;
    // Whether the compositor is mutter, GNOME's, which announces GTK's shell protocol.
    bool Mutter() const;
    // The version of a global that the compositor announced, 0 when it announced none.
    uint32_t AnnouncedVersion(const char *Interface) const
    {
        return Announced.value(QByteArray(Interface)).Version;
    }
    // The protocols the backend for this compositor needs that it does not offer (their names).
    QStringList MissingProtocols() const;
    // Whether the compositor draws the windows' title bars and borders itself when asked.
    bool DecoratesWindows() const;

    // Sends the requests made so far and handles the events they bring, until the compositor
    // has answered all of them; false once the connection is broken.
    bool Roundtrip();
    // Sends the requests made so far.
    void Flush();
    // Reads and handles what the compositor sent, without waiting.
    void HandleEvents();
    // The connection's socket, readable when the compositor has sent something.
    int Fd() const;
    // False once the compositor has closed the connection or refused a request.
    bool Healthy() const;

    wl_display *Display() const { return DisplayHandle; }
    wl_seat *Seat() const { return SeatProxy.get(); }
    zwp_virtual_keyboard_manager_v1 *VirtualKeyboards() const
    {
        return VirtualKeyboardManager.get();
    }
    // The data control that ChooseDataControl picked; the other is null.
    ext_data_control_manager_v1 *ExtDataControl() const { return ExtDataControlManager.get(); }
    zwlr_data_control_manager_v1 *WlrDataControl() const { return WlrDataControlManager.get(); }
    // KWin's fake input, where KWin lends it to this program.
    org_kde_kwin_fake_input *FakeInput() const { return FakeInputManager.get(); }
    // KWin's key states, where KWin lends them to this program.
    org_kde_kwin_keystate *KeyState() const { return KeyStateProxy.get(); }
    // Bound at the first call, so the caller's listener is in place before the compositor
    // announces the windows that exist already.
    zwlr_foreign_toplevel_manager_v1 *Toplevels();

private:
    // A global the compositor announced: its name in the registry and its version.
    struct Global
    {
        uint32_t Name = 0;
        uint32_t Version = 0;
    };

    explicit WaylandConnection(wl_display *Display);
    // Binds the globals this backend speaks, once the compositor has announced them all.
    void BindGlobals();
    void *Bind(const Global &Offered, const struct wl_interface *Interface, uint32_t Wanted) const;

    static void DisconnectDisplay(wl_display *Display);
    static void DestroyRegistry(wl_registry *Registry);
    static void DestroySeat(wl_seat *Seat);
    static void DestroyVirtualKeyboards(zwp_virtual_keyboard_manager_v1 *Manager);
    static void DestroyWlrDataControl(zwlr_data_control_manager_v1 *Manager);
    static void DestroyExtDataControl(ext_data_control_manager_v1 *Manager);
    static void DestroyToplevels(zwlr_foreign_toplevel_manager_v1 *Manager);
    static void DestroyFakeInput(org_kde_kwin_fake_input *Manager);
    static void DestroyKeyState(org_kde_kwin_keystate *KeyState);

    // Declared first, so it is disconnected last.
    WaylandProxy<wl_display, DisconnectDisplay> DisplayOwner;
    wl_display *DisplayHandle;
    WaylandProxy<wl_registry, DestroyRegistry> Registry;
    // The globals by interface name, as announced.
    QHash<QByteArray, Global> Announced;
    WaylandProxy<wl_seat, DestroySeat> SeatProxy;
    WaylandProxy<zwp_virtual_keyboard_manager_v1, DestroyVirtualKeyboards> VirtualKeyboardManager;
    WaylandProxy<zwlr_data_control_manager_v1, DestroyWlrDataControl> WlrDataControlManager;
    WaylandProxy<ext_data_control_manager_v1, DestroyExtDataControl> ExtDataControlManager;
    WaylandProxy<zwlr_foreign_toplevel_manager_v1, DestroyToplevels> ToplevelManager;
    WaylandProxy<org_kde_kwin_fake_input, DestroyFakeInput> FakeInputManager;
    WaylandProxy<org_kde_kwin_keystate, DestroyKeyState> KeyStateProxy;
    std::unique_ptr<QSocketNotifier> Notifier;
    mutable bool ReportedBroken = false;
};
