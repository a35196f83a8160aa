// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"

#include <memory>

class WaylandConnection;

// The seat's clipboard through the compositor's data control, which works without the focus
// that Qt's own clipboard needs: the standard protocol where the compositor offers it, else the
// wlroots one. The compositor's requests for the composed text play the part of X's selection
// requests, without saying who asks. Every source the program offers carries a format of its
// own, so the program knows its own content when the compositor announces it. Another
// program's offer is read when the swap asks for it, never inside a protocol event.
class WaylandClipboard : public ClipboardBackend
{
public:
    // The clipboard of the connection's seat, through the data control the compositor offers.
    static std::unique_ptr<WaylandClipboard> Create(WaylandConnection &Connection);

    // False when the compositor offers no data control, or ended the program's access.
    virtual bool Ready() const = 0;
    QString LineBreak() const override { return QStringLiteral("\n"); }

    // The format that marks the program's own content.
    static QString OwnFormat() { return QStringLiteral("application/x-quilltag-owner"); }

protected:
    using ClipboardBackend::ClipboardBackend;
};
