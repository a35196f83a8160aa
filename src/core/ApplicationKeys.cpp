// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ApplicationKeys.h"

#include "core/CoreLog.h"

namespace {

// Decides which copy and paste keys a window gets, from one hash that the constructor fills and
// For reads. Shipped entries go in first and the user's after them, so a user entry for the same
// class replaces the shipped one. FromName and Name translate between the enum and the words used
// in the user's entries.
struct ShippedEntry
{
    // Must be lower case: it goes into the table as it stands, while For lowers the class it looks
    // up.
    const char *WindowClass;
    CopyPasteKeys Keys;
};

// Both the X11 class and the Wayland app id where they differ.
constexpr ShippedEntry Shipped[] = {
    {"gnome-terminal", CopyPasteKeys::CtrlShiftLetters},
    {"gnome-terminal-server", CopyPasteKeys::CtrlShiftLetters},
    {"org.gnome.terminal", CopyPasteKeys::CtrlShiftLetters},
    {"org.gnome.console", CopyPasteKeys::CtrlShiftLetters},
    {"konsole", CopyPasteKeys::CtrlShiftLetters},
    {"org.kde.konsole", CopyPasteKeys::CtrlShiftLetters},
    {"xfce4-terminal", CopyPasteKeys::CtrlShiftLetters},
    {"tilix", CopyPasteKeys::CtrlShiftLetters},
    {"com.gexperts.tilix", CopyPasteKeys::CtrlShiftLetters},
    {"terminator", CopyPasteKeys::CtrlShiftLetters},
    {"kitty", CopyPasteKeys::CtrlShiftLetters},
    {"alacritty", CopyPasteKeys::CtrlShiftLetters},
    {"foot", CopyPasteKeys::CtrlShiftLetters},
    {"footclient", CopyPasteKeys::CtrlShiftLetters},
    {"org.wezfurlong.wezterm", CopyPasteKeys::CtrlShiftLetters},
    {"xterm", CopyPasteKeys::PrimarySelection},
    {"uxterm", CopyPasteKeys::PrimarySelection},
    {"urxvt", CopyPasteKeys::PrimarySelection},
    {"rxvt", CopyPasteKeys::PrimarySelection},
    {"urxvt-unicode", CopyPasteKeys::PrimarySelection},
};

} // namespace

ApplicationKeys::ApplicationKeys(const QMap<QString, QString> &UserEntries)
{
    for (const ShippedEntry &entry : Shipped)
        Table.insert(QLatin1String(entry.WindowClass), entry.Keys);
    for (auto it = UserEntries.cbegin(); it != UserEntries.cend(); ++it) {
        const std::optional<CopyPasteKeys> keys = FromName(it.value());
        if (!keys) {
            qCWarning(lcCore,
                      "the keys \"%s\" for the window class \"%s\" are none of \"insert\", "
                      "\"ctrl+shift\" and \"primary\": left out",
                      qPrintable(it.value()), qPrintable(it.key()));
            continue;
        }
        // Stored trimmed and lowered to match the lookup. Keys that differ only in case fall
        // together and the last in map order wins: "XTerm" sorts before "xterm", so the value of
        // "xterm" stays.
        Table.insert(it.key().trimmed().toLower(), *keys);
    }
}

CopyPasteKeys ApplicationKeys::For(const QString &WindowClass) const
{
    return Table.value(WindowClass.toLower(), CopyPasteKeys::InsertKeys);
}

std::optional<CopyPasteKeys> ApplicationKeys::FromName(const QString &Name)
{
    const QString name = Name.trimmed().toLower();
    // Compares with the words Name gives, so each is spelled in one place; " Primary " is trimmed
    // and lowered to "primary" and matches. A new enum value has to be added to this list as well
    // as to Name.
    for (const CopyPasteKeys keys : {CopyPasteKeys::InsertKeys, CopyPasteKeys::CtrlShiftLetters,
                                     CopyPasteKeys::PrimarySelection}) {
        if (name == ApplicationKeys::Name(keys))
            return keys;
    }
    return std::nullopt;
}

QString ApplicationKeys::Name(CopyPasteKeys Keys)
{
    switch (Keys) {
    case CopyPasteKeys::InsertKeys:
        return QStringLiteral("insert");
    case CopyPasteKeys::CtrlShiftLetters:
        return QStringLiteral("ctrl+shift");
    case CopyPasteKeys::PrimarySelection:
        return QStringLiteral("primary");
    }
    return QString();
}
