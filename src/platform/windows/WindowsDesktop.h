// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardSwap.h"
#include "platform/NativePlatform.h"
#include "platform/windows/RunKeyStartupEntry.h"
#include "platform/windows/WindowsClipboard.h"
#include "platform/windows/WindowsHotKeys.h"
#include "platform/windows/WindowsKeyboard.h"
#include "platform/windows/WindowsSessionEnd.h"
#include "platform/windows/WindowsWindowSystem.h"

// The Win32 implementations of the platform interfaces; the start-up entry is the user's Run
// key.
class WindowsDesktop : public NativePlatform
{
public:
    WindowsDesktop();

    PlatformServices Services() override;
    void WhenSessionEnds(std::function<void()> StoreRun) override;

    WindowsKeyboard Keys;
    WindowsWindowSystem Windows;
    WindowsClipboard BoardBackend;
    ClipboardSwap Board;
    WindowsHotKeys HotKeyWatch;
    RunKeyStartupEntry Startup;
    WindowsSessionEnd SessionEnd;
};
