// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What "quilltag --trigger" asks of the running program, where the compositor and not the
// program takes the hot keys: the activation hot key, a group hot key or a tag hot key, named
// by its slot or, where the desktop binds keys and not slots, by its key.
struct TriggerRequest
{
    enum class Kind
    {
        Activate,
        Group,
        Tag,
        // Whichever group or tag has the hot key now.
        HotKey,
        // The options dialog, for a desktop without a tray and its menu.
        Properties
    };

    Kind What = Kind::Activate;
    QChar Group;
    QChar Tag;
    TShortCut Key = 0;
    // The tag hot key pressed with Shift: the tag's text with line breaks.
    bool Shift = false;

    // Reads "activate", "group G", "tag G T [--shift]" (keys 0-9 and A-Z, either case),
    // "hotkey N [--shift]" (N the hot key's code, in decimal) or "properties"; nothing, with
    // Error set, for anything else.
    static std::optional<TriggerRequest> Parse(const QStringList &Words, QString &Error);
    // The words Parse reads back.
    QStringList Words() const;

    friend bool operator==(const TriggerRequest &, const TriggerRequest &) = default;
};
