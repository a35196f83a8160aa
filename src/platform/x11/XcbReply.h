#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// xcb replies are malloc'ed and freed with free().
struct XcbFree
{
    void operator()(void *Pointer) const { std::free(Pointer); }
};

template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The atom of a name, XCB_ATOM_NONE when the server gives none.
inline xcb_atom_t InternAtom(xcb_connection_t *Connection, const char *Name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
