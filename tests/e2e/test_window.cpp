// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of a kind that the end-to-end tests need, shown until the program is ended:
//   test_window no-focus   a normal window that never takes the keyboard focus (its WM_HINTS
//                          say so and it offers no WM_TAKE_FOCUS), as some tool windows are
//   test_window desktop    the desktop's own background window (_NET_WM_WINDOW_TYPE_DESKTOP),
//                          as a file manager showing icons on the desktop puts up
// Prints its window id in decimal once it is mapped.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t *Connection, const char *Name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void SetText(xcb_connection_t *Connection, xcb_window_t Window, xcb_atom_t Property,
             const std::string &Text)
{
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Window, Property, XCB_ATOM_STRING, 8,
                        Text.size(), Text.data());
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string kind = argc > 1 ? argv[1] : "";
    if (kind != "no-focus" && kind != "desktop") {
        std::fputs("usage: test_window no-focus|desktop\n", stderr);
        return 64;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel};
    const bool desktop = kind == "desktop";
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      desktop ? screen->width_in_pixels : 300,
                      desktop ? screen->height_in_pixels : 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const std::string name = "test window " + kind;
    SetText(connection, window, XCB_ATOM_WM_NAME, name);
    SetText(connection, window, XCB_ATOM_WM_CLASS, std::string("test_window\0TestWindow\0", 23));
    if (desktop) {
        const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    } else {
        // WM_HINTS: flags InputHint, input False.
        const uint32_t hints[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                            XCB_ATOM_WM_HINTS, 32, 9, hints);
    }
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("%u\n", window);
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection))
        std::free(event);
    return 0;
}
