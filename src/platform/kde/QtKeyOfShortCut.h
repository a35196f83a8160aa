// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QtGlobal>

// A hot key as Qt counts keys (the key and its modifiers in one number), which is how
// KDE's global shortcuts service takes and gives them; 0 for a key without a Qt name.
// ShiftedKeySym is the keysym that the key types with Shift in the user's layout, 0 when not
// known. KWin names a key pressed with Shift by that symbol, without Shift, unless it is a
// letter: Ctrl+Shift+1 is Ctrl+! on a US layout, and only that fires.
int QtKeyOfShortCut(TShortCut ShortCut, quint32 ShiftedKeySym = 0);
