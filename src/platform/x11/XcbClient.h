// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

// The X server hands each connection a base of its own for the ids of what it creates, so the
// base of a window's id names the program (the connection) that made it.
inline xcb_window_t ClientOf(xcb_connection_t *Connection, xcb_window_t Window)
{
    return Window & ~xcb_get_setup(Connection)->resource_id_mask;
}
