// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandConnection.h"

#include "platform/PlatformLog.h"

#include "ext-data-control-v1-client-protocol.h"
#include "fake-input-client-protocol.h"
#include "keystate-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QCoreApplication>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The versions this program speaks; a compositor may offer newer ones.
constexpr uint32_t SeatVersion = 5;
constexpr uint32_t VirtualKeyboardVersion = 1;
constexpr uint32_t DataControlVersion = 1;
constexpr uint32_t ToplevelVersion = 2;
// keyboard_key came with version 4.
constexpr uint32_t FakeInputVersion = 4;
// The held modifiers came with version 5 (KWin 6); the lock keys alone before.
constexpr uint32_t KeyStateVersion = 5;

} // namespace

// Membership decides, not the order of the list: a compositor that announced both managers gets
// Standard, one that announced only the wlroots manager gets Wlroots.
WaylandConnection::DataControlKind
WaylandConnection::ChooseDataControl(const QStringList &Announced)
{
    if (Announced.contains(QString::fromLatin1(ext_data_control_manager_v1_interface.name)))
        return DataControlKind::Standard;
    if (Announced.contains(QString::fromLatin1(zwlr_data_control_manager_v1_interface.name)))
        return DataControlKind::Wlroots;
    return DataControlKind::None;
}

// The order matters: the listener is attached before the round trip that delivers the
// announcements, and BindGlobals runs after it, when Announced is filled. The binds are only
// queued here, so a refused one shows at a later round trip or read.
std::unique_ptr<WaylandConnection> WaylandConnection::Connect(QString &Error)
{
    // A null name makes libwayland take WAYLAND_DISPLAY, or its default socket name when that is
    // unset, so the error text can show an empty name.
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        Error = QStringLiteral("The Wayland compositor of this session could not be reached "
                               "(WAYLAND_DISPLAY \"%1\": %2).")
                    .arg(qEnvironmentVariable("WAYLAND_DISPLAY"),
                         QString::fromLocal8Bit(std::strerror(errno)));
        qCWarning(lcPlatform, "no connection to the Wayland compositor: %s", std::strerror(errno));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. From here on the object owns the
    // display, and the early return below disconnects it.
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // Static because libwayland keeps the pointer to the listener and copies nothing; it has to
    // outlive the registry.
    static const wl_registry_listener listener = {
        [](void *Self, wl_registry *, uint32_t Name, const char *Interface, uint32_t Version) {
            // The first of each: wlroots compositors have one seat unless configured otherwise.
            auto &announced = static_cast<WaylandConnection *>(Self)->Announced;
            // QByteArray takes a copy of the name, because the event's own string is gone once the
            // handler returns.
            if (!announced.contains(QByteArray(Interface)))
                announced.insert(QByteArray(Interface), Global{Name, Version});
        },
        [](void *, wl_registry *, uint32_t Name) {
            // The globals this program binds stay for the compositor's life; an output or seat
            // that goes away is seen by Qt's own connection.
            qCDebug(lcPlatform, "Wayland global %u removed", Name);
        }};
    connection->Registry.reset(wl_display_get_registry(display));
    wl_registry_add_listener(connection->Registry.get(), &listener, connection.get());
    if (!connection->Roundtrip()) {
        Error = QStringLiteral("The Wayland compositor of this session closed the connection.");
        return nullptr;
    }
    connection->BindGlobals();
    return connection;
}

// Both members hold the same pointer: DisplayOwner disconnects it at the end, DisplayHandle is
// what the calls to libwayland use.
WaylandConnection::WaylandConnection(wl_display *display)
    : DisplayOwner(display), DisplayHandle(display)
{}

// Members go in reverse order of declaration: the notifier first, so it never watches a closed
// socket, then the proxies while the display is still open.
WaylandConnection::~WaylandConnection() = default;

void WaylandConnection::DisconnectDisplay(wl_display *Display)
{
    wl_display_disconnect(Display);
}

// These wrappers serve as the deleters of the WaylandProxy members. The generated destroy
// functions are inline in the protocol headers, so calling them here lets the class header do with
// forward declarations.
void WaylandConnection::DestroyRegistry(wl_registry *Registry)
{
    wl_registry_destroy(Registry);
}

void WaylandConnection::DestroySeat(wl_seat *Seat)
{
    wl_seat_destroy(Seat);
}

void WaylandConnection::DestroyVirtualKeyboards(zwp_virtual_keyboard_manager_v1 *Manager)
{
    zwp_virtual_keyboard_manager_v1_destroy(Manager);
}

