// SPDX-License-Identifier: GPL-3.0-or-later
// First, so that KeyEvent.h (through the platform headers) takes Windows' own names.
#include <qt_windows.h>

#include "platform/windows/WindowsWindowSystem.h"

#include "platform/PlatformLog.h"

#include <iterator>
#include <optional>
#include <vector>

namespace {

HWND AsWindow(WindowId Window)
{
    return reinterpret_cast<HWND>(Window);
}

WindowId IdOf(HWND Window)
{
    return reinterpret_cast<WindowId>(Window);
}

unsigned long long ForLog(WindowId Window)
{
    return static_cast<unsigned long long>(Window);
}

// A kernel handle closed when it goes out of scope.
class OwnedHandle
{
public:
    explicit OwnedHandle(HANDLE Handle) : Value(Handle) {}
    ~OwnedHandle()
    {
        if (Value != nullptr)
            CloseHandle(Value);
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;

    HANDLE get() const { return Value; }
    explicit operator bool() const { return Value != nullptr; }

private:
    HANDLE Value;
};

struct IntegrityReading
{
    // The last part of the token's mandatory label: 0x1000 low, 0x2000 medium, 0x3000 high.
    std::optional<DWORD> Level;
    DWORD Error = ERROR_SUCCESS;
};

IntegrityReading IntegrityLevelOf(HANDLE Process)
{
    IntegrityReading reading;
    HANDLE tokenHandle = nullptr;
    if (!OpenProcessToken(Process, TOKEN_QUERY, &tokenHandle)) {
        reading.Error = GetLastError();
        return reading;
    }
    const OwnedHandle token(tokenHandle);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
    if (size < sizeof(TOKEN_MANDATORY_LABEL)) {
        reading.Error = GetLastError();
        return reading;
    }
    // operator new's alignment suits the label and the SID that follows it.
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.get(), TokenIntegrityLevel, buffer.data(), size, &size)) {
        reading.Error = GetLastError();
        return reading;
    }
    const auto *label = reinterpret_cast<const TOKEN_MANDATORY_LABEL *>(buffer.data());
    const PSID sid = label->Label.Sid;
    if (sid == nullptr || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) {
        reading.Error = ERROR_INVALID_SID;
        return reading;
    }
    reading.Level = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1U);
    return reading;
}

// Windows denies a look at the processes it guards from this one: those of a higher level, and
// those of other users, which played keys would not reach either.
bool RefusalMeansAbove(WindowId Window, DWORD ProcessId, DWORD Error)
{
    if (Error == ERROR_ACCESS_DENIED) {
        qCInfo(lcPlatform,
               "the process %lu of window 0x%llx may not be looked at: it is taken to run above "
               "this one, where played keys do not reach",
               ProcessId, ForLog(Window));
        return true;
    }
    qCWarning(lcPlatform,
              "the integrity level of process %lu (window 0x%llx) is unknown (error %lu)",
              ProcessId, ForLog(Window), Error);
    return false;
}

using DwmGetWindowAttributeFunction = HRESULT(WINAPI *)(HWND, DWORD, PVOID, DWORD);

// DWMWA_CLOAKED: a window on another virtual desktop, or a suspended store app, is shown to
// IsWindowVisible but not to the user.
constexpr DWORD CloakedAttribute = 14;

// Looked up at run time, so the program needs no link to dwmapi and starts where it is missing.
DwmGetWindowAttributeFunction WindowAttributeReader()
{
    static const DwmGetWindowAttributeFunction reader = [] {
        const HMODULE module = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr)
            return DwmGetWindowAttributeFunction{};
        // Through void (*)(), which converts to every function type without a warning.
        return reinterpret_cast<DwmGetWindowAttributeFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "DwmGetWindowAttribute")));
    }();
    return reader;
}

bool IsCloaked(HWND Window)
{
    const DwmGetWindowAttributeFunction reader = WindowAttributeReader();
    if (reader == nullptr)
        return false;
    DWORD cloaked = 0;
    return SUCCEEDED(reader(Window, CloakedAttribute, &cloaked, sizeof(cloaked))) && cloaked != 0;
}

// The taskbar on the main and the other screens, the tray's overflow (Windows 10, Windows 11),
// and Wine's explorer, whose tray window takes the same class name.
bool IsDockClass(const QString &ClassName)
{
    return ClassName == u"Shell_TrayWnd" || ClassName == u"Shell_SecondaryTrayWnd" ||
           ClassName == u"NotifyIconOverflowWindow" ||
           ClassName == u"TopLevelWindowForOverflowXamlIsland";
}

// The desktop's icons live in Progman, or in a WorkerW behind it once the wallpaper changed.
bool IsDesktopClass(const QString &ClassName)
{
    return ClassName == u"Progman" || ClassName == u"WorkerW";
}

BOOL CALLBACK CollectWindow(HWND Window, LPARAM List)
{
    reinterpret_cast<std::vector<HWND> *>(List)->push_back(Window);
    return TRUE;
}

} // namespace

WindowId WindowsWindowSystem::ForegroundWindow() const
{
    return IdOf(GetForegroundWindow());
}

