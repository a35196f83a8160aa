// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TTags.h"

// A library in which every one of the 1,296 tags is non-empty: names, hints and hot keys
// everywhere, and alternately an HTML tag with parameters and a text-mode tag whose blocks have
// BlockLines lines. Texts include letters outside ASCII, quotes and "=" signs.
void FillSampleLibrary(TTags &Library, int BlockLines = 20);
