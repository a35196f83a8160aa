// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClipUtil.h"

#include "platform/Clipboard.h"
#include "platform/Keyboard.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Bounds of the waits: a user lets go of a hot key within a second, and a window manager
// hands over the focus well within one.
constexpr int KeyReleaseWait = 1500;
constexpr int FocusWait = 1000;
// Most hands let go of a hot key's modifiers within this of its key.
constexpr int ModifierReleaseWait = 150;

// Other programs' input held back for one look at the keyboard and the keys played after it,
// and let go on every path.
class OtherInputHold
{
public:
    explicit OtherInputHold(Keyboard &Device) : Keys(Device) { Keys.HoldOtherInput(true); }
    ~OtherInputHold() { Keys.HoldOtherInput(false); }
    OtherInputHold(const OtherInputHold &) = delete;
    OtherInputHold &operator=(const OtherInputHold &) = delete;

private:
    Keyboard &Keys;
};

} // namespace

bool WaitUntil(const std::function<bool()> &Done, int Milliseconds)
{
    const QDeadlineTimer deadline(Milliseconds);
    // Woken by the event that the condition waits for, or after a millisecond for one that no
    // event tells (a key let go that another program had).
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(1);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    if (!list.empty() && !Player.StartPlayback(list))
        qCWarning(lcPlatform, "the Alt keys could not be released");
}

bool ClipUtil::PrepareTarget(WindowId Target, WindowId Focus, quint16 HeldKey)
{
    if (Target == 0)
        return false;
    if (HeldKey != 0 && !WaitUntil([&] { return !IsKeyDown(HeldKey); }, KeyReleaseWait))
        qCInfo(lcPlatform, "the hot key was still held after %d ms", KeyReleaseWait);
    WaitForOtherKeys();
    // Once the hot key's modifiers are up, one that goes down before the keys are played is
    // the start of another chord, which the keys then wait for.
    if (Keys.SeesUserKeys() &&
        !WaitUntil([&] { return Keys.HeldModifierKeys().isEmpty(); }, ModifierReleaseWait))
        qCDebug(lcPlatform, "modifiers still held after %d ms: they are released",
                ModifierReleaseWait);
    ModifiersAtTarget = Keys.HeldModifierKeys();
    qCDebug(lcPlatform, "the keys are up: the target gets the focus");
    TargetKeptFocus = Focus == 0 && Windows.HasInputFocus(Target);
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

bool ClipUtil::NewModifierHeld(const QList<quint16> &Held) const
{
    return std::any_of(Held.cbegin(), Held.cend(),
                       [this](quint16 Code) { return !ModifiersAtTarget.contains(Code); });
}

void ClipUtil::Play(const TEventList &List)
{
    WaitUntil([&] { return !Player.IsPlaying(); }, FocusWait);
    // The look at the held keys and the keys are one step: another program's played keys that
    // came in between could press a hot key, whose grab would take the keys, or a Ctrl that
    // turned the paste into another key.
    for (int look = 1;; ++look) {
        {
            const OtherInputHold hold(Keys);
            const QList<quint16> held = Keys.HeldModifierKeys();
            if (look == 2 || (!Keys.OtherKeyHeld() && !NewModifierHeld(held))) {
                // Both hands' keys: a right-hand Ctrl left down would turn Shift+Insert into
                // Ctrl+Shift+Insert.
                TEventList list;
                for (const quint16 code : held)
                    Player.AddKeyEvent(list, WM_KEYUP, Keys.VirtualKeyOfScanCode(code), code);
                list.insert(list.end(), List.cbegin(), List.cend());
                if (!Player.StartPlayback(list))
                    qCWarning(lcPlatform, "a playback of %zu key events could not start",
                              list.size());
                Played = list;
                qCDebug(lcPlatform, "%zu key events played", list.size());
                return;
            }
        }
        // A key or a modifier went down since the target was made ready: the start of another
        // hot key, most likely. Its keys come first, then these, as for a held hot key.
        qCInfo(lcPlatform, "a key went down just before keys were to be played: they wait");
        if (!WaitUntil(
                [&] { return !Keys.OtherKeyHeld() && !NewModifierHeld(Keys.HeldModifierKeys()); },
                KeyReleaseWait))
            qCInfo(lcPlatform, "the keys were still held after %d ms", KeyReleaseWait);
    }
}

bool ClipUtil::CaptureSelection(WindowId Target, quint16 HeldKey, CopyPasteKeys Transfer)
{
    if (!PrepareTarget(Target, 0, HeldKey))
        return false;
    // A key would do harm there: xterm types Ctrl+Insert as an escape sequence.
    if (Transfer == CopyPasteKeys::PrimarySelection && Primary)
        return true;
    // Held modifiers are released first, then a Ctrl release always comes, even when Ctrl was
    // released just before.
    TEventList list;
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
    TEventList list;
    for (int step = 0; step < Steps; ++step)
        Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_LEFT);
    Play(list);
}

bool ClipUtil::DeleteSelection(WindowId Target, quint16 HeldKey)
{
    if (!PrepareTarget(Target, 0, HeldKey))
        return false;
    TEventList list;
    Player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_DELETE);
    Play(list);
    return true;
}

void ClipUtil::PlayPaste(CopyPasteKeys Transfer)
{
    // A pause lets a target just brought to the front settle, and a clipboard manager read the
    // composed text before the paste counts as played where the desktop does not say who reads
    // it. A target that kept the focus, on a clipboard that tells its reader, needs neither.
    if (!TargetKeptFocus || !BoardFor(Transfer).TellsReader())
        QThread::msleep(10);
    // Before the paste counts as played: a wait for another key lets a clipboard manager read.
    WaitForOtherKeys();
    TEventList list;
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
