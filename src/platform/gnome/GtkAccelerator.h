// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QString>

// GNOME's settings name a key combination in GTK's accelerator text ("<Control><Alt>b"), which
// gnome-settings-daemon and mutter parse for the custom shortcuts.

// The hot key as an accelerator: the modifiers in the order Shift, Control, Alt, then the
// keysym's name. Empty when the key has no keysym or no name.
QString GtkAccelerator(TShortCut ShortCut);

// Whether two accelerators name the same combination: the modifiers as a set, whatever their
// spelling, and the key by its lower-case keysym. An empty, "disabled" or unparsable text
// matches nothing, not even itself.
bool SameAccelerator(const QString &A, const QString &B);
