// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/X11Keyboard.h"

#include "platform/VirtualKeyMap.h"
#include "platform/x11/XcbReply.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace {

// The right-hand twins of the modifiers, which count as the same key.
quint32 RightHandKeySym(quint16 VirtualKey)
{
    // Shift, Control and Alt are the virtual keys with a second keysym here; for others the 0
    // makes KeyCodes skip this entry.
    switch (VirtualKey) {
    case 0x10:
        return 0xFFE2; // Shift_R
    case 0x11:
        return 0xFFE4; // Control_R
    case 0x12:
        return 0xFFEA; // Alt_R
    default:
        return 0;
    }
}

} // namespace

// The symbol table has to exist before ReadModifierKeys runs, because that method finds Num Lock
// through KeyCodes, which searches Symbols.
X11Keyboard::X11Keyboard(xcb_connection_t *connection)
    : Connection(connection), Symbols(xcb_key_symbols_alloc(connection))
{
    ReadModifierKeys();
}

X11Keyboard::~X11Keyboard()
{
    xcb_key_symbols_free(Symbols);
}

// Symbols is this client's own copy of the server's mapping and does not follow a change by
// itself. The new table must be in place before the modifiers are read, or Num Lock would be
// looked up under its old keycode.
void X11Keyboard::RefreshMapping()
{
    xcb_key_symbols_free(Symbols);
    Symbols = xcb_key_symbols_alloc(Connection);
    ReadModifierKeys();
}

void X11Keyboard::ReadModifierKeys()
{
    // Cleared before the request is made, so a failed reply leaves the list empty:
    // HeldModifierKeys then reports nothing, and OtherKeyHeld counts modifiers as ordinary keys.
    ModifierKeys.clear();
    const XcbReply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(Connection, xcb_get_modifier_mapping(Connection), nullptr));
    if (!map)
        return;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map.get());
    // The reply is one flat array with a row of this width for each modifier. With a width of 4,
    // Control (row 2) takes the indexes 8 to 11.
    const int perModifier = map->keycodes_per_modifier;
    const QList<xcb_keycode_t> numLock = KeyCodes(0x90);
    const auto modifierHoldsNumLock = [&](int Modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (numLock.contains(codes[Modifier * perModifier + i]))
                return true;
        }
        return false;
    };
    // Control, Shift, Mod1 (Alt), then Mod2 to Mod5 (logo keys, Alt Gr); Lock and the modifier
    // of Num Lock are states, not keys that are held.
    constexpr int Shift = 0, Control = 2, Mod1 = 3;
    for (const int modifier : {Control, Shift, Mod1, 4, 5, 6, 7}) {
        // Num Lock has no fixed row, so it is found by its keycode and its whole row is left out.
        // With Num Lock on Mod2, for example, row 4 is skipped and the rows 2, 0, 3, 5, 6 and 7
        // are read.
        if (modifier > Mod1 && modifierHoldsNumLock(modifier))
            continue;
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // Unused places in a row hold 0, and one key may stand in several rows.
            if (code != 0 && !ModifierKeys.contains(code))
                ModifierKeys << code;
        }
    }
}

QList<xcb_keycode_t> X11Keyboard::KeyCodes(quint16 VirtualKey) const
{
    QList<xcb_keycode_t> codes;
    // The main keysym comes before its right-hand twin, so ScanCode, which takes the first entry,
    // prefers the main one when both have a key.
    for (const quint32 keySym : {KeySymForVirtualKey(VirtualKey), RightHandKeySym(VirtualKey)}) {
        if (keySym == 0)
            continue;
        const XcbReply<xcb_keycode_t> found(xcb_key_symbols_get_keycode(Symbols, keySym));
        // The array ends with XCB_NO_SYMBOL; a null pointer means that no key has the keysym.
        for (const xcb_keycode_t *code = found.get(); code && *code != XCB_NO_SYMBOL; ++code) {
            if (!codes.contains(*code))
                codes << *code;
        }
    }
    return codes;
}

