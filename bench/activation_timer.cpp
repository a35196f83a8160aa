// SPDX-License-Identifier: GPL-3.0-or-later
// Times activations of the tray program from the outside, as the X server sees them. Presses
// keys through XTest and watches the root window's active window, the editor's title (GTK
// editors mark a changed buffer with a leading "*") and the CLIPBOARD's owner changes (XFixes).
// Commands on standard input, one per line; one line of milliseconds answers each:
//   picker EDITOR  F12, then Enter:  "F12-to-picker Enter-to-text text-to-clipboard-back"
//   hotkey EDITOR  Ctrl+Alt+B:       "key-to-text text-to-clipboard-back"
// A time that did not come within five seconds is printed as -1.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// main fills these before it reads the first command. The helpers take no connection or atom as an
// argument, so none of them may run ahead of the setup they read.
xcb_connection_t *Connection;
xcb_window_t Root;
xcb_atom_t ActiveWindowAtom, NetWmNameAtom, Utf8Atom, ClipboardAtom;
// The server assigns an extension's event numbers at run time, so WaitFor adds the notify offset
// to this base.
uint8_t XFixesFirstEvent;

// Asks and waits for the answer in one round trip. The 0 has the server create a name it does not
// know yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(const char *Name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The length of 256 counts four-byte units, so at most 1024 bytes of the value are read. A missing
// property, one of another type or a window that is gone gives an empty string.
std::string StringProperty(xcb_window_t Window, xcb_atom_t Property, xcb_atom_t Type)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, 256), nullptr);
    std::string value;
    if (reply)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

xcb_window_t ActiveWindow()
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Root, ActiveWindowAtom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t window = XCB_NONE;
    // One window id is exactly four bytes; an absent property has length 0 and leaves XCB_NONE.
    if (reply && xcb_get_property_value_length(reply) == 4)
        window = *static_cast<xcb_window_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

bool PickerIsActive()
{
    const xcb_window_t window = ActiveWindow();
    return window != XCB_NONE && StringProperty(window, NetWmNameAtom, Utf8Atom) == "Quilltag";
}

// With position 0, rfind looks at the first character alone: "*notes" counts as changed, "notes*"
// and an empty title do not.
bool EditorChanged(xcb_window_t Editor)
{
    return StringProperty(Editor, NetWmNameAtom, Utf8Atom).rfind('*', 0) == 0;
}

// Reads the keyboard mapping anew at each call and takes the first key that carries the symbol, or
// 0 when no key does.
xcb_keycode_t KeyCode(xcb_keysym_t Symbol)
{
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(Connection);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, Symbol);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

// Keys go down in the given order and up in reverse, so modifiers enclose the letter: Ctrl, Alt, b
// down, then b, Alt, Ctrl up.
void Press(const std::vector<xcb_keysym_t> &Chord)
{
    for (const xcb_keysym_t symbol : Chord)
        xcb_test_fake_input(Connection, XCB_KEY_PRESS, KeyCode(symbol), XCB_CURRENT_TIME, Root, 0,
                            0, 0);
    for (auto symbol = Chord.rbegin(); symbol != Chord.rend(); ++symbol)
        xcb_test_fake_input(Connection, XCB_KEY_RELEASE, KeyCode(*symbol), XCB_CURRENT_TIME, Root,
                            0, 0, 0);
    // Without this the last requests could stay in xcb's output buffer while the caller already
    // waits for their effect.
    xcb_flush(Connection);
}

// Waits for events until Done holds (checked after each event and once at the start); the
// moment it held, or nothing after five seconds. OwnerChanged counts CLIPBOARD owner changes.
int OwnerChanges = 0;

// At is the moment this program saw Done hold, and stays untouched on false. Events still queued
// on an early return are left for the next call.
bool WaitFor(const std::function<bool()> &Done, Clock::time_point &At)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    if (Done()) {
        At = Clock::now();
        return true;
    }
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(Connection)) {
            // The mask drops the top bit, which marks events sent by another client. Counting
            // comes before Done, so a predicate on OwnerChanges sees this very event.
            if ((event->response_type & 0x7F) == XFixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY)
                ++OwnerChanges;
            std::free(event);
            if (Done()) {
                At = Clock::now();
                return true;
            }
        }
        // Done makes requests of its own, and reading their replies can move events from the
        // socket into xcb's queue, where poll does not see them. The 5 ms limit makes the loop
        // look there again soon.
        pollfd descriptor{xcb_get_file_descriptor(Connection), POLLIN, 0};
        poll(&descriptor, 1, 5);
    }
    return false;
}

