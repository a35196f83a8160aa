// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandConnection.h"

#include "platform/PlatformLog.h"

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
constexpr uint32_t DataControlVersion = 1;
constexpr uint32_t ToplevelVersion = 2;

template <typename Proxy>
Proxy *Bind(wl_registry *Registry, uint32_t Name, const wl_interface *Interface, uint32_t Offered,
            uint32_t Wanted)
{
    return static_cast<Proxy *>(
        wl_registry_bind(Registry, Name, Interface, std::min(Offered, Wanted)));
}

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::Connect(QString &Error)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        Error = QStringLiteral("The Wayland compositor of this session could not be reached "
                               "(WAYLAND_DISPLAY \"%1\": %2).")
                    .arg(qEnvironmentVariable("WAYLAND_DISPLAY"),
                         QString::fromLocal8Bit(std::strerror(errno)));
        qCWarning(lcPlatform, "no connection to the Wayland compositor: %s", std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    static const wl_registry_listener listener = {&WaylandConnection::OnGlobal,
                                                  &WaylandConnection::OnGlobalRemove};
    connection->Registry = wl_display_get_registry(display);
    wl_registry_add_listener(connection->Registry, &listener, connection.get());
    if (!connection->Roundtrip()) {
        Error = QStringLiteral("The Wayland compositor of this session closed the connection.");
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(wl_display *display) : DisplayHandle(display) {}

WaylandConnection::~WaylandConnection()
{
    Notifier.reset();
    if (ToplevelManager)
        zwlr_foreign_toplevel_manager_v1_destroy(ToplevelManager);
    if (DataControlManager)
        zwlr_data_control_manager_v1_destroy(DataControlManager);
    if (VirtualKeyboardManager)
        zwp_virtual_keyboard_manager_v1_destroy(VirtualKeyboardManager);
    if (SeatHandle)
        wl_seat_destroy(SeatHandle);
    if (Registry)
        wl_registry_destroy(Registry);
    wl_display_disconnect(DisplayHandle);
}

void WaylandConnection::OnGlobal(void *Data, wl_registry *Registry, uint32_t Name,
                                 const char *Interface, uint32_t Version)
{
    auto *self = static_cast<WaylandConnection *>(Data);
    const QByteArray name(Interface);
    // The first seat: wlroots compositors have one unless configured otherwise.
    if (name == wl_seat_interface.name && !self->SeatHandle) {
        self->SeatHandle = Bind<wl_seat>(Registry, Name, &wl_seat_interface, Version, SeatVersion);
    } else if (name == zwp_virtual_keyboard_manager_v1_interface.name) {
        self->VirtualKeyboardManager = Bind<zwp_virtual_keyboard_manager_v1>(
            Registry, Name, &zwp_virtual_keyboard_manager_v1_interface, Version, 1);
    } else if (name == zwlr_data_control_manager_v1_interface.name) {
        self->DataControlManager = Bind<zwlr_data_control_manager_v1>(
            Registry, Name, &zwlr_data_control_manager_v1_interface, Version, DataControlVersion);
    } else if (name == zwlr_foreign_toplevel_manager_v1_interface.name) {
        self->ToplevelGlobal = Name;
        self->ToplevelGlobalVersion = Version;
    }
}

void WaylandConnection::OnGlobalRemove(void *, wl_registry *, uint32_t Name)
{
    // The globals this program binds stay for the compositor's life; an output or seat that
    // goes away is seen by Qt's own connection.
    qCDebug(lcPlatform, "Wayland global %u removed", Name);
}

QStringList WaylandConnection::MissingProtocols() const
{
    QStringList missing;
    if (!SeatHandle)
        missing << QString::fromLatin1(wl_seat_interface.name);
    if (!VirtualKeyboardManager)
        missing << QString::fromLatin1(zwp_virtual_keyboard_manager_v1_interface.name);
    if (!DataControlManager)
        missing << QString::fromLatin1(zwlr_data_control_manager_v1_interface.name);
    if (ToplevelGlobal == 0)
        missing << QString::fromLatin1(zwlr_foreign_toplevel_manager_v1_interface.name);
    return missing;
}

zwlr_foreign_toplevel_manager_v1 *WaylandConnection::Toplevels()
{
    if (!ToplevelManager && ToplevelGlobal != 0) {
        ToplevelManager = Bind<zwlr_foreign_toplevel_manager_v1>(
            Registry, ToplevelGlobal, &zwlr_foreign_toplevel_manager_v1_interface,
            ToplevelGlobalVersion, ToplevelVersion);
    }
    return ToplevelManager;
}

bool WaylandConnection::Roundtrip()
{
    if (wl_display_roundtrip(DisplayHandle) < 0) {
        (void)Healthy();
        return false;
    }
    // Once the program runs, events are read whenever the compositor sends some.
    if (!Notifier && QCoreApplication::instance()) {
        Notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(DisplayHandle),
                                                     QSocketNotifier::Read);
        QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
    }
    return true;
}

void WaylandConnection::Flush()
{
    if (wl_display_flush(DisplayHandle) < 0 && errno != EAGAIN)
        (void)Healthy();
}

void WaylandConnection::ReadEvents()
{
    // The notifier said there is something to read, so this does not wait.
    if (wl_display_prepare_read(DisplayHandle) == 0) {
        if (wl_display_read_events(DisplayHandle) < 0) {
            (void)Healthy();
            Notifier->setEnabled(false);
            return;
        }
    }
    wl_display_dispatch_pending(DisplayHandle);
    Flush();
}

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