quint16 X11Keyboard::VirtualKeyOf(xcb_keycode_t KeyCode) const
{
    // The unshifted symbol is tried first, then the others, and the first one with a virtual key
    // wins.
    for (int column = 0; column < 4; ++column) {
        if (const quint16 key =
                VirtualKeyForKeySym(xcb_key_symbols_get_keysym(Symbols, KeyCode, column)))
            return key;
    }
    return 0;
}

quint16 X11Keyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    // The range is checked before the cast to 8 bits, which would turn 300 into keycode 44.
    return ScanCode > 0 && ScanCode < 256 ? VirtualKeyOf(static_cast<xcb_keycode_t>(ScanCode)) : 0;
}

quint16 X11Keyboard::ScanCode(quint16 VirtualKey) const
{
    const QList<xcb_keycode_t> codes = KeyCodes(VirtualKey);
    return codes.isEmpty() ? 0 : codes.first();
}

bool X11Keyboard::Play(const std::vector<TEventNode> &Events)
{
    bool played = false;
    for (const TEventNode &event : Events) {
        // A scan code in the event is played as it is; otherwise the virtual key is looked up in
        // the current mapping. An event with no key is skipped and the rest still play.
        const quint16 code = event.ScanCode ? event.ScanCode : ScanCode(event.VirtualKey);
        if (code == 0)
            continue;
        const uint8_t type = event.Message == WM_KEYDOWN ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        xcb_test_fake_input(Connection, type, static_cast<uint8_t>(code), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        // One event sent is enough for true; false means that no event had a keycode.
        played = true;
    }
    // A round trip: when it returns, the server has taken every event.
    XcbReply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    return played;
}

namespace {

bool IsDown(const xcb_query_keymap_reply_t &Keymap, xcb_keycode_t Code)
{
    // The keymap holds one bit for each keycode: keycode 50 is bit 2 of byte 6.
    return Keymap.keys[Code / 8] & (1 << (Code % 8));
}

} // namespace

bool X11Keyboard::IsKeyDown(quint16 VirtualKey) const
{
    // One snapshot serves all keycodes of the key, so either Shift counts as Shift. If it cannot
    // be read, the key counts as up.
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(Connection, xcb_query_keymap(Connection), nullptr));
    if (!keymap)
        return false;
    for (const xcb_keycode_t code : KeyCodes(VirtualKey)) {
        if (IsDown(*keymap, code))
            return true;
    }
    return false;
}

QList<quint16> X11Keyboard::HeldModifierKeys() const
{
    QList<quint16> held;
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(Connection, xcb_query_keymap(Connection), nullptr));
    if (!keymap)
        return held;
    for (const xcb_keycode_t code : ModifierKeys) {
        // What is returned are keycodes, the kind of number that Play takes as ScanCode, in the
        // order of ModifierKeys.
        if (IsDown(*keymap, code))
            held << code;
    }
    return held;
}

bool X11Keyboard::OtherKeyHeld() const
{
    const XcbReply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(Connection, xcb_query_keymap(Connection), nullptr));
    if (!keymap)
        return false;
    // Keycodes start at 8; the modifier mapping names every key that only modifies.
    for (int code = 8; code < 256; ++code) {
        const auto keycode = static_cast<xcb_keycode_t>(code);
        if (IsDown(*keymap, keycode) && !ModifierKeys.contains(keycode))
            return true;
    }
    return false;
}

// A call with true needs a later call with false: until then, or until this connection closes, the
// other clients stay blocked.
void X11Keyboard::HoldOtherInput(bool Hold)
{
    // The server's own grab: other clients' requests (a tool's played keys among them) wait,
    // while the user's own keyboard still reaches the server.
    if (Hold)
        xcb_grab_server(Connection);
    else
        xcb_ungrab_server(Connection);
    // Sends the request now; it could otherwise wait in the output buffer while the caller already
    // counts on it.
    xcb_flush(Connection);
}
