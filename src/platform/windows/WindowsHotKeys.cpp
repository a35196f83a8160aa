// SPDX-License-Identifier: GPL-3.0-or-later
#include <qt_windows.h>

#include "platform/windows/WindowsHotKeys.h"

#include "platform/PlatformLog.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// The caller's ids stay below this; the watched combinations are numbered from it up.
constexpr int FirstWatchedId = 0x1000;
// Programs may use the ids up to 0xBFFF; those above are for shared libraries.
constexpr int LastHotKeyId = 0xBFFF;

constexpr wchar_t WindowClassName[] = L"VelmoraQuilltagHotKeys";

// Without repeat, a held combination activates once, not at every repeat of the key.
UINT RegisterModifiers(TShortCut ShortCut)
{
    UINT modifiers = MOD_NOREPEAT;
    if (ShortCut & scShift)
        modifiers |= MOD_SHIFT;
    if (ShortCut & scCtrl)
        modifiers |= MOD_CONTROL;
    if (ShortCut & scAlt)
        modifiers |= MOD_ALT;
    return modifiers;
}

bool Holds(const QHash<int, TShortCut> &ById, TShortCut ShortCut)
{
    return std::find(ById.cbegin(), ById.cend(), ShortCut) != ById.cend();
}

HWND AsWindow(void *Window)
{
    return static_cast<HWND>(Window);
}

} // namespace

struct WindowsHotKeys::WindowProcedure
{
    static LRESULT CALLBACK Handle(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam)
    {
        if (Message == WM_HOTKEY) {
            auto *hotKeys =
                reinterpret_cast<WindowsHotKeys *>(GetWindowLongPtrW(Window, GWLP_USERDATA));
            if (hotKeys != nullptr) {
                hotKeys->Pressed(static_cast<int>(WParam));
                return 0;
            }
        }
        return DefWindowProcW(Window, Message, WParam, LParam);
    }
};

WindowsHotKeys::WindowsHotKeys(QObject *Parent) : HotKeys(Parent)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WindowProcedure::Handle;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = WindowClassName;
    // A second instance in the same process finds the class that the first registered.
    if (RegisterClassExW(&windowClass) == 0) {
        const DWORD error = GetLastError();
        if (error != ERROR_CLASS_ALREADY_EXISTS) {
            qCWarning(lcPlatform, "no window class for the hot keys (error %lu): none can be taken",
                      error);
            return;
        }
    }
    // Message-only: never shown, never in the list of windows, yet it gets WM_HOTKEY.
    const HWND window = CreateWindowExW(0, WindowClassName, L"Quilltag hot keys", 0, 0, 0, 0, 0,
                                        HWND_MESSAGE, nullptr, instance, nullptr);
    if (window == nullptr) {
        const DWORD error = GetLastError();
        qCWarning(lcPlatform, "no window for the hot keys (error %lu): none can be taken", error);
        return;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Window = window;
    ReleaseWatch.setInterval(ReleaseWatchInterval);
    connect(&ReleaseWatch, &QTimer::timeout, this, &WindowsHotKeys::WatchRelease);
}

WindowsHotKeys::~WindowsHotKeys()
{
    StopHotKeys();
    for (auto it = Registered.cbegin(); it != Registered.cend(); ++it)
        Release(it.key());
    Registered.clear();
    if (Window != nullptr) {
        // A WM_HOTKEY still queued finds no object behind the window.
        SetWindowLongPtrW(AsWindow(Window), GWLP_USERDATA, 0);
        DestroyWindow(AsWindow(Window));
    }
}

bool WindowsHotKeys::Take(int HotKeyId, TShortCut ShortCut)
{
    if (Window == nullptr)
        return false;
    if (RegisterHotKey(AsWindow(Window), HotKeyId, RegisterModifiers(ShortCut), ShortCut & 0xFF))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_HOTKEY_ALREADY_REGISTERED)
        qCWarning(lcPlatform, "hot key 0x%04x: another program holds it", ShortCut);
    else
        qCWarning(lcPlatform, "hot key 0x%04x: Windows refused it (error %lu)", ShortCut, error);
    return false;
}

void WindowsHotKeys::Release(int HotKeyId)
{
    if (Window != nullptr)
        UnregisterHotKey(AsWindow(Window), HotKeyId);
}

