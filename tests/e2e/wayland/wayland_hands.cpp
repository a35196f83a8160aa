// SPDX-License-Identifier: GPL-3.0-or-later
// The user's hands on a Wayland desktop: one keyboard with the full us keymap that plays the
// commands it reads on standard input, one a line. On wlroots it is a virtual keyboard; on KWin,
// which has none, KWin's fake input, offered only to a program that a desktop entry names by its
// absolute path (run-kwin.sh writes it). It writes "ready" once the keyboard is in place, then
// "ok" after each command, once the compositor has all its keys, or "error: ...".
//   key COMBO     press and release, in order and back: "ctrl+shift+Home", "F12", "a", "A"
//   down NAME     hold one key: "ctrl", "rshift", "Insert"
//   up NAME       release a held key
//   type TEXT     the rest of the line, character by character, with Shift where the us layout
//                 needs it
//   sleep MS
// Modifier names: ctrl, shift, alt, super and the right hand's rctrl, rshift, ralt; other names
// are xkb keysym names (case does not matter when the exact name is unknown). Keys still held at
// the end of the input are released.
#include "fake-input-client-protocol.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Evdev codes, as the protocols carry them, are xkb keycodes less eight.
constexpr xkb_keycode_t EvdevOffset = 8;

// Fake input carries keys from this version on.
constexpr uint32_t FakeInputKeysVersion = 4;

struct Globals
{
    wl_seat *Seat = nullptr;
    zwp_virtual_keyboard_manager_v1 *Manager = nullptr;
    org_kde_kwin_fake_input *FakeInput = nullptr;
};

