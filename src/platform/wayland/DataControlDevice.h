// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/DataControlOffer.h"
#include "platform/wayland/DataControlSource.h"

#include <QtGlobal>

#include <functional>
#include <memory>

struct wl_seat;

// A seat's clipboard: each new content is announced as an offer just before the event that
// makes it the clipboard's (or the primary selection's, which the program leaves alone); the
// device keeps the offer that the clipboard holds, and puts the program's sources on it.
template <typename Protocol> class DataControlDevice
{
public:
    DataControlDevice(typename Protocol::Manager *Manager, wl_seat *Seat)
        : Handle(Protocol::GetDevice(Manager, Seat))
    {
        static const typename Protocol::DeviceListener listener = {
            [](void *Self, typename Protocol::Device *, typename Protocol::Offer *New) {
                static_cast<DataControlDevice *>(Self)->Announced =
                    std::make_unique<DataControlOffer<Protocol>>(New);
            },
            [](void *Self, typename Protocol::Device *, typename Protocol::Offer *Selected) {
                static_cast<DataControlDevice *>(Self)->Select(Selected);
            },
            [](void *Self, typename Protocol::Device *) {
                auto *device = static_cast<DataControlDevice *>(Self);
                if (device->Finished)
                    device->Finished();
            },
            [](void *Self, typename Protocol::Device *, typename Protocol::Offer *Selected) {
                auto *device = static_cast<DataControlDevice *>(Self);
                if (device->Announced && device->Announced->Get() == Selected)
                    device->Announced.reset();
            }};
        Protocol::AddDeviceListener(Handle.get(), &listener, this);
    }
    DataControlDevice(const DataControlDevice &) = delete;
    DataControlDevice &operator=(const DataControlDevice &) = delete;

    // The clipboard's content; none when it is empty.
    const DataControlOffer<Protocol> *Current() const { return CurrentOffer.get(); }
    // How many times the clipboard's content has been announced.
    quint64 Selections() const { return Announcements; }
    // Puts a source of the program's on the clipboard; none empties it.
    void SetSelection(const DataControlSource<Protocol> *Source)
    {
        Protocol::SetSelection(Handle.get(), Source ? Source->Get() : nullptr);
    }

    // The clipboard changed (told inside the compositor's event).
    std::function<void()> SelectionChanged;
    // The compositor ended the program's access to the clipboard.
    std::function<void()> Finished;

private:
    void Select(typename Protocol::Offer *Selected)
    {
        if (Announced && Announced->Get() == Selected)
            CurrentOffer = std::move(Announced);
        else
            CurrentOffer.reset();
        Announced.reset();
        ++Announcements;
        if (SelectionChanged)
            SelectionChanged();
    }

    typename Protocol::DeviceProxy Handle;
    std::unique_ptr<DataControlOffer<Protocol>> Announced;
    std::unique_ptr<DataControlOffer<Protocol>> CurrentOffer;
    quint64 Announcements = 0;
};
