// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClipUtil.h"

#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/PlatformLog.h"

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

ClipUtil::ClipUtil(Keyboard &keys, WindowSystem &windows, Clipboard &board, Clipboard *primary)
    : Keys(keys), Windows(windows), Board(board), Primary(primary), Player(keys)
{}

Clipboard &ClipUtil::BoardFor(CopyPasteKeys Transfer) const
{
    return Transfer == CopyPasteKeys::PrimarySelection && Primary ? *Primary : Board;
}

bool ClipUtil::IsKeyDown(quint16 VirtualKey) const
{
    return Keys.IsKeyDown(VirtualKey);
}

void ClipUtil::ReleaseHeldModifiers(TEventList &List) const
{
    // Both hands' keys: a right-hand Ctrl left down would turn Shift+Insert into Ctrl+Shift+Insert.
    for (const quint16 code : Keys.HeldModifierKeys())
        Player.AddKeyEvent(List, WM_KEYUP, Keys.VirtualKeyOfScanCode(code), code);
}

void ClipUtil::WaitForOtherKeys() const
{
    // A hot key pressed while keys are played would take them: X gives a grabbing program
    // every key until the grabbed one is let go, and the target would never see its paste.
    if (!WaitUntil([&] { return !Keys.OtherKeyHeld(); }, KeyReleaseWait))
        qCInfo(lcPlatform, "a key was still held after %d ms", KeyReleaseWait);
}

void ClipUtil::ReleaseAlt()
{
    TEventList list;
    for (const quint16 code : Keys.HeldModifierKeys()) {
        const quint16 key = Keys.VirtualKeyOfScanCode(code);
        if (key == VK_MENU || key == VK_RMENU)
            Player.AddKeyEvent(list, WM_KEYUP, key, code);
    }
    if (!list.empty())
        Play(list);
}

bool ClipUtil::PrepareTarget(WindowId Target, WindowId Focus, quint16 HeldKey)
{
    if (Target == 0)
        return false;
    if (HeldKey != 0 && !WaitUntil([&] { return !IsKeyDown(HeldKey); }, KeyReleaseWait))
        qCInfo(lcPlatform, "the hot key was still held after %d ms", KeyReleaseWait);
    WaitForOtherKeys();
    if (Focus != 0)
        Windows.SetInputFocus(Focus);
    Windows.SetForegroundWindow(Target);
    QCoreApplication::processEvents();
    // Keys played before the target has the focus would go to whatever window has it: a
    // terminal would run the pasted line.
    if (!WaitUntil([&] { return Windows.HasInputFocus(Target); }, FocusWait)) {
        qCWarning(lcPlatform, "window 0x%llx did not take the keyboard focus within %d ms",
                  static_cast<unsigned long long>(Target), FocusWait);
        return false;
    }
    return true;
}

void ClipUtil::Play(const TEventList &List)
{
    WaitUntil([&] { return !Player.IsPlaying(); }, FocusWait);
    if (!Player.StartPlayback(List))
        qCWarning(lcPlatform, "a playback of %zu key events could not start", List.size());
    Played = List;
}

bool ClipUtil::CaptureSelection(WindowId Target, quint16 HeldKey, CopyPasteKeys Transfer)
{
    if (!PrepareTarget(Target, 0, HeldKey))
        return false;
    // A key would do harm there: xterm types Ctrl+Insert as an escape sequence.
    if (Transfer == CopyPasteKeys::PrimarySelection && Primary)
        return true;
    TEventList list;
    ReleaseHeldModifiers(list);
    // A Ctrl release always comes first, even when Ctrl was released just before.
    Player.AddKeyEvent(list, WM_KEYUP, VK_CONTROL);
    Player.AddKeyEvent(list, WM_KEYDOWN, VK_CONTROL);
    if (Transfer == CopyPasteKeys::CtrlShiftLetters) {
        Player.AddKeyEvent(list, WM_KEYDOWN, VK_SHIFT);
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, 'C');
        Player.AddKeyEvent(list, WM_KEYUP, VK_SHIFT);
    } else {
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_INSERT);
    }
    Player.AddKeyEvent(list, WM_KEYUP, VK_CONTROL);
    Board.CopyKeysPlaying();
    Play(list);
    return true;
}

ClipUtil::InsertResult ClipUtil::InsertText(WindowId Target, WindowId Focus, const QString &Text,
                                            quint16 HeldKey, CopyPasteKeys Transfer)
{
    // The focus first: a target that never takes it leaves the clipboard untouched.
    if (!PrepareTarget(Target, Focus, HeldKey))
        return InsertResult::TargetWithoutFocus;
    if (!BoardFor(Transfer).SetText(Text, Target))
        return InsertResult::ClipboardRefused;
    PlayPaste(Transfer);
    return InsertResult::Inserted;
}

bool ClipUtil::PasteIntoWindow(WindowId Target, WindowId Focus, quint16 HeldKey)
{
    if (!PrepareTarget(Target, Focus, HeldKey))
        return false;
    PlayPaste(CopyPasteKeys::InsertKeys);
    return true;
}

void ClipUtil::MoveCursorBack(WindowId Target, int Steps, CopyPasteKeys Transfer)
{
    if (Steps <= 0)
        return;
    // A Left key that overtook the pasted text would land the cursor before it, and one after
    // a paste that never happened would move it in the user's text.
    if (!BoardFor(Transfer).AwaitRead()) {
        qCInfo(lcPlatform, "the pasted text was not read: the cursor stays");
        return;
    }
    if (!Windows.HasInputFocus(Target)) {
        qCInfo(lcPlatform, "the target lost the focus after the paste: the cursor stays");
        return;
    }
    WaitForOtherKeys();
    TEventList list;
    ReleaseHeldModifiers(list);
    for (int step = 0; step < Steps; ++step)
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_LEFT);
    Play(list);
}

bool ClipUtil::DeleteSelection(WindowId Target, quint16 HeldKey)
{
    if (!PrepareTarget(Target, 0, HeldKey))
        return false;
    TEventList list;
    ReleaseHeldModifiers(list);
    Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_DELETE);
    Play(list);
    return true;
}

void ClipUtil::PlayPaste(CopyPasteKeys Transfer)
{
    QThread::msleep(10);
    WaitForOtherKeys();
    TEventList list;
    ReleaseHeldModifiers(list);
    if (Transfer == CopyPasteKeys::CtrlShiftLetters) {
        Player.AddKeyEvent(list, WM_KEYDOWN, VK_CONTROL);
        Player.AddKeyEvent(list, WM_KEYDOWN, VK_SHIFT);
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, 'V');
        Player.AddKeyEvent(list, WM_KEYUP, VK_SHIFT);
        Player.AddKeyEvent(list, WM_KEYUP, VK_CONTROL);
    } else {
        Player.AddKeyEvent(list, WM_KEYDOWN, VK_SHIFT);
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_INSERT);
        Player.AddKeyEvent(list, WM_KEYUP, VK_SHIFT);
    }
    BoardFor(Transfer).PasteKeysPlaying();
    Play(list);
}

WindowId ClipUtil::FindPreviousWindow() const
{
    for (const TopLevelWindow &window : Windows.TopLevelWindows()) {
        if (window.Visible && !window.Dock && !window.Desktop && !window.Own)
            return window.Id;
    }
    return 0;
}