void OnGlobal(void *Data, wl_registry *Registry, uint32_t Name, const char *Interface,
              uint32_t Version)
{
    auto *globals = static_cast<Globals *>(Data);
    if (std::strcmp(Interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr)
        globals->Seat =
            static_cast<wl_seat *>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
    else if (std::strcmp(Interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
        globals->Manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wl_registry_bind(Registry, Name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(Interface, org_kde_kwin_fake_input_interface.name) == 0 &&
             Version >= FakeInputKeysVersion)
        globals->FakeInput = static_cast<org_kde_kwin_fake_input *>(wl_registry_bind(
            Registry, Name, &org_kde_kwin_fake_input_interface, FakeInputKeysVersion));
}

void OnGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// The monotonic clock (steady_clock on Linux), in milliseconds as the key requests carry them.
uint32_t NowMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The code points of a UTF-8 line; nothing when it is not UTF-8.
std::optional<std::vector<char32_t>> CodePoints(const std::string &Text)
{
    std::vector<char32_t> points;
    for (size_t i = 0; i < Text.size();) {
        const auto lead = static_cast<unsigned char>(Text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
        if ((lead >> 3) > 30 || (lead >= 0x80 && lead < 0xC0) || i + length > Text.size())
            return std::nullopt;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(Text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

class Hands
{
public:
    ~Hands()
    {
        if (Keyboard != nullptr)
            zwp_virtual_keyboard_v1_destroy(Keyboard);
        if (Found.FakeInput != nullptr)
            org_kde_kwin_fake_input_destroy(Found.FakeInput);
        if (Display != nullptr) {
            wl_display_roundtrip(Display);
            wl_display_disconnect(Display);
        }
        xkb_state_unref(State);
        xkb_keymap_unref(Keymap);
        xkb_context_unref(Context);
    }

    // Connects to the compositor and puts the keyboard in place; an error's text, or empty.
    std::string Start()
    {
        Display = wl_display_connect(nullptr);
        if (Display == nullptr)
            return "cannot connect to the Wayland display";
        wl_registry *registry = wl_display_get_registry(Display);
        wl_registry_add_listener(registry, &RegistryListener, &Found);
        wl_display_roundtrip(Display);
        if (Found.Manager == nullptr && Found.FakeInput == nullptr)
            return "the compositor offers neither a virtual keyboard nor fake input; KWin "
                   "offers fake input only to a program that a desktop entry names by its "
                   "absolute path";
        if (Found.Manager != nullptr && Found.Seat == nullptr)
            return "the compositor offers no seat";

        // The names are given in full and the environment's are not read, so that the keys
        // mean the same on every machine.
        Context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
        Keymap = Context ? xkb_keymap_new_from_names(Context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                         : nullptr;
        if (Keymap == nullptr)
            return "cannot compile the us keymap";
        State = xkb_state_new(Keymap);

        if (Found.Manager == nullptr) {
            // Without this KWin takes the requests and drops the keys.
            org_kde_kwin_fake_input_authenticate(Found.FakeInput, "Quilltag tests",
                                                 "the user's hands in the end-to-end tests");
            if (wl_display_roundtrip(Display) < 0)
                return "the compositor refused fake input";
            return {};
        }

        Keyboard =
            zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(Found.Manager, Found.Seat);
        char *text = xkb_keymap_get_as_string(Keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("quilltag-keymap", MFD_CLOEXEC);
        const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
        std::free(text);
        if (!written)
            return "cannot write the keymap to a memory file";
        zwp_virtual_keyboard_v1_keymap(Keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       uint32_t(size));
        close(fd);
        // When the seat had no keyboard, running clients ask for their wl_keyboard only now, and
        // keys sent before they have one are lost. Modifiers that change nothing make this the
        // seat's keyboard; the pause gives the clients time to catch up.
        zwp_virtual_keyboard_v1_modifiers(Keyboard, 0, 0, 0, 0);
        if (wl_display_roundtrip(Display) < 0)
            return "the compositor refused the keyboard";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return {};
    }

    // Plays one command; an error's text, or empty once the compositor has the keys.
    std::string Run(const std::string &Line)
    {
        const size_t space = Line.find(' ');
        const std::string command = Line.substr(0, space);
        const std::string argument = space == std::string::npos ? "" : Line.substr(space + 1);
        std::string error;
        if (command == "key")
            error = Combo(argument);
        else if (command == "down")
            error = Down(argument);
        else if (command == "up")
            error = Up(argument);
        else if (command == "type")
            error = Type(argument);
        else if (command == "sleep")
            error = Sleep(argument);
        else
            error = "unknown command: " + command;
        if (wl_display_roundtrip(Display) < 0) {
            Lost = true;
            return "lost the connection to the compositor";
        }
        return error;
    }

    bool ConnectionLost() const { return Lost; }

    // Lets go of every held key, so that none stays stuck for the next program.
    void ReleaseAll()
    {
        while (!Held.empty())
            Send(Held.back(), false);
        wl_display_roundtrip(Display);
    }

private:
    struct Stroke
    {
        xkb_keycode_t Code = 0;
        bool Shifted = false;
    };

    // The key of the lowest code that has the keysym on its first level, or on the second with
    // Shift, as a us typist finds it ('<' is Shift and comma, not the extra key of pc105).
    std::optional<Stroke> Find(xkb_keysym_t Sym) const
    {
        struct Search
        {
            xkb_keysym_t Sym;
            std::optional<Stroke> Found;
        } search{Sym, std::nullopt};
        xkb_keymap_key_for_each(
            Keymap,
            [](xkb_keymap *Map, xkb_keycode_t Code, void *Data) {
                auto *wanted = static_cast<Search *>(Data);
                if (wanted->Found)
                    return;
                for (xkb_level_index_t level = 0; level < 2; ++level) {
                    const xkb_keysym_t *syms = nullptr;
                    const int count = xkb_keymap_key_get_syms_by_level(Map, Code, 0, level, &syms);
                    for (int i = 0; i < count; ++i) {
                        if (syms[i] == wanted->Sym) {
                            wanted->Found = Stroke{Code, level == 1};
                            return;
                        }
                    }
                }
            },
            &search);
        return search.Found;
    }

    std::optional<Stroke> FindByName(const std::string &Name) const
    {
        static const std::map<std::string, std::string> Modifiers = {
            {"ctrl", "Control_L"},  {"shift", "Shift_L"},  {"alt", "Alt_L"}, {"super", "Super_L"},
            {"rctrl", "Control_R"}, {"rshift", "Shift_R"}, {"ralt", "Alt_R"}};
        const auto modifier = Modifiers.find(Name);
        const std::string symName = modifier != Modifiers.end() ? modifier->second : Name;
        xkb_keysym_t sym = xkb_keysym_from_name(symName.c_str(), XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol)
            sym = xkb_keysym_from_name(symName.c_str(), XKB_KEYSYM_CASE_INSENSITIVE);
        if (sym == XKB_KEY_NoSymbol)
            return std::nullopt;
        return Find(sym);
    }

    bool IsHeld(xkb_keycode_t Code) const
    {
        for (const xkb_keycode_t held : Held) {
            if (held == Code)
                return true;
        }
        return false;
    }

    bool ShiftDown() const
    {
        return xkb_state_mod_name_is_active(State, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) >
               0;
    }

    // One key event, and the modifiers after it: the virtual keyboard's keys do not move the
    // compositor's modifier state, so the client keeps it and sends it along. KWin feeds fake
    // keys through its own keymap and keeps the modifiers itself; the state here then only
    // tells whether Shift is down.
    void Send(xkb_keycode_t Code, bool Pressed)
    {
        const uint32_t state =
            Pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED;
        if (Keyboard != nullptr)
            zwp_virtual_keyboard_v1_key(Keyboard, NowMilliseconds(), Code - EvdevOffset, state);
        else
            org_kde_kwin_fake_input_keyboard_key(Found.FakeInput, Code - EvdevOffset, state);
        xkb_state_update_key(State, Code, Pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
        if (Pressed) {
            Held.push_back(Code);
        } else {
            for (auto held = Held.begin(); held != Held.end(); ++held) {
                if (*held == Code) {
                    Held.erase(held);
                    break;
                }
            }
        }
        if (Keyboard == nullptr)
            return;
        const uint32_t depressed = xkb_state_serialize_mods(State, XKB_STATE_MODS_DEPRESSED);
        const uint32_t latched = xkb_state_serialize_mods(State, XKB_STATE_MODS_LATCHED);
        const uint32_t locked = xkb_state_serialize_mods(State, XKB_STATE_MODS_LOCKED);
        const uint32_t group = xkb_state_serialize_layout(State, XKB_STATE_LAYOUT_EFFECTIVE);
        if (depressed != Sent[0] || latched != Sent[1] || locked != Sent[2] || group != Sent[3]) {
            zwp_virtual_keyboard_v1_modifiers(Keyboard, depressed, latched, locked, group);
            Sent[0] = depressed;
            Sent[1] = latched;
            Sent[2] = locked;
            Sent[3] = group;
        }
    }

    // Presses the keys of the combination in order and releases them the other way round; a
    // keysym found on the second level gets Shift, as "A" does.
    std::string Combo(const std::string &Text)
    {
        std::vector<Stroke> strokes;
        size_t start = 0;
        while (start <= Text.size()) {
            size_t plus = Text.find('+', start);
            if (plus == std::string::npos)
                plus = Text.size();
            const std::string name = Text.substr(start, plus - start);
            const std::optional<Stroke> stroke = FindByName(name);
            if (!stroke)
                return "unknown key: " + name;
            if (IsHeld(stroke->Code))
                return "already held: " + name;
            strokes.push_back(*stroke);
            start = plus + 1;
        }
        const std::optional<Stroke> shift = FindByName("shift");
        std::vector<xkb_keycode_t> pressed;
        for (const Stroke &stroke : strokes) {
            if (stroke.Shifted && !ShiftDown()) {
                Send(shift->Code, true);
                pressed.push_back(shift->Code);
            }
            Send(stroke.Code, true);
            pressed.push_back(stroke.Code);
        }
        for (auto code = pressed.rbegin(); code != pressed.rend(); ++code)
            Send(*code, false);
        return {};
    }

    std::string Down(const std::string &Name)
    {
        const std::optional<Stroke> stroke = FindByName(Name);
        if (!stroke)
            return "unknown key: " + Name;
        if (IsHeld(stroke->Code))
            return "already held: " + Name;
        Send(stroke->Code, true);
        return {};
    }

    std::string Up(const std::string &Name)
    {
        const std::optional<Stroke> stroke = FindByName(Name);
        if (!stroke)
            return "unknown key: " + Name;
        if (!IsHeld(stroke->Code))
            return "not held: " + Name;
        Send(stroke->Code, false);
        return {};
    }

    // Checks every character before the first key, so that a bad line types nothing.
    std::string Type(const std::string &Text)
    {
        const std::optional<std::vector<char32_t>> points = CodePoints(Text);
        if (!points)
            return "the text is not UTF-8";
        std::vector<Stroke> strokes;
        for (const char32_t point : *points) {
            const std::optional<Stroke> stroke = Find(xkb_utf32_to_keysym(point));
            if (!stroke) {
                char name[16];
                std::snprintf(name, sizeof name, "U+%04X", unsigned(point));
                return std::string("not on the us keyboard: ") + name;
            }
            strokes.push_back(*stroke);
        }
        const std::optional<Stroke> shift = FindByName("shift");
        for (const Stroke &stroke : strokes) {
            const bool addShift = stroke.Shifted && !ShiftDown();
            if (addShift)
                Send(shift->Code, true);
            Send(stroke.Code, true);
            Send(stroke.Code, false);
            if (addShift)
                Send(shift->Code, false);
        }
        return {};
    }

    static std::string Sleep(const std::string &Milliseconds)
    {
        char *end = nullptr;
        const long value = std::strtol(Milliseconds.c_str(), &end, 10);
        if (Milliseconds.empty() || *end != '\0' || value < 0)
            return "not a number of milliseconds: " + Milliseconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(value));
        return {};
    }

    wl_display *Display = nullptr;
    Globals Found;
    zwp_virtual_keyboard_v1 *Keyboard = nullptr;
    xkb_context *Context = nullptr;
    xkb_keymap *Keymap = nullptr;
    xkb_state *State = nullptr;
    std::vector<xkb_keycode_t> Held;
    uint32_t Sent[4] = {0, 0, 0, 0};
    bool Lost = false;
};

} // namespace

int main()
{
    Hands hands;
    const std::string error = hands.Start();
    if (!error.empty()) {
        std::cout << "error: " << error << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string failure = hands.Run(line);
        std::cout << (failure.empty() ? std::string("ok") : "error: " + failure) << std::endl;
        if (hands.ConnectionLost())
            return 1;
    }
    hands.ReleaseAll();
    return 0;
}
