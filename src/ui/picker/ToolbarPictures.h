// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The pictures of the picker's toolbar by image index (0 "Load tags" to 13 "Copy tag data"):
// the desktop's icon theme where it has a fitting icon, the program's own otherwise.
QIcon ToolbarPicture(int ImageIndex);
// The program's own picture of that index.
QIcon OwnToolbarPicture(int ImageIndex);
