// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11WindowSystem.h"

#include "platform/x11/XcbClient.h"
#include "platform/x11/XcbReply.h"

namespace {

// Answers questions about windows from the properties that the window manager keeps, and from the
// X server itself for the focus and the mapped state. AskProperty sends a request and AtomList
// reads its reply later, so several requests can be under way at once. AtomList turns a failed or
// missing property into an empty list, which is the one case its callers have to handle. Changes
// to the active window or the focus are sent and flushed without waiting for a result. An id of 0
// stands for no window.
xcb_get_property_cookie_t AskProperty(xcb_connection_t *Connection, xcb_window_t Window,
                                      xcb_atom_t Property)
{
    return xcb_get_property(Connection, 0, Window, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
}

// The values of a property made of 32-bit items (atoms or windows).
QList<xcb_atom_t> AtomList(xcb_connection_t *Connection, xcb_get_property_cookie_t Cookie)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(Connection, Cookie, nullptr));
    QList<xcb_atom_t> items;
    // A property that the window does not have still gets a reply, with format 0, so this test
    // covers it together with a failed request.
    if (!reply || reply->format != 32)
        return items;
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes, so 12 bytes give 3 items. AskProperty asks for at most 4096 units of
    // 4 bytes, which bounds the list.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        items << values[i];
    return items;
}

} // namespace

// Root is the root window of the first screen the server lists. Atoms is kept as a reference, so
// the caller's object must outlive this one.
X11WindowSystem::X11WindowSystem(xcb_connection_t *connection, const X11Atoms &atoms)
    : Connection(connection), Atoms(atoms),
      Root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{}

// With a base of 0x2A00000 and a mask of 0x1FFFFF, window 0x2A00007 loses its low bits, gives the
// base again and is own. The setup data is held locally, so this costs no round trip.
bool X11WindowSystem::IsOwn(xcb_window_t Window) const
{
    return ClientOf(Connection, Window) == xcb_get_setup(Connection)->resource_id_base;
}

WindowId X11WindowSystem::ForegroundWindow() const
{
    const QList<xcb_atom_t> active =
        AtomList(Connection, AskProperty(Connection, Root, Atoms.NetActiveWindow));
    // The list is empty when no window manager sets the property, and holds None when no window is
    // active. Both fall back to the input focus.
    if (!active.isEmpty() && active.first() != XCB_NONE)
        return active.first();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    // The focus values 0 (none) and 1 (pointer root) are not windows. Unlike the active window, a
    // real focus may be a child of a top-level window.
    return focus && focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? focus->focus : 0;
}

void X11WindowSystem::SetForegroundWindow(WindowId Window)
{
    if (Window == 0)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(Window);
    event.type = Atoms.NetActiveWindow;
    event.data.data32[0] = 2; // the request comes from a pager-like tool, which the WM honours
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message names the target window but is sent to the root with these masks, which is where
    // a window manager listens. Nothing waits for its decision, so ForegroundWindow may still give
    // the old window right after this call.
    xcb_send_event(Connection, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(Connection);
}

void X11WindowSystem::SetInputFocus(WindowId Window)
{
    // This goes straight to the server, not through the window manager. If the window stops being
    // viewable, the focus passes to its parent.
    xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(Window),
                        XCB_CURRENT_TIME);
    xcb_flush(Connection);
}

bool X11WindowSystem::HasInputFocus(WindowId Window) const
{
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    if (!focus)
        return false;
    // Editors often focus a child of their top-level window.
    for (xcb_window_t window = focus->focus; window > XCB_INPUT_FOCUS_POINTER_ROOT;) {
        if (window == Window)
            return true;
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(Connection, xcb_query_tree(Connection, window), nullptr));
        // A window whose parent is the root is the outermost one, so no ancestor is left to
        // compare. A failed query, as for a window closed meanwhile, ends the walk too.
        if (!tree || tree->parent == tree->root)
            return false;
        window = tree->parent;
    }
    return false;
}

void X11WindowSystem::Beep()
{
    // The 0 is a percentage relative to the user's bell volume, so the bell rings at that volume.
    xcb_bell(Connection, 0);
    xcb_flush(Connection);
}

QList<TopLevelWindow> X11WindowSystem::TopLevelWindows() const
{
    const QList<xcb_atom_t> stacking =
        AtomList(Connection, AskProperty(Connection, Root, Atoms.NetClientListStacking));
    struct Questions
    {
        xcb_get_property_cookie_t Class;
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_property_cookie_t State;
        xcb_get_property_cookie_t Type;
    };
    // Every question asked before the first answer is read: one round trip for the whole list.
    QList<Questions> questions;
    for (const xcb_window_t window : stacking) {
        questions << Questions{
            xcb_get_property(Connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            xcb_get_window_attributes(Connection, window),
            AskProperty(Connection, window, Atoms.NetWmState),
            AskProperty(Connection, window, Atoms.NetWmWindowType)};
    }
    QList<TopLevelWindow> windows;
    // Both lists are walked with one index, so each answer meets its window. A window closed since
    // the list was read stays in the result, with an empty class name and not visible.
    for (qsizetype i = 0; i < stacking.size(); ++i) {
        TopLevelWindow window;
        window.Id = stacking[i];
        const XcbReply<xcb_get_property_reply_t> wmClass(
            xcb_get_property_reply(Connection, questions[i].Class, nullptr));
        // The bytes xterm, NUL, XTerm, NUL split into xterm, XTerm and an empty rest, of which the
        // second is taken. With fewer parts, value(1) gives an empty name instead of reading past
        // the end.
        if (wmClass) {
            const QByteArray value(static_cast<const char *>(xcb_get_property_value(wmClass.get())),
                                   xcb_get_property_value_length(wmClass.get()));
            // Instance name, NUL, class name, NUL.
            window.ClassName = QString::fromLocal8Bit(value.split('\0').value(1));
        }
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(Connection, questions[i].Attributes, nullptr));
        const QList<xcb_atom_t> states = AtomList(Connection, questions[i].State);
        const QList<xcb_atom_t> types = AtomList(Connection, questions[i].Type);
        // Viewable means that the window and its ancestors are mapped. The hidden state is tested
        // as well because a window manager may keep a minimized window mapped.
        window.Visible = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                         !states.contains(Atoms.NetWmStateHidden);
        window.Dock = types.contains(Atoms.NetWmWindowTypeDock);
        window.Desktop = types.contains(Atoms.NetWmWindowTypeDesktop);
        window.Own = IsOwn(stacking[i]);
        windows << window;
    }
    // The list runs from the bottom of the stack to the top.
    std::reverse(windows.begin(), windows.end());
    return windows;
}
