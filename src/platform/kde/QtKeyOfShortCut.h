// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

// A hot key as Qt counts keys (the key and its modifiers in one number), which is how
// KDE's global shortcuts service takes and gives them; 0 for a key without a Qt name.
int QtKeyOfShortCut(TShortCut ShortCut);
