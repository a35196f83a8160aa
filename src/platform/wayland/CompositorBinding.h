// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QString>

// The line of a compositor's configuration that makes a key combination run a command. sway
// (and the compositors that read its configuration) takes "bindsym KEYS exec COMMAND"; for
// the others, the combination and the command, for the user to bind in their own words.
// Empty when the combination names no key.
QString CompositorBinding(TShortCut ShortCut, const QString &Command, bool Sway);

// The program as a compositor's configuration should start it: its bare name when the search
// path finds this very program, else its full path, quoted for the shell when it needs to be.
QString ProgramForBinding(const QString &ProgramPath);
