#include "ClipUtil.h"

#include "Clipboard.h"
#include "Keyboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// Bounds of the waits: a user lets go of a hot key within a second, and a window manager
// hands over the focus well within one.
constexpr int KeyReleaseWait = 1500;
constexpr int FocusWait = 1000;

} // namespace

bool WaitUntil(const std::function<bool()> &Done, int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

ClipUtil::ClipUtil(Keyboard &keys, WindowSystem &windows, Clipboard &board)
    : Keys(keys), Windows(windows), Board(board), Player(keys)
{}

bool ClipUtil::IsKeyDown(quint16 VirtualKey) const
{
    return Keys.IsKeyDown(VirtualKey);
}

void ClipUtil::ReleaseHeldModifiers(TEventList &List) const
{
    for (const quint16 key : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
        if (IsKeyDown(key))
            Player.AddKeyEvent(List, WM_KEYUP, key);
    }
}

void ClipUtil::PrepareTarget(WindowId Target, WindowId Focus, quint16 HeldKey)
{
    if (HeldKey != 0)
        WaitUntil([&] { return !IsKeyDown(HeldKey); }, KeyReleaseWait);
    if (Focus != 0)
        Windows.SetInputFocus(Focus);
    Windows.SetForegroundWindow(Target);
    QCoreApplication::processEvents();
    // Keys played before the target has the focus would go to whatever window had it.
    if (Target != 0)
        WaitUntil([&] { return Windows.HasInputFocus(Target); }, FocusWait);
}

void ClipUtil::Play(const TEventList &List)
{
    WaitUntil([&] { return !Player.IsPlaying(); }, FocusWait);
    Player.StartPlayback(List);
    Played = List;
}

void ClipUtil::CaptureSelection(WindowId Target, quint16 HeldKey)
{
    PrepareTarget(Target, 0, HeldKey);
    TEventList list;
    ReleaseHeldModifiers(list);
    // A Ctrl release always comes first, even when Ctrl was released just before.
    Player.AddKeyEvent(list, WM_KEYUP, VK_CONTROL);
    Player.AddKeyEvent(list, WM_KEYDOWN, VK_CONTROL);
    Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_INSERT);
    Player.AddKeyEvent(list, WM_KEYUP, VK_CONTROL);
    Play(list);
}

bool ClipUtil::InsertText(WindowId Target, WindowId Focus, const QString &Text, quint16 HeldKey)
{
    if (!Board.SetText(Text))
        return false;
    PasteIntoWindow(Target, Focus, HeldKey);
    return true;
}

void ClipUtil::PasteIntoWindow(WindowId Target, WindowId Focus, quint16 HeldKey)
{
    PrepareTarget(Target, Focus, HeldKey);
    QThread::msleep(10);
    TEventList list;
    ReleaseHeldModifiers(list);
    Player.AddKeyEvent(list, WM_KEYDOWN, VK_SHIFT);
    Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_INSERT);
    Player.AddKeyEvent(list, WM_KEYUP, VK_SHIFT);
    Play(list);
}

WindowId ClipUtil::FindPreviousWindow(const QList<WindowId> &Own) const
{
    for (const TopLevelWindow &window : Windows.TopLevelWindows()) {
        if (window.Visible && !window.Dock && !Own.contains(window.Id))
            return window.Id;
    }
    return 0;
}
