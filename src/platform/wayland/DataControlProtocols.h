// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/wayland/WaylandProxy.h"

#include "ext-data-control-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

// The two data control protocols, which have the same requests and events in the same order
// under other names: the objects of the clipboard are written once over these.
struct WlrDataControl
{
    using Manager = zwlr_data_control_manager_v1;
    using Device = zwlr_data_control_device_v1;
    using Source = zwlr_data_control_source_v1;
    using Offer = zwlr_data_control_offer_v1;
    using DeviceListener = zwlr_data_control_device_v1_listener;
    using SourceListener = zwlr_data_control_source_v1_listener;
    using OfferListener = zwlr_data_control_offer_v1_listener;
    using ManagerProxy = WaylandProxy<Manager, zwlr_data_control_manager_v1_destroy>;
    using DeviceProxy = WaylandProxy<Device, zwlr_data_control_device_v1_destroy>;
    using SourceProxy = WaylandProxy<Source, zwlr_data_control_source_v1_destroy>;
    using OfferProxy = WaylandProxy<Offer, zwlr_data_control_offer_v1_destroy>;
    // Binding a global on the Wayland registry takes this descriptor, which tells libwayland the
    // type of the object to create.
    static constexpr const wl_interface *ManagerInterface = &zwlr_data_control_manager_v1_interface;
    // The generated requests are plain functions; held as constants under common names, they let a
    // template call Protocol::GetDevice without knowing which protocol it has. The new device
    // belongs to the caller, here a DeviceProxy.
    static constexpr auto GetDevice = zwlr_data_control_manager_v1_get_data_device;
    static constexpr auto CreateSource = zwlr_data_control_manager_v1_create_data_source;
    static constexpr auto AddDeviceListener = zwlr_data_control_device_v1_add_listener;
    // A source may be set once only, so each new content needs a source of its own.
    static constexpr auto SetSelection = zwlr_data_control_device_v1_set_selection;
    static constexpr auto AddSourceListener = zwlr_data_control_source_v1_add_listener;
    // Called once for each format, and before SetSelection: the protocol treats a format added to
    // a source already set as an error.
    static constexpr auto OfferFormat = zwlr_data_control_source_v1_offer;
    // The formats arrive as events right after the offer is announced, so the listener has to be
    // attached while that announcement is still being handled.
    static constexpr auto AddOfferListener = zwlr_data_control_offer_v1_add_listener;
    // This only queues the request with a duplicate of the descriptor. The caller still has to
    // close its own write end, or the pipe never reaches its end, and to flush the connection.
    static constexpr auto Receive = zwlr_data_control_offer_v1_receive;
};

// Has the same member names as WlrDataControl, so either can be the Protocol argument of the
// clipboard templates; a member added to one is needed in the other. The templates fill the
// listener structs by position, so the events must also keep the same order in both.
struct ExtDataControl
{
    using Manager = ext_data_control_manager_v1;
    using Device = ext_data_control_device_v1;
    using Source = ext_data_control_source_v1;
    using Offer = ext_data_control_offer_v1;
    using DeviceListener = ext_data_control_device_v1_listener;
    using SourceListener = ext_data_control_source_v1_listener;
    using OfferListener = ext_data_control_offer_v1_listener;
    using ManagerProxy = WaylandProxy<Manager, ext_data_control_manager_v1_destroy>;
    using DeviceProxy = WaylandProxy<Device, ext_data_control_device_v1_destroy>;
    using SourceProxy = WaylandProxy<Source, ext_data_control_source_v1_destroy>;
    using OfferProxy = WaylandProxy<Offer, ext_data_control_offer_v1_destroy>;
    static constexpr const wl_interface *ManagerInterface = &ext_data_control_manager_v1_interface;
    static constexpr auto GetDevice = ext_data_control_manager_v1_get_data_device;
    static constexpr auto CreateSource = ext_data_control_manager_v1_create_data_source;
    static constexpr auto AddDeviceListener = ext_data_control_device_v1_add_listener;
    static constexpr auto SetSelection = ext_data_control_device_v1_set_selection;
    static constexpr auto AddSourceListener = ext_data_control_source_v1_add_listener;
    static constexpr auto OfferFormat = ext_data_control_source_v1_offer;
    static constexpr auto AddOfferListener = ext_data_control_offer_v1_add_listener;
    static constexpr auto Receive = ext_data_control_offer_v1_receive;
};