void WaylandConnection::DestroyWlrDataControl(zwlr_data_control_manager_v1 *Manager)
{
    zwlr_data_control_manager_v1_destroy(Manager);
}

void WaylandConnection::DestroyExtDataControl(ext_data_control_manager_v1 *Manager)
{
    ext_data_control_manager_v1_destroy(Manager);
}

void WaylandConnection::DestroyToplevels(zwlr_foreign_toplevel_manager_v1 *Manager)
{
    zwlr_foreign_toplevel_manager_v1_destroy(Manager);
}

void WaylandConnection::DestroyFakeInput(org_kde_kwin_fake_input *Manager)
{
    org_kde_kwin_fake_input_destroy(Manager);
}

void WaylandConnection::DestroyKeyState(org_kde_kwin_keystate *KeyState)
{
    // The destroy request came with version 4.
    if (org_kde_kwin_keystate_get_version(KeyState) >= ORG_KDE_KWIN_KEYSTATE_DESTROY_SINCE_VERSION)
        org_kde_kwin_keystate_destroy(KeyState);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(KeyState));
}

// Asking for more than the compositor announced is a protocol error that ends the connection,
// hence the lower version: a seat announced at 9 is bound at 5, one announced at 3 stays at 3.
void *WaylandConnection::Bind(const Global &Offered, const wl_interface *Interface,
                              uint32_t Wanted) const
{
    return wl_registry_bind(Registry.get(), Offered.Name, Interface,
                            std::min(Offered.Version, Wanted));
}

void WaylandConnection::BindGlobals()
{
    const auto announced = [this](const wl_interface &Interface) {
        return Announced.value(QByteArray(Interface.name));
    };
    if (const Global seat = announced(wl_seat_interface); seat.Name != 0)
        SeatProxy.reset(static_cast<wl_seat *>(Bind(seat, &wl_seat_interface, SeatVersion)));
    if (const Global keyboards = announced(zwp_virtual_keyboard_manager_v1_interface);
        keyboards.Name != 0) {
        VirtualKeyboardManager.reset(static_cast<zwp_virtual_keyboard_manager_v1 *>(
            Bind(keyboards, &zwp_virtual_keyboard_manager_v1_interface, VirtualKeyboardVersion)));
    }
    if (const Global fakeInput = announced(org_kde_kwin_fake_input_interface);
        fakeInput.Version >= FakeInputVersion) {
        FakeInputManager.reset(static_cast<org_kde_kwin_fake_input *>(
            Bind(fakeInput, &org_kde_kwin_fake_input_interface, FakeInputVersion)));
    }
    if (const Global keyState = announced(org_kde_kwin_keystate_interface); keyState.Name != 0) {
        KeyStateProxy.reset(static_cast<org_kde_kwin_keystate *>(
            Bind(keyState, &org_kde_kwin_keystate_interface, KeyStateVersion)));
    }
    QStringList names;
    for (const QByteArray &name : Announced.keys())
        names << QString::fromLatin1(name);
    switch (ChooseDataControl(names)) {
    case DataControlKind::Standard:
        ExtDataControlManager.reset(static_cast<ext_data_control_manager_v1 *>(
            Bind(announced(ext_data_control_manager_v1_interface),
                 &ext_data_control_manager_v1_interface, DataControlVersion)));
        break;
    case DataControlKind::Wlroots:
        WlrDataControlManager.reset(static_cast<zwlr_data_control_manager_v1 *>(
            Bind(announced(zwlr_data_control_manager_v1_interface),
                 &zwlr_data_control_manager_v1_interface, DataControlVersion)));
        break;
    case DataControlKind::None:
        break;
    }
}

// One match is enough. The names are written out because most of these protocols have no generated
// header here to take them from.
bool WaylandConnection::AnnouncesKWin(const QStringList &Announced)
{
    // wlroots compositors speak some of KWin's older protocols too (idle, server-side
    // decorations); these are KWin's alone, and it shows them to every client.
    for (const char *own : {"org_kde_plasma_shell", "org_kde_plasma_virtual_desktop_management",
                            "kde_output_device_v2", "org_kde_kwin_fake_input"}) {
        if (Announced.contains(QLatin1String(own)))
            return true;
    }
    return false;
}

bool WaylandConnection::KWin() const
{
    QStringList names;
    for (const QByteArray &name : Announced.keys())
        names << QString::fromLatin1(name);
    return AnnouncesKWin(names);
}

