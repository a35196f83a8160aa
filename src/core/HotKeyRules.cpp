// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HotKeyRules.h"

// Holds the rule for hot keys and the text shown when it refuses one.
QString InvalidHotKeyMessage()
{
    return QStringLiteral("Invalid hot key. You cannot use:\r  1) alpha or numeric keys without "
                          "Alt or Ctrl;\r  2) Shift modifier.");
}

bool ValidateHotKey(TShortCut ShortCut, const std::function<void(const QString &)> &ShowMessage)
{
    const quint8 key = static_cast<quint8>(ShortCut & 0xFF);
    const bool letterOrDigit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
    // Shift refuses any key, even beside Ctrl: Ctrl+A passes, while A alone and Ctrl+Shift+A are
    // refused.
    const bool refused = (ShortCut & scShift) || (!(ShortCut & (scCtrl | scAlt)) && letterOrDigit);
    if (refused && ShowMessage)
        ShowMessage(InvalidHotKeyMessage());
    return !refused;
}
