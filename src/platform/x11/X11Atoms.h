// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

// Every atom the X11 layer uses, interned once in one batch of requests when the platform is
// created, and shared by the window and clipboard code.
struct X11Atoms
{
    xcb_atom_t Clipboard = XCB_ATOM_NONE;
    xcb_atom_t Targets = XCB_ATOM_NONE;
    xcb_atom_t Multiple = XCB_ATOM_NONE;
    xcb_atom_t Timestamp = XCB_ATOM_NONE;
    xcb_atom_t NetActiveWindow = XCB_ATOM_NONE;
    xcb_atom_t NetClientListStacking = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeDock = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeDesktop = XCB_ATOM_NONE;
    xcb_atom_t NetWmState = XCB_ATOM_NONE;
    xcb_atom_t NetWmStateHidden = XCB_ATOM_NONE;
    // A property of the program's own, changed only to learn the server's time.
    xcb_atom_t QuilltagTime = XCB_ATOM_NONE;

    // Sends every request before it waits for the first reply: one round trip in all.
    static X11Atoms Intern(xcb_connection_t *Connection);
};