// KWin is ruled out first, so KWin() and Mutter() are never both true, even if a compositor
// announced globals of both kinds.
bool WaylandConnection::Mutter() const
{
    return !KWin() && Announced.contains(QByteArrayLiteral("gtk_shell1"));
}

// A bound proxy counts as offered, so a global announced at too low a version is missing too. An
// empty list means that the backend can start.
QStringList WaylandConnection::MissingProtocols() const
{
    QStringList missing;
    if (!SeatProxy)
        missing << QString::fromLatin1(wl_seat_interface.name);
    // Mutter lends its keys and its clipboard over D-Bus, through its remote desktop.
    if (Mutter())
        return missing;
    if (KWin()) {
        // KWin keeps the windows to itself; its scripts tell them.
        if (!FakeInputManager)
            missing << QString::fromLatin1(org_kde_kwin_fake_input_interface.name);
        if (!WlrDataControlManager && !ExtDataControlManager)
            missing << QString::fromLatin1(zwlr_data_control_manager_v1_interface.name);
        return missing;
    }
    if (!VirtualKeyboardManager)
        missing << QString::fromLatin1(zwp_virtual_keyboard_manager_v1_interface.name);
    // Either data control will do. When both lack, only the wlroots name is listed, so one need
    // gives one entry.
    if (!WlrDataControlManager && !ExtDataControlManager)
        missing << QString::fromLatin1(zwlr_data_control_manager_v1_interface.name);
    // The announcement is checked, not the proxy: Toplevels binds this manager later, so
    // ToplevelManager is normally still null here.
    if (!Announced.contains(QByteArray(zwlr_foreign_toplevel_manager_v1_interface.name)))
        missing << QString::fromLatin1(zwlr_foreign_toplevel_manager_v1_interface.name);
    return missing;
}

bool WaylandConnection::DecoratesWindows() const
{
    return Announced.contains(QByteArrayLiteral("zxdg_decoration_manager_v1"));
}

// Later calls return the same manager; null means that the compositor never announced it.
zwlr_foreign_toplevel_manager_v1 *WaylandConnection::Toplevels()
{
    const Global toplevels =
        Announced.value(QByteArray(zwlr_foreign_toplevel_manager_v1_interface.name));
    if (!ToplevelManager && toplevels.Name != 0) {
        ToplevelManager.reset(static_cast<zwlr_foreign_toplevel_manager_v1 *>(
            Bind(toplevels, &zwlr_foreign_toplevel_manager_v1_interface, ToplevelVersion)));
    }
    return ToplevelManager.get();
}

// Blocks until the answer comes and runs the listeners of events that arrive meanwhile, so a
// caller's state can change during the call.
bool WaylandConnection::Roundtrip()
{
    // Healthy is called for its log message; the result is known already.
    if (wl_display_roundtrip(DisplayHandle) < 0) {
        (void)Healthy();
        return false;
    }
    // Once the program runs, events are read whenever the compositor sends some.
    if (!Notifier && QCoreApplication::instance()) {
        Notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(DisplayHandle),
                                                     QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] { HandleEvents(); });
    }
    return true;
}

void WaylandConnection::Flush()
{
    // EAGAIN only means that the socket's buffer is full: the unsent requests stay queued for a
    // later flush, and the connection is still good.
    if (wl_display_flush(DisplayHandle) < 0 && errno != EAGAIN)
        (void)Healthy();
}

int WaylandConnection::Fd() const
{
    return wl_display_get_fd(DisplayHandle);
}

void WaylandConnection::HandleEvents()
{
    // Called when the socket is readable, so this does not wait.
    if (wl_display_prepare_read(DisplayHandle) == 0) {
        if (wl_display_read_events(DisplayHandle) < 0) {
            (void)Healthy();
            // A closed socket stays readable, so an enabled notifier would fire without end.
            if (Notifier)
                Notifier->setEnabled(false);
            return;
        }
    }
    // Reading only queues the events; the listeners run here. Requests they make would sit in the
    // buffer without the flush that follows.
    wl_display_dispatch_pending(DisplayHandle);
    Flush();
}

// The display's error is permanent, so a false answer never turns true again. ReportedBroken is
// mutable so that this const check logs the break once, however many callers meet it.
bool WaylandConnection::Healthy() const
{
    const int error = wl_display_get_error(DisplayHandle);
    if (error == 0)
        return true;
    if (!ReportedBroken) {
        ReportedBroken = true;
        qCCritical(lcPlatform, "the Wayland connection is broken: %s", std::strerror(error));
    }
    return false;
}
