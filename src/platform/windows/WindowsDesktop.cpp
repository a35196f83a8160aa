// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/WindowsDesktop.h"

// Builds the clipboard swap on its Windows backend, a member declared before it, and gathers the
// platform services.
WindowsDesktop::WindowsDesktop() : Board(BoardBackend) {}

PlatformServices WindowsDesktop::Services()
{
    return {Keys, Windows, Board, HotKeyWatch, Startup};
}

void WindowsDesktop::WhenSessionEnds(std::function<void()> StoreRun)
{
    SessionEnd.WhenEnding(std::move(StoreRun));
}
