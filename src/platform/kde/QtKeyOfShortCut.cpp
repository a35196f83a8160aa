// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/QtKeyOfShortCut.h"

#include <QChar>
#include <Qt>

namespace {

// Turns a hot key into Qt's single number for a key with its modifiers. The low byte of the
// shortcut is looked up as a virtual key, and a key without an entry ends the work with 0.
// Otherwise the symbol typed with Shift may take the key's place, and the modifiers still needed
// are added as bits.
int QtKeyOfVirtualKey(quint8 VirtualKey)
{
    if ((VirtualKey >= '0' && VirtualKey <= '9') || (VirtualKey >= 'A' && VirtualKey <= 'Z'))
        return VirtualKey;                        // Qt::Key_0 and Qt::Key_A are the same characters
    // The keypad bit keeps these apart from the digit row: 0x63 gives Qt::Key_3 with
    // KeypadModifier, while '3' gives Qt::Key_3 alone.
    if (VirtualKey >= 0x60 && VirtualKey <= 0x69) // numeric keypad digits
        return (Qt::Key_0 + (VirtualKey - 0x60)) | Qt::KeypadModifier;
    if (VirtualKey >= 0x70 && VirtualKey <= 0x87) // F1 to F24
        return Qt::Key_F1 + (VirtualKey - 0x70);
    switch (VirtualKey) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    case 0xBA:
        return Qt::Key_Semicolon;
    case 0xBB:
        return Qt::Key_Equal;
    case 0xBC:
        return Qt::Key_Comma;
    case 0xBD:
        return Qt::Key_Minus;
    case 0xBE:
        return Qt::Key_Period;
    case 0xBF:
        return Qt::Key_Slash;
    case 0xC0:
        return Qt::Key_QuoteLeft;
    case 0xDB:
        return Qt::Key_BracketLeft;
    case 0xDC:
        return Qt::Key_Backslash;
    case 0xDD:
        return Qt::Key_BracketRight;
    case 0xDE:
        return Qt::Key_Apostrophe;
    default:
        return 0;
    }
}

// The Qt key of a keysym that types a character: Qt names letters by their capital.
int QtKeyOfKeySym(quint32 KeySym)
{
    char32_t character = 0;
    // Keysyms in these two ranges equal their Latin-1 characters; the gap between them holds
    // control codes.
    if ((KeySym >= 0x20 && KeySym <= 0x7E) || (KeySym >= 0xA0 && KeySym <= 0xFF))
        character = KeySym;
    else if (KeySym >= 0x1000100 && KeySym <= 0x110FFFF) // a Unicode keysym
        character = KeySym - 0x1000000;
    // A keysym outside the ranges, such as that of a function key or a dead key, gives 0, and the
    // caller then keeps Shift as a modifier. 0xE9 (é) becomes 0xC9 (É).
    return character == 0 ? 0 : static_cast<int>(QChar::toUpper(character));
}

} // namespace

int QtKeyOfShortCut(TShortCut ShortCut, quint32 ShiftedKeySym)
{
    int key = QtKeyOfVirtualKey(static_cast<quint8>(ShortCut & 0xFF));
    if (key == 0)
        return 0;
    int modifiers = 0;
    // Taken from the unshifted key, before the symbol can replace it below.
    const bool letterOrKeypad =
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key & Qt::KeypadModifier) != 0;
    const int shifted = QtKeyOfKeySym(ShiftedKeySym);
    // The symbol already implies Shift, so Shift is not added as well: 0xBB with keysym 0x2B gives
    // Qt::Key_Plus, not Shift+Plus. Where Shift changes nothing, as with Space, or the keysym is
    // unknown, the key stays and Shift is added.
    if ((ShortCut & scShift) && !letterOrKeypad && shifted != 0 && shifted != key)
        key = shifted;
    else if (ShortCut & scShift)
        modifiers |= Qt::SHIFT;
    if (ShortCut & scCtrl)
        modifiers |= Qt::CTRL;
    if (ShortCut & scAlt)
        modifiers |= Qt::ALT;
    return key | modifiers;
}
