// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What --version says after the version line, in the words of the GNU coding standards.
inline constexpr char LicenceNotice[] =
    "Copyright (C) 2026 Velmora\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
