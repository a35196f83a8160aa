// SPDX-License-Identifier: GPL-3.0-or-later
// First, so that KeyEvent.h takes WM_KEYDOWN and the VK_ names from Windows' own headers.
#include <qt_windows.h>

#include "platform/windows/WindowsKeyboard.h"

#include "platform/PlatformLog.h"
#include "platform/VirtualKeyMap.h"

namespace {

// The high byte of an extended key's scan code, as MapVirtualKey writes it.
constexpr quint16 ExtendedPrefix = 0xE000;
// Pause's two-part code, E1 1D.
constexpr quint16 PausePrefix = 0xE100;
// Qt's native scan code is bits 16 to 24 of the key message: the extended bit lands here.
constexpr quint32 MessageExtendedBit = 0x100;

struct FixedKey
{
    quint16 VirtualKey;
    quint16 ScanCode;
};

// Keys that sit at the same place on every PC keyboard whatever the layout, with the scan code
// their key messages carry. MapVirtualKey leaves the prefix out for some of them (Num Lock;
// Wine for nearly all, and it reads 0xE01D as the left Ctrl), gives Pause as E1 1D, whose
// messages say 0x45, and tells the keypad's digits apart from the cursor keys only by the
// prefix.
constexpr FixedKey FixedKeys[] = {
    {VK_CANCEL, 0xE046}, // Ctrl+Break
    {VK_PAUSE, 0x0045},
    {VK_PRIOR, 0xE049},
    {VK_NEXT, 0xE051},
    {VK_END, 0xE04F},
    {VK_HOME, 0xE047},
    {VK_LEFT, 0xE04B},
    {VK_UP, 0xE048},
    {VK_RIGHT, 0xE04D},
    {VK_DOWN, 0xE050},
    {VK_SNAPSHOT, 0xE037},
    {VK_INSERT, 0xE052},
    {VK_DELETE, 0xE053},
    {VK_LWIN, 0xE05B},
    {VK_RWIN, 0xE05C},
    {VK_APPS, 0xE05D},
    {VK_DIVIDE, 0xE035},
    {VK_NUMLOCK, 0xE045},
    {VK_RCONTROL, 0xE01D},
    {VK_RMENU, 0xE038},
    // The keypad's digits as they type with Num Lock on; without it they are the cursor keys,
    // but a hot key names them by the digit.
    {VK_NUMPAD0, 0x0052},
    {VK_NUMPAD1, 0x004F},
    {VK_NUMPAD2, 0x0050},
    {VK_NUMPAD3, 0x0051},
    {VK_NUMPAD4, 0x004B},
    {VK_NUMPAD5, 0x004C},
    {VK_NUMPAD6, 0x004D},
    {VK_NUMPAD7, 0x0047},
    {VK_NUMPAD8, 0x0048},
    {VK_NUMPAD9, 0x0049},
    {VK_DECIMAL, 0x0053},
};

quint16 FixedScanCode(quint16 VirtualKey)
{
    for (const FixedKey &key : FixedKeys) {
        if (key.VirtualKey == VirtualKey)
            return key.ScanCode;
    }
    return 0;
}

quint16 FixedVirtualKey(quint16 ScanCode)
{
    for (const FixedKey &key : FixedKeys) {
        if (key.ScanCode == ScanCode)
            return key.VirtualKey;
    }
    return 0;
}

bool HasExtendedPrefix(quint16 ScanCode)
{
    return (ScanCode & 0xFF00) == ExtendedPrefix;
}

// Either form to the one ScanCode gives: Qt's 0x11D becomes 0xE01D.
quint16 ToPrefixedScanCode(quint32 ScanCode)
{
    if (ScanCode > 0xFFFF)
        return 0;
    if (ScanCode < 0x200 && (ScanCode & MessageExtendedBit))
        return static_cast<quint16>(ExtendedPrefix | (ScanCode & 0xFF));
    return static_cast<quint16>(ScanCode);
}

bool IsDown(int VirtualKey)
{
    return (static_cast<unsigned short>(GetAsyncKeyState(VirtualKey)) & 0x8000U) != 0;
}

// States rather than held keys: Caps Lock, Num Lock and Scroll Lock, and the input method's
// mode keys (Kana, Hangul, Kanji and the Japanese keyboard's alphanumeric, Katakana, Hiragana
// and Hankaku/Zenkaku keys), some of which stay down for as long as their mode is on.
bool IsLockOrModeKey(int VirtualKey)
{
    return VirtualKey == VK_CAPITAL || VirtualKey == VK_NUMLOCK || VirtualKey == VK_SCROLL ||
           (VirtualKey >= 0x15 && VirtualKey <= 0x1A) || (VirtualKey >= 0xF0 && VirtualKey <= 0xF5);
}

} // namespace

