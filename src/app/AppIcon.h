// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon: a tag bracket on a quill-blue badge, drawn from its SVG at whatever size
// the tray and the title bars ask for.
QIcon AppIcon();
