// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include "platform/windows/WindowsSessionEnd.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>

namespace {

// Stores the run when Windows asks whether the session may end, and quits the program once it
// does. The constructor ties a hidden window to the object through the window's user data; the
// window procedure reads that pointer back and runs the callback given to WhenEnding, once per
// ending.
constexpr wchar_t WindowClassName[] = L"VelmoraQuilltagSession";

} // namespace

struct WindowsSessionEnd::WindowProcedure
{
    static LRESULT CALLBACK Handle(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        // Null while CreateWindowExW sends its first messages, since the constructor sets the
        // pointer only afterwards; those messages get the default handling.
        auto *session =
            reinterpret_cast<WindowsSessionEnd *>(GetWindowLongPtrW(Window, GWLP_USERDATA));
        if (session != nullptr && Message == WM_QUERYENDSESSION) {
            if (!session->Stored && session->Store) {
                qCInfo(lcPlatform, "the Windows session ends: the run is stored");
                session->Store();
                session->Stored = true;
            }
            return TRUE;
        }
        if (session != nullptr && Message == WM_ENDSESSION) {
            // WParam is nonzero when the session does end; after a cancelled logoff it is zero,
            // and clearing Stored lets the next question store again.
            if (WParam)
                QCoreApplication::quit();
            else
                session->Stored = false; // the logoff was cancelled: the run goes on
            return 0;
        }
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
};

WindowsSessionEnd::WindowsSessionEnd()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure::Handle;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowClassName;
    // The class stays registered after the destructor, so a later object in this process reuses
    // it.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        qCWarning(lcPlatform, "no window class for the session's end (error %lu)", GetLastError());
        return;
    }
    // A top-level window that is never shown: only those are asked about the session's end.
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, WindowClassName, L"Quilltag session",
                                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        qCWarning(lcPlatform,
                  "no window for the session's end (error %lu): a logoff does not "
                  "store the run",
                  GetLastError());
        return;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Window = window;
}

WindowsSessionEnd::~WindowsSessionEnd()
{
    if (Window != nullptr) {
        // DestroyWindow still sends messages to the procedure, which must not reach this object.
        SetWindowLongPtrW(static_cast<HWND>(Window), GWLP_USERDATA, 0);
        DestroyWindow(static_cast<HWND>(Window));
    }
}