quint16 WindowsKeyboard::ScanCode(quint16 VirtualKey) const
{
    if (VirtualKey == 0 || VirtualKey > 0xFF)
        return 0;
    if (const quint16 fixed = FixedScanCode(VirtualKey))
        return fixed;
    // Shift, Ctrl and Alt give their left-hand key's code; the rest follow the layout.
    return static_cast<quint16>(MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC_EX) & 0xFFFF);
}

quint16 WindowsKeyboard::VirtualKeyOfScanCode(quint32 ScanCode) const
{
    const quint16 code = ToPrefixedScanCode(ScanCode);
    if (code == 0)
        return 0;
    if (const quint16 fixed = FixedVirtualKey(code))
        return fixed;
    const auto key = static_cast<quint16>(MapVirtualKeyW(code, MAPVK_VSC_TO_VK_EX) & 0xFFFF);
    // The left-hand keys as the generic ones, the way the X11 keymap names them too: the
    // callers look for VK_MENU or VK_RMENU.
    switch (key) {
    case VK_LSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
        return VK_MENU;
    default:
        return key;
    }
}

bool WindowsKeyboard::Play(const std::vector<TEventNode> &Events)
{
    std::vector<INPUT> inputs;
    inputs.reserve(Events.size());
    for (const TEventNode &event : Events) {
        const quint16 code =
            event.ScanCode ? ToPrefixedScanCode(event.ScanCode) : ScanCode(event.VirtualKey);
        // Without KEYEVENTF_SCANCODE, Windows goes by the virtual key; the scan code is what
        // the target reads in the message.
        const quint16 key = event.VirtualKey ? event.VirtualKey : VirtualKeyOfScanCode(code);
        if (key == 0 || key > 0xFF)
            continue;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        // Pause's E1 1D reaches the window as 0x45, as the key's own messages carry it.
        input.ki.wScan = static_cast<WORD>((code & 0xFF00) == PausePrefix ? 0x45 : code & 0xFF);
        // The extended bit tells the right Ctrl from the left one and Insert from the keypad's 0.
        // Windows' layouts mark the right Shift extended too, though its scan code has no
        // prefix, and Wine tells the two Shift keys apart by that bit alone.
        if (HasExtendedPrefix(code) || HasExtendedPrefix(FixedScanCode(key)) || key == VK_RSHIFT)
            input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        if (event.Message != WM_KEYDOWN && event.Message != WM_SYSKEYDOWN)
            input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    if (inputs.empty())
        return false;
    // SendInput puts the events into the input stream in one piece, or stops where another
    // thread's BlockInput or a desktop switch stood in the way. A window of a higher integrity
    // level drops them without a word (see WindowsWindowSystem::RunsAboveUs).
    const UINT inserted = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (inserted != inputs.size()) {
        qCWarning(lcPlatform, "SendInput inserted %u of %zu key events (error %lu)", inserted,
                  inputs.size(), GetLastError());
        return false;
    }
    return true;
}

bool WindowsKeyboard::IsKeyDown(quint16 VirtualKey) const
{
    // VK_SHIFT, VK_CONTROL and VK_MENU are down while either hand's key is.
    return VirtualKey != 0 && VirtualKey <= 0xFF && IsDown(VirtualKey);
}

QList<quint16> WindowsKeyboard::HeldModifierKeys() const
{
    static constexpr quint16 Modifiers[] = {VK_LCONTROL, VK_RCONTROL, VK_LSHIFT, VK_RSHIFT,
                                            VK_LMENU,    VK_RMENU,    VK_LWIN,   VK_RWIN};
    QList<quint16> held;
    for (const quint16 key : Modifiers) {
        if (!IsDown(key))
            continue;
        if (const quint16 code = ScanCode(key))
            held << code;
    }
    return held;
}

bool WindowsKeyboard::OtherKeyHeld() const
{
    // From 0x07: the mouse buttons (and Ctrl+Break's VK_CANCEL among them) are no keys to wait
    // for.
    for (int key = 0x07; key <= 0xFE; ++key) {
        if (IsModifierVirtualKey(static_cast<quint16>(key)) || IsLockOrModeKey(key))
            continue;
        if (IsDown(key))
            return true;
    }
    return false;
}
