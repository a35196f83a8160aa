#include "X11WindowSystem.h"

#include "XcbReply.h"

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection)
    : Connection(connection), Root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{}

// The values of a property made of 32-bit items (atoms or windows).
QList<xcb_atom_t> X11WindowSystem::AtomList(xcb_window_t Window, xcb_atom_t Property) const
{
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        Connection,
        xcb_get_property(Connection, 0, Window, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    QList<xcb_atom_t> items;
    if (!reply || reply->format != 32)
        return items;
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        items << values[i];
    return items;
}

WindowId X11WindowSystem::ForegroundWindow() const
{
    const QList<xcb_atom_t> active = AtomList(Root, InternAtom(Connection, "_NET_ACTIVE_WINDOW"));
    if (!active.isEmpty() && active.first() != XCB_NONE)
        return active.first();
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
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
    event.type = InternAtom(Connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // the request comes from a pager-like tool, which the WM honours
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection, 0, Root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(Connection);
}

void X11WindowSystem::SetInputFocus(WindowId Window)
{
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
        if (!tree || tree->parent == tree->root)
            return false;
        window = tree->parent;
    }
    return false;
}

void X11WindowSystem::Beep()
{
    xcb_bell(Connection, 0);
    xcb_flush(Connection);
}

QList<TopLevelWindow> X11WindowSystem::TopLevelWindows() const
{
    const xcb_atom_t typeAtom = InternAtom(Connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = InternAtom(Connection, "_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t stateAtom = InternAtom(Connection, "_NET_WM_STATE");
    const xcb_atom_t hidden = InternAtom(Connection, "_NET_WM_STATE_HIDDEN");
    QList<TopLevelWindow> windows;
    const QList<xcb_atom_t> stacking =
        AtomList(Root, InternAtom(Connection, "_NET_CLIENT_LIST_STACKING"));
    // The list runs from the bottom of the stack to the top.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        TopLevelWindow window;
        window.Id = *it;
        const XcbReply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(
            Connection,
            xcb_get_property(Connection, 0, *it, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
            nullptr));
        if (wmClass) {
            const QByteArray value(static_cast<const char *>(xcb_get_property_value(wmClass.get())),
                                   xcb_get_property_value_length(wmClass.get()));
            // Instance name, NUL, class name, NUL.
            window.ClassName = QString::fromLocal8Bit(value.split('\0').value(1));
        }
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, *it),
                                            nullptr));
        window.Visible = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                         !AtomList(*it, stateAtom).contains(hidden);
        window.Dock = AtomList(*it, typeAtom).contains(dock);
        windows << window;
    }
    return windows;
}
