// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedClipboardBackend.h"

// Plays a desktop's clipboard in memory, where the swap's calls and the scripted moves change the
// same owner and content. Reading, taking, offering and giving back each append to Log;
// ForeignText does not. OtherCopies and Ask signal back to whoever listens.
ClipboardBackend::Content ScriptedClipboardBackend::Text(const QString &Text)
{
    return {{QStringLiteral("text/plain"), Text.toUtf8()}};
}

std::optional<ClipboardBackend::Content> ScriptedClipboardBackend::ReadContent()
{
    Log << QStringLiteral("read");
    // Silent stays set when the program takes the clipboard, so it counts only under another
    // owner.
    if (HeldBy == Owner::Other && Silent)
        return std::nullopt;
    return Held;
}

std::optional<QString> ScriptedClipboardBackend::ForeignText()
{
    // An empty string means no foreign text, nullopt an owner that does not answer.
    if (HeldBy != Owner::Other)
        return QString();
    if (Silent)
        return std::nullopt;
    for (const auto &[format, value] : std::as_const(Held)) {
        if (format == u"text/plain")
            return QString::fromUtf8(value);
    }
    return QString();
}

bool ScriptedClipboardBackend::TakeEmpty()
{
    Log << QStringLiteral("take");
    HeldBy = Owner::Program;
    Held.clear();
    return true;
}

bool ScriptedClipboardBackend::OfferText(const QString &Text, const Content &Extra,
                                         WindowId NewReader)
{
    Log << QStringLiteral("offer");
    HeldBy = Owner::Program;
    Held = ScriptedClipboardBackend::Text(Text) + Extra;
    Offered = Held;
    Reader = NewReader;
    return true;
}

void ScriptedClipboardBackend::GiveBack(const Content &Saved)
{
    Log << QStringLiteral("give back");
    // Nothing saved leaves the clipboard without an owner.
    HeldBy = Saved.isEmpty() ? Owner::Nobody : Owner::Program;
    Held = Saved;
}

void ScriptedClipboardBackend::OtherCopies(const Content &Data, bool Answers)
{
    HeldBy = Owner::Other;
    Held = Data;
    Silent = !Answers;
    // Emitted last, so a directly connected slot already sees the new content.
    Q_EMIT ForeignContentArrived();
}

void ScriptedClipboardBackend::Ask(Requester From, bool ForContent)
{
    Q_EMIT OfferRequested(From, ForContent);
}