void WindowsWindowSystem::SetForegroundWindow(WindowId Window)
{
    if (Window == 0)
        return;
    const HWND window = GetAncestor(AsWindow(Window), GA_ROOT);
    if (window == nullptr) {
        qCInfo(lcPlatform, "window 0x%llx is gone: it cannot come to the front", ForLog(Window));
        return;
    }
    // A minimised window would become the foreground while it stays an icon.
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    bool accepted = ::SetForegroundWindow(window) != FALSE;
    if (!accepted) {
        // Windows lets a thread that shares the foreground thread's input state hand the
        // foreground on; the sharing lasts for the call only, or the two threads' keys and focus
        // would stay tied together.
        const HWND foreground = GetForegroundWindow();
        const DWORD foregroundThread =
            foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
        const DWORD ownThread = GetCurrentThreadId();
        const bool attached = foregroundThread != 0 && foregroundThread != ownThread &&
                              AttachThreadInput(ownThread, foregroundThread, TRUE);
        BringWindowToTop(window);
        accepted = ::SetForegroundWindow(window) != FALSE;
        if (attached)
            AttachThreadInput(ownThread, foregroundThread, FALSE);
    }
    if (GetForegroundWindow() == window)
        return;
    if (accepted)
        qCInfo(lcPlatform, "window 0x%llx was let to the front but is not there yet",
               ForLog(IdOf(window)));
    else
        qCWarning(lcPlatform, "Windows refused the foreground to window 0x%llx",
                  ForLog(IdOf(window)));
}

void WindowsWindowSystem::SetInputFocus(WindowId Window)
{
    const HWND window = AsWindow(Window);
    if (window == nullptr || !IsWindow(window))
        return;
    const HWND topLevel = GetAncestor(window, GA_ROOT);
    if (topLevel != nullptr && GetForegroundWindow() != topLevel)
        SetForegroundWindow(IdOf(topLevel));
    // SetFocus reaches only the windows that share the calling thread's input state.
    const DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
    const DWORD ownThread = GetCurrentThreadId();
    const bool attached = windowThread != 0 && windowThread != ownThread &&
                          AttachThreadInput(ownThread, windowThread, TRUE);
    SetFocus(window);
    const bool focused = GetFocus() == window;
    if (attached)
        AttachThreadInput(ownThread, windowThread, FALSE);
    if (!focused)
        qCInfo(lcPlatform, "window 0x%llx did not take the keyboard focus", ForLog(Window));
}

bool WindowsWindowSystem::HasInputFocus(WindowId Window) const
{
    const HWND window = AsWindow(Window);
    if (window == nullptr || !IsWindow(window))
        return false;
    // A thread in the background keeps a focus window of its own, which the keys do not reach.
    const HWND foreground = GetForegroundWindow();
    if (foreground == nullptr || GetAncestor(window, GA_ROOT) != foreground)
        return false;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (thread == 0 || !GetGUIThreadInfo(thread, &info))
        return false;
    // Editors focus a child of their top-level window, at times one of another thread whose
    // input is attached to this one's.
    if (info.hwndFocus != nullptr)
        return info.hwndFocus == window || IsChild(window, info.hwndFocus);
    // An active window without a focused child (a console, a game) takes the keys itself.
    return info.hwndActive == window;
}

QList<TopLevelWindow> WindowsWindowSystem::TopLevelWindows() const
{
    std::vector<HWND> handles;
    // From the top of the Z order down.
    EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&handles));
    const DWORD ownProcess = GetCurrentProcessId();
    const HWND shellWindow = GetShellWindow();
    QList<TopLevelWindow> windows;
    windows.reserve(static_cast<qsizetype>(handles.size()));
    for (const HWND handle : handles) {
        TopLevelWindow window;
        window.Id = IdOf(handle);
        // Class names are at most 256 characters long.
        wchar_t name[257] = {};
        const int length = GetClassNameW(handle, name, static_cast<int>(std::size(name)));
        window.ClassName = QString::fromWCharArray(name, length > 0 ? length : 0);
        // A minimised window is out of sight, as a hidden one is on X11.
        window.Visible = IsWindowVisible(handle) && !IsIconic(handle) && !IsCloaked(handle);
        window.Dock = IsDockClass(window.ClassName);
        window.Desktop = handle == shellWindow || IsDesktopClass(window.ClassName);
        DWORD process = 0;
        GetWindowThreadProcessId(handle, &process);
        window.Own = process == ownProcess;
        windows << window;
    }
    return windows;
}

void WindowsWindowSystem::Beep()
{
    MessageBeep(MB_OK);
}

bool WindowsWindowSystem::RunsAboveUs(WindowId Window) const
{
    const HWND window = AsWindow(Window);
    DWORD processId = 0;
    if (window == nullptr || !IsWindow(window) ||
        GetWindowThreadProcessId(window, &processId) == 0 || processId == 0) {
        qCInfo(lcPlatform, "window 0x%llx is gone: its integrity level is unknown", ForLog(Window));
        return false;
    }
    if (processId == GetCurrentProcessId())
        return false;
    const IntegrityReading own = IntegrityLevelOf(GetCurrentProcess());
    if (!own.Level) {
        qCWarning(lcPlatform, "this process's integrity level is unknown (error %lu)", own.Error);
        return false;
    }
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return RefusalMeansAbove(Window, processId, GetLastError());
    const IntegrityReading theirs = IntegrityLevelOf(process.get());
    if (!theirs.Level)
        return RefusalMeansAbove(Window, processId, theirs.Error);
    if (*theirs.Level <= *own.Level)
        return false;
    qCInfo(lcPlatform,
           "window 0x%llx belongs to process %lu at integrity level 0x%lx, above this one's "
           "0x%lx: Windows drops the keys played at it",
           ForLog(Window), processId, *theirs.Level, *own.Level);
    return true;
}

QString WindowsWindowSystem::RefusesPlayedKeys(WindowId Window) const
{
    if (!RunsAboveUs(Window))
        return {};
    return QStringLiteral("The program in front runs as administrator and Quilltag does not, so "
                          "Windows lets Quilltag neither copy its selection nor type into it. "
                          "Nothing was changed. To wrap text in that program, start Quilltag as "
                          "administrator too.");
}
