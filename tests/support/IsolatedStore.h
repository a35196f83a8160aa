// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Gives this process, and the programs it starts, a user's store of their own in Folder, so that
// a suite neither reads nor changes the user's settings nor another suite's: the INI file
// Velmora/Quilltag.conf there, with the instance lock and the trigger door that follow it.
// Returns that file's name.
//
// On Linux the store is found there through XDG_CONFIG_HOME, as the program finds it, and the
// suites check that place. Windows keeps the user's store in the registry, in one key that all
// suites would share, so there QUILLTAG_STORE_FILE names the file as well.
QString IsolateUserStore(const QString &Folder);
