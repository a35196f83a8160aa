// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

// How the program copies a selection out of a window and pastes into it.
enum class CopyPasteKeys
{
    // Ctrl+Insert copies, Shift+Insert pastes the clipboard: most editors and text fields.
    InsertKeys,
    // Ctrl+Shift+C copies, Ctrl+Shift+V pastes the clipboard: terminals whose Ctrl+C
    // interrupts and whose Shift+Insert pastes the primary selection.
    CtrlShiftLetters,
    // No key copies: the selection is read from the primary selection that the window owns,
    // and Shift+Insert pastes the primary selection (xterm, urxvt).
    PrimarySelection
};

// Which keys each program understands, by its window class (X11's WM_CLASS, or the app id that
// a Wayland desktop tells): a shipped table of the common terminals with the user's entries over
// it. Names match without regard to case; a program in neither gets the Insert keys.
class ApplicationKeys
{
public:
    // The user's entries: a window class and the name of its keys ("insert", "ctrl+shift" or
    // "primary"). Entries with another value are left out (and logged).
    explicit ApplicationKeys(const QMap<QString, QString> &UserEntries = {});

    CopyPasteKeys For(const QString &WindowClass) const;

    static std::optional<CopyPasteKeys> FromName(const QString &Name);
    static QString Name(CopyPasteKeys Keys);

private:
    QHash<QString, CopyPasteKeys> Table;
};
