// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// xcb replies are malloc'ed and freed with free().
struct XcbFree
{
    void operator()(void *Pointer) const { std::free(Pointer); }
};

template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;
