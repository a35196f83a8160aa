// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What "quilltag --trigger" asks of the running program, where the compositor and not the
// program takes the hot keys: the activation hot key, a group hot key or a tag hot key.
struct TriggerRequest
{
    enum class Kind
    {
        Activate,
        Group,
        Tag
    };

    Kind What = Kind::Activate;
    QChar Group;
    QChar Tag;
    // The tag hot key pressed with Shift: the tag's text with line breaks.
    bool Shift = false;

    // Reads "activate", "group G" or "tag G T [--shift]" (keys 0-9 and A-Z, either case);
    // nothing, with Error set, for anything else.
    static std::optional<TriggerRequest> Parse(const QStringList &Words, QString &Error);
    // The words Parse reads back.
    QStringList Words() const;

    friend bool operator==(const TriggerRequest &, const TriggerRequest &) = default;
};
