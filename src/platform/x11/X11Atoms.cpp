// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Atoms.h"

#include "platform/x11/XcbReply.h"

#include <cstring>
#include <utility>

// Works from one table that pairs each field of the result with its atom name; the request and
// reply loops share its index, so a cookie always meets its own field.
X11Atoms X11Atoms::Intern(xcb_connection_t *Connection)
{
    X11Atoms atoms;
    // The pointers aim into the local atoms, so a new atom needs only its field and a row here.
    const std::pair<xcb_atom_t *, const char *> names[] = {
        {&atoms.Clipboard, "CLIPBOARD"},
        {&atoms.Targets, "TARGETS"},
        {&atoms.Multiple, "MULTIPLE"},
        {&atoms.Timestamp, "TIMESTAMP"},
        {&atoms.NetActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&atoms.NetClientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&atoms.NetWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms.NetWmWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
        {&atoms.NetWmWindowTypeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP"},
        {&atoms.NetWmState, "_NET_WM_STATE"},
        {&atoms.NetWmStateHidden, "_NET_WM_STATE_HIDDEN"},
        {&atoms.QuilltagTime, "_QUILLTAG_TIME"},
    };
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The 0 is only_if_exists: the server creates an unknown name instead of answering none.
        // The length leaves out the closing null, 7 for "TARGETS".
        cookies[i] = xcb_intern_atom(
            Connection, 0, static_cast<uint16_t>(std::strlen(names[i].second)), names[i].second);
    }
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(Connection, cookies[i], nullptr));
        // Without a reply the field keeps XCB_ATOM_NONE, and the other atoms are still filled.
        if (reply)
            *names[i].first = reply->atom;
    }
    return atoms;
}
