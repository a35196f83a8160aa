// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Clipboard;
class HotKeys;
class Keyboard;
class StartupEntry;
class WindowSystem;

// The desktop services a window of the program works with, handed over together.
struct PlatformServices
{
    Keyboard &Keys;
    WindowSystem &Windows;
    Clipboard &Board;
    HotKeys &HotKeyWatch;
    StartupEntry &Startup;
    // The primary selection, where the desktop has one that the program can borrow.
    Clipboard *Primary = nullptr;
};