// Whole milliseconds, cut and not rounded: 12.9 gives 12. To may never have been set when Came is
// false, so it is not read then.
long Milliseconds(Clock::time_point From, Clock::time_point To, bool Came)
{
    return Came ? long(std::chrono::duration_cast<std::chrono::milliseconds>(To - From).count())
                : -1;
}

// Replaces the mask this client had on the window; masks of other clients stay as they are.
void Watch(xcb_window_t Window, uint32_t Mask)
{
    xcb_change_window_attributes(Connection, Window, XCB_CW_EVENT_MASK, &Mask);
}

// From the text's arrival, the next change of the CLIPBOARD's owner: the clipboard given back.
long UntilClipboardBack(Clock::time_point TextAt)
{
    // The count so far is the baseline, so changes already counted while waiting for the text do
    // not end this wait.
    const int before = OwnerChanges;
    Clock::time_point back;
    const bool came = WaitFor([before] { return OwnerChanges > before; }, back);
    return Milliseconds(TextAt, back, came);
}

} // namespace

int main()
{
    Connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for.
    if (xcb_connection_has_error(Connection)) {
        std::cerr << "activation_timer: no X display\n";
        return 1;
    }
    Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
    ActiveWindowAtom = Atom("_NET_ACTIVE_WINDOW");
    NetWmNameAtom = Atom("_NET_WM_NAME");
    Utf8Atom = Atom("UTF8_STRING");
    ClipboardAtom = Atom("CLIPBOARD");
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(Connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) {
        std::cerr << "activation_timer: the X server lacks XFixes\n";
        return 1;
    }
    XFixesFirstEvent = xfixes->first_event;
    // XFixes wants the version negotiated before its other requests; the reply itself is not
    // needed, only freed.
    std::free(xcb_xfixes_query_version_reply(Connection, xcb_xfixes_query_version(Connection, 5, 0),
                                             nullptr));
    xcb_xfixes_select_selection_input(Connection, Root, ClipboardAtom,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    Watch(Root, XCB_EVENT_MASK_PROPERTY_CHANGE);
    // The subscriptions must be on their way before "ready" invites the first command.
    xcb_flush(Connection);
    std::cout << "ready" << std::endl;

    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string command;
        unsigned long editor = 0;
        words >> command >> editor;
        Watch(xcb_window_t(editor), XCB_EVENT_MASK_PROPERTY_CHANGE);
        // The editor's buffer must be unchanged when a command comes: a title that already starts
        // with "*" satisfies WaitFor's first check and gives a time near 0.
        const auto changed = [editor] {
            return EditorChanged(xcb_window_t(editor));
        };
        Clock::time_point shown, text;
        if (command == "picker") {
            const Clock::time_point pressed = Clock::now();
            Press({XK_F12});
            const bool open = WaitFor(PickerIsActive, shown);
            // A fresh start, so the second time excludes the wait for the picker.
            const Clock::time_point entered = Clock::now();
            Press({XK_Return});
            // If the picker never opened, the wait for the text is skipped and the answer is "-1
            // -1 -1" after one timeout, not three.
            const bool came = open && WaitFor(changed, text);
            std::cout << Milliseconds(pressed, shown, open) << ' '
                      << Milliseconds(entered, text, came) << ' '
                      << (came ? UntilClipboardBack(text) : -1) << std::endl;
        } else if (command == "hotkey") {
            const Clock::time_point pressed = Clock::now();
            Press({XK_Control_L, XK_Alt_L, XK_b});
            const bool came = WaitFor(changed, text);
            std::cout << Milliseconds(pressed, text, came) << ' '
                      << (came ? UntilClipboardBack(text) : -1) << std::endl;
        } else {
            std::cerr << "activation_timer: unknown command " << command << '\n';
        }
    }
    xcb_disconnect(Connection);
    return 0;
}