bool WindowsHotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    UnregisterShortCut(Id);
    if (Id < 0 || Id >= FirstWatchedId) {
        qCWarning(lcPlatform, "hot key id %d: only 0 to 0x0fff are for registered hot keys", Id);
        return false;
    }
    if ((ShortCut & 0xFF) == 0)
        return false;
    // Windows refuses a combination that this program holds under another id: one that is
    // watched passes to the registration, whose presses come first with the X11 grabs as well.
    for (auto it = Watched.begin(); it != Watched.end(); ++it) {
        if (it.value() == ShortCut) {
            Release(it.key());
            Watched.erase(it);
            break;
        }
    }
    if (!Take(Id, ShortCut))
        return false;
    Registered.insert(Id, ShortCut);
    return true;
}

void WindowsHotKeys::UnregisterShortCut(int Id)
{
    if (Registered.remove(Id))
        Release(Id);
}

QList<TShortCut> WindowsHotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    StopHotKeys();
    QList<TShortCut> refused;
    int nextId = FirstWatchedId;
    for (const TShortCut shortCut : ShortCuts) {
        if ((shortCut & 0xFF) == 0) {
            if (!refused.contains(shortCut))
                refused << shortCut;
            continue;
        }
        // With Shift too: Shift held while pressing a hot key asks for line breaks. A
        // combination with Shift already is its own twin.
        QList<TShortCut> variants{shortCut};
        if ((shortCut & scShift) == 0)
            variants << TShortCut(shortCut | scShift);
        for (const TShortCut variant : std::as_const(variants)) {
            // Held here already (listed twice, or the activation hot key): its presses come.
            if (Holds(Registered, variant) || Holds(Watched, variant))
                continue;
            if (nextId <= LastHotKeyId && Take(nextId, variant)) {
                Watched.insert(nextId++, variant);
                continue;
            }
            // Only the combination itself counts as refused, as with the X11 grabs; a twin that
            // cannot be taken is logged, and the combination still works without Shift.
            if (variant == shortCut && !refused.contains(shortCut))
                refused << shortCut;
        }
    }
    return refused;
}

void WindowsHotKeys::StopHotKeys()
{
    for (auto it = Watched.cbegin(); it != Watched.cend(); ++it)
        Release(it.key());
    Watched.clear();
}

bool WindowsHotKeys::Repeated(int HotKeyId, TShortCut ShortCut)
{
    // Wine reports a held combination again at every repeat of its key, registered without
    // repeat or not; a press counts once until the key is let go, which the watch sees.
    const int key = ShortCut & 0xFF;
    const bool down = (GetAsyncKeyState(key) & 0x8000) != 0;
    if (HeldId == HotKeyId && down)
        return true;
    HeldId = down ? HotKeyId : -1;
    HeldKey = key;
    if (down)
        ReleaseWatch.start();
    return false;
}

void WindowsHotKeys::WatchRelease()
{
    if (HeldId < 0 || (GetAsyncKeyState(HeldKey) & 0x8000) == 0) {
        HeldId = -1;
        ReleaseWatch.stop();
    }
}

void WindowsHotKeys::Pressed(int HotKeyId)
{
    // What the id stands for is read now, at the press; the signal goes out from the event loop,
    // since its receivers open dialogs and play keys, which must not run inside the window
    // procedure.
    if (const auto registered = Registered.constFind(HotKeyId);
        registered != Registered.cend() && Repeated(HotKeyId, registered.value()))
        return;
    if (const auto watched = Watched.constFind(HotKeyId);
        watched != Watched.cend() && Repeated(HotKeyId, watched.value()))
        return;
    if (Registered.contains(HotKeyId)) {
        QMetaObject::invokeMethod(
            this, [this, HotKeyId] { Q_EMIT HotKeyPressed(HotKeyId); }, Qt::QueuedConnection);
        return;
    }
    const auto watched = Watched.constFind(HotKeyId);
    if (watched == Watched.cend())
        return;
    // The twin's value has 0x2000 (Shift) added, as the X11 grabs report it.
    const TShortCut shortCut = watched.value();
    QMetaObject::invokeMethod(
        this, [this, shortCut] { Q_EMIT TagHotKeyPressed(shortCut); }, Qt::QueuedConnection);
}
