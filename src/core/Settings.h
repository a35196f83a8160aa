// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QMap>
#include <QString>

class SettingsStore;

// How the picker labels its list lines.
enum TTagLabels : int
{
    tlTags = 0,
    tlNames = 1
};

// The program's options for the whole run: read at start-up, changed in memory, written at
// shutdown.
struct Settings
{
    TShortCut ActivateHotKey = 0x7B; // F12
    bool ShowEmptyItems = true;
    bool ShowHint = true;
    bool ShowPreview = true;
    bool HotKeysEnabled = true;
    bool AutoRun = true;
    // With nothing selected, the cursor goes back between the opening and closing texts.
    bool CursorInsideEmptyTag = true;
    // A selection wrapped in the chosen tag already loses the tag instead of getting another.
    bool UnwrapWrapped = true;
    // The user lets the program write its hot keys into the desktop's keyboard shortcuts.
    bool DesktopShortcutsAllowed = false;
    int TagLabels = tlNames;
    int TagCase = 0;

    // -1: never stored, the picker keeps its designed place and size.
    int WindowLeft = -1;
    int WindowTop = -1;
    int WindowWidth = -1;
    int WindowHeight = -1;
    int TagSplit = -1;
    int HintSplit = -1;
    int PreviewSplit = -1;

    bool FindInName = false;
    bool FindInHint = false;
    bool FindInTag = true;
    bool FindInParameters = false;
    bool FindInTextBefore = false;
    bool FindInTextAfter = false;

    // The user's copy and paste keys by window class (see ApplicationKeys), as the store holds
    // them; the user writes them there by hand, and the program never rewrites them.
    QMap<QString, QString> ApplicationKeys;

    // False until an orderly shutdown has stored the library.
    bool LibrarySaved = false;

    friend bool operator==(const Settings &, const Settings &) = default;
};

// Reads every option (missing or unreadable values give the defaults) and writes the program's
// identification values. Returns what the user must be told about the store, or empty.
QString LoadSettings(Settings &Values, const QString &ProgramPath);
void LoadSettings(Settings &Values, SettingsStore &Store, const QString &ProgramPath);

// Writes every option and marks the library as stored; throws FileAccessError naming the file.
void SaveSettings(const Settings &Values);
void SaveSettings(const Settings &Values, SettingsStore &Store);

// The folder of the program file, with a trailing separator.
QString GetAppFolder();
