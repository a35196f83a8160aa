// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VirtualKeyMap.h"

#include "core/ShortCut.h"
#include "platform/KeyEvent.h"

namespace {

struct KeyPair
{
    quint16 VirtualKey;
    quint32 KeySym;
};

// Named keys; letters, digits, the keypad digits and F1 to F24 are ranges (below).
constexpr KeyPair NamedKeys[] = {
    {0x08, 0xFF08}, // BackSpace
    {0x09, 0xFF09}, // Tab
    {0x0C, 0xFF0B}, // Clear
    {0x0D, 0xFF0D}, // Return
    {0x10, 0xFFE1}, // Shift_L
    {0x11, 0xFFE3}, // Control_L
    {0x12, 0xFFE9}, // Alt_L
    {0x13, 0xFF13}, // Pause
    {0x14, 0xFFE5}, // Caps_Lock
    {0x1B, 0xFF1B}, // Escape
    {0x20, 0x0020}, // space
    {0x21, 0xFF55}, // Prior
    {0x22, 0xFF56}, // Next
    {0x23, 0xFF57}, // End
    {0x24, 0xFF50}, // Home
    {0x25, 0xFF51}, // Left
    {0x26, 0xFF52}, // Up
    {0x27, 0xFF53}, // Right
    {0x28, 0xFF54}, // Down
    {0x2C, 0xFF61}, // Print
    {0x2D, 0xFF63}, // Insert
    {0x2E, 0xFFFF}, // Delete
    {0x5B, 0xFFEB}, // Super_L
    {0x5C, 0xFFEC}, // Super_R
    {0x5D, 0xFF67}, // Menu
    {0x6A, 0xFFAA}, // KP_Multiply
    {0x6B, 0xFFAB}, // KP_Add
    {0x6C, 0xFFAC}, // KP_Separator
    {0x6D, 0xFFAD}, // KP_Subtract
    {0x6E, 0xFFAE}, // KP_Decimal
    {0x6F, 0xFFAF}, // KP_Divide
    {0x90, 0xFF7F}, // Num_Lock
    {0x91, 0xFF14}, // Scroll_Lock
    {0xA0, 0xFFE1}, // left Shift
    {0xA1, 0xFFE2}, // right Shift
    {0xA2, 0xFFE3}, // left Ctrl
    {0xA3, 0xFFE4}, // right Ctrl
    {0xA4, 0xFFE9}, // left Alt
    {0xA5, 0xFFEA}, // right Alt
    {0xBA, 0x003B}, // semicolon
    {0xBB, 0x003D}, // equal
    {0xBC, 0x002C}, // comma
    {0xBD, 0x002D}, // minus
    {0xBE, 0x002E}, // period
    {0xBF, 0x002F}, // slash
    {0xC0, 0x0060}, // grave
    {0xDB, 0x005B}, // bracketleft
    {0xDC, 0x005C}, // backslash
    {0xDD, 0x005D}, // bracketright
    {0xDE, 0x0027}, // apostrophe
    {0xE2, 0x003C}, // less (the extra key of European keyboards)
};

// Keypad keys as they type with Num Lock off: a grab or a press may carry either keysym.
constexpr KeyPair KeypadWithoutNumLock[] = {
    {0x60, 0xFF9E}, {0x61, 0xFF9C}, {0x62, 0xFF99}, {0x63, 0xFF9B}, {0x64, 0xFF96}, {0x65, 0xFF9D},
    {0x66, 0xFF98}, {0x67, 0xFF95}, {0x68, 0xFF97}, {0x69, 0xFF9A}, {0x6E, 0xFF9F},
};

} // namespace

quint32 KeySymForVirtualKey(quint16 VirtualKey)
{
    if (VirtualKey >= '0' && VirtualKey <= '9')
        return VirtualKey;
    if (VirtualKey >= 'A' && VirtualKey <= 'Z')
        return VirtualKey - 'A' + 'a';
    if (VirtualKey >= 0x60 && VirtualKey <= 0x69)
        return 0xFFB0 + (VirtualKey - 0x60); // KP_0 to KP_9
    if (VirtualKey >= 0x70 && VirtualKey <= 0x87)
        return 0xFFBE + (VirtualKey - 0x70); // F1 to F24
    for (const KeyPair &pair : NamedKeys) {
        if (pair.VirtualKey == VirtualKey)
            return pair.KeySym;
    }
    return 0;
}

quint16 VirtualKeyForKeySym(quint32 KeySym)
{
    if (KeySym >= '0' && KeySym <= '9')
        return static_cast<quint16>(KeySym);
    if (KeySym >= 'a' && KeySym <= 'z')
        return static_cast<quint16>(KeySym - 'a' + 'A');
    if (KeySym >= 'A' && KeySym <= 'Z')
        return static_cast<quint16>(KeySym);
    if (KeySym >= 0xFFB0 && KeySym <= 0xFFB9)
        return static_cast<quint16>(0x60 + (KeySym - 0xFFB0));
    if (KeySym >= 0xFFBE && KeySym <= 0xFFD5)
        return static_cast<quint16>(0x70 + (KeySym - 0xFFBE));
    for (const KeyPair &pair : KeypadWithoutNumLock) {
        if (pair.KeySym == KeySym)
            return pair.VirtualKey;
    }
    // The first pair wins: the generic Shift, Ctrl and Alt rather than their left-hand keys.
    for (const KeyPair &pair : NamedKeys) {
        if (pair.KeySym == KeySym)
            return pair.VirtualKey;
    }
    return 0;
}

bool IsModifierVirtualKey(quint16 VirtualKey)
{
    switch (VirtualKey) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_RSHIFT:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LSHIFT:
    case VK_LCONTROL:
    case VK_LMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

quint16 X11ModifiersForShortCut(quint16 ShortCut)
{
    quint16 modifiers = 0;
    if (ShortCut & scShift)
        modifiers |= X11ShiftMask;
    if (ShortCut & scCtrl)
        modifiers |= X11ControlMask;
    if (ShortCut & scAlt)
        modifiers |= X11AltMask;
    return modifiers;
}

quint16 ShortCutModifiersForX11(quint16 Modifiers)
{
    quint16 shortCut = 0;
    if (Modifiers & X11ShiftMask)
        shortCut |= scShift;
    if (Modifiers & X11ControlMask)
        shortCut |= scCtrl;
    if (Modifiers & X11AltMask)
        shortCut |= scAlt;
    return shortCut;
}
