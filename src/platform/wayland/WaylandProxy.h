// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// Lets go of an object of a C library through the call that releases it (a protocol object's
// destroy request, a reference's unref), when its owner lets it go.
template <auto Release> struct ReleaseWith
{
    template <typename Object> void operator()(Object *Handle) const { Release(Handle); }
};

// Owns one object of the compositor's: a proxy of the program's connection, destroyed with its
// owner, never twice and never left behind.
template <typename Proxy, auto Destroy>
using WaylandProxy = std::unique_ptr<Proxy, ReleaseWith<Destroy>>;
