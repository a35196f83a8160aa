// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The end of the Windows session, as a program without a window of its own shown hears it: a
// hidden top-level window (message-only windows are not asked) that stores the run when Windows
// asks whether the session may end, and ends the program when it does end. Qt tells the end only
// to its own open windows, and the tray program has none while the picker is closed.
class WindowsSessionEnd
{
public:
    WindowsSessionEnd();
    ~WindowsSessionEnd();

    WindowsSessionEnd(const WindowsSessionEnd &) = delete;
    WindowsSessionEnd &operator=(const WindowsSessionEnd &) = delete;

    // Runs at once, inside Windows' question: the program may be ended as soon as it answers.
    void WhenEnding(std::function<void()> StoreRun) { Store = std::move(StoreRun); }

private:
    struct WindowProcedure;

    // The hidden window (an HWND).
    void *Window = nullptr;
    std::function<void()> Store;
    // Stored for this ending already: Windows may ask again before the end.
    bool Stored = false;
};
