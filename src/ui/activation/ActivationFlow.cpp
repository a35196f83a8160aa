// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/activation/ActivationFlow.h"

#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TagInsertion.h"
#include "platform/Clipboard.h"
#include "platform/HotKeys.h"
#include "platform/Keyboard.h"
#include "ui/activation/ActivationLog.h"

#include <QStringList>

ActivationFlow::ActivationFlow(ActivationPicker &picker, TTags &library, Settings &options,
                               PlatformServices platform, QObject *Parent)
    : QObject(Parent), Picker(picker), Library(library), Options(options), Platform(platform),
      Clip(platform.Keys, platform.Windows, platform.Board, platform.Primary)
{
    SelectionWatch.setInterval(25);
    connect(&SelectionWatch, &QTimer::timeout, this, &ActivationFlow::TellPickerTheSelection);
}

bool ActivationFlow::RegisterActivationHotKey()
{
    if (Platform.HotKeyWatch.RegisterShortCut(ActivationHotKeyId, Options.ActivateHotKey))
        return true;
    qCWarning(lcActivation, "the activation hot key 0x%04x could not be taken",
              Options.ActivateHotKey);
    return false;
}

void ActivationFlow::UnregisterActivationHotKey()
{
    Platform.HotKeyWatch.UnregisterShortCut(ActivationHotKeyId);
}

void ActivationFlow::HotKeyPressed(int Id)
{
    if (Id != ActivationHotKeyId)
        return;
    Platform.Keys.UserActedElsewhere();
    Arrive({EntryKind::ActivationHotKey,
            Platform.Windows.ForegroundWindow(),
            {},
            {},
            false,
            quint16(Options.ActivateHotKey & 0xFF)});
}

void ActivationFlow::TrayClicked(Qt::MouseButton Button)
{
    // The right button opens the tray menu, and only that.
    if (Button != Qt::LeftButton)
        return;
    Platform.Keys.UserActedElsewhere();
    Arrive({EntryKind::TrayClick, 0, {}, {}, false, 0});
}

void ActivationFlow::TagHotKeyPressed(TShortCut ShortCut)
{
    if (!Options.HotKeysEnabled || Picking())
        return;
    QChar group;
    QChar tag;
    if (!Library.FindHotKey(ShortCut & ~scShift, group, tag))
        return;
    Platform.Keys.UserActedElsewhere();
    Arrive({tag.isNull() ? EntryKind::GroupHotKey : EntryKind::TagHotKey,
            Platform.Windows.ForegroundWindow(), group, tag, (ShortCut & scShift) != 0,
            quint16(ShortCut & 0xFF)});
}

QString ActivationFlow::Trigger(const TriggerRequest &Request)
{
    // The window in front as the compositor ran the command, as at a hot key's press; no key
    // of the program's own is held, since the compositor took it.
    const WindowId front = Platform.Windows.ForegroundWindow();
    Platform.Keys.UserActedElsewhere();
    switch (Request.What) {
    case TriggerRequest::Kind::Activate:
        Arrive({EntryKind::ActivationHotKey, front, {}, {}, false, 0});
        return QString();
    case TriggerRequest::Kind::Properties:
        return QStringLiteral("The properties are not an activation.");
    case TriggerRequest::Kind::Group:
    case TriggerRequest::Kind::Tag:
    case TriggerRequest::Kind::HotKey:
        break;
    }
    if (!Options.HotKeysEnabled)
        return QStringLiteral("The group and tag hot keys are switched off in Quilltag's "
                              "properties.");
    // As with the hot keys, which the picker takes as its own keys while it is open.
    if (Picking())
        return QStringLiteral("The picker is open: choose the tag there.");
    if (Request.What == TriggerRequest::Kind::HotKey) {
        QChar group;
        QChar tag;
        if (!Library.FindHotKey(Request.Key & ~scShift, group, tag))
            return QStringLiteral("No group or tag has the hot key %1.")
                .arg(ShortCutToText(Request.Key & ~scShift));
        Arrive({tag.isNull() ? EntryKind::GroupHotKey : EntryKind::TagHotKey, front, group, tag,
                Request.Shift || (Request.Key & scShift) != 0, 0});
        return QString();
    }
    const bool tag = Request.What == TriggerRequest::Kind::Tag;
    Arrive({tag ? EntryKind::TagHotKey : EntryKind::GroupHotKey, front, Request.Group,
            tag ? Request.Tag : QChar(), tag && Request.Shift, 0});
    return QString();
}

void ActivationFlow::Arrive(const Entry &Arrived)
{
    const bool opensPicker =
        Arrived.Kind == EntryKind::ActivationHotKey || Arrived.Kind == EntryKind::TrayClick;
    if (Arrived.Kind == EntryKind::ActivationHotKey && Picking() && Supersede(Arrived))
        return;
    // The picker open, or about to open: it only comes to the front.
    if (opensPicker &&
        (CurrentPhase == Phase::Picking || CurrentPhase == Phase::CapturingForPicker)) {
        if (Picking())
            Picker.BringToFront();
        return;
    }
    // While another activation copies or pastes, this one waits its turn, so neither loses
    // its text nor the user's clipboard.
    if (Busy()) {
        Pending << Arrived;
        return;
    }
    Run(Arrived);
}

bool ActivationFlow::Supersede(const Entry &Arrived)
{
    // Raising the old picker would paste the old selection over the new one.
    if (Arrived.Target == 0)
        return false;
    for (const TopLevelWindow &window : Platform.Windows.TopLevelWindows()) {
        if (window.Id == Arrived.Target && window.Own)
            return false;
    }
    if (!Picker.CloseAsCancel()) {
        qCInfo(lcActivation, "the activation hot key came from another window while a dialog "
                             "of the picker is open: the picker stays");
        return false;
    }
    qCInfo(lcActivation, "the activation hot key came from another window: the open picker "
                         "closes and a new activation starts there");
    Superseded = true;
    Pending.prepend(Arrived);
    return true;
}

void ActivationFlow::Run(const Entry &Next)
{
    qCDebug(lcActivation, "an activation starts");
    TargetWindow = Next.Kind == EntryKind::TrayClick ? Clip.FindPreviousWindow() : Next.Target;
    TargetKeys = KeysOf(TargetWindow);
    HeldKey = Next.HeldKey;
    ShiftAtPress.reset();
    if (TargetWindow == 0)
        qCInfo(lcActivation, "no window in front to take a selection from");
    // Keys that would never arrive would only leave the user's clipboard borrowed for nothing.
    if (const QString refusal =
            TargetWindow ? Platform.Windows.RefusesPlayedKeys(TargetWindow) : QString();
        !refusal.isEmpty()) {
        qCWarning(lcActivation, "the window in front takes no played keys: nothing is done");
        Q_EMIT Failed(refusal);
        EndActivation();
        return;
    }
    if (Next.Kind == EntryKind::GroupHotKey)
        Picker.SelectGroup(Next.Group);
    const bool picks = Next.Kind != EntryKind::TagHotKey;
    if (TargetWindow == 0 || !Capture(picks ? Phase::CapturingForPicker : Phase::Working)) {
        EndActivation(); // nothing started: the next one waiting may run
        return;
    }
    switch (Next.Kind) {
    case EntryKind::ActivationHotKey:
    case EntryKind::TrayClick:
    case EntryKind::GroupHotKey:
        Focus = Next.Kind == EntryKind::GroupHotKey ? ActivationPicker::FocusList::Tags
                                                    : ActivationPicker::FocusList::Groups;
        QMetaObject::invokeMethod(this, &ActivationFlow::ShowPicker, Qt::QueuedConnection);
        break;
    case EntryKind::TagHotKey:
        ShiftAtPress = Next.Shift;
        Picker.SelectGroup(Next.Group);
        Picker.SelectTag(Next.Tag);
        // Queued, so this key's handling has ended before the insertion starts.
        QMetaObject::invokeMethod(this, &ActivationFlow::InsertTagDirectly, Qt::QueuedConnection);
        break;
    }
}

CopyPasteKeys ActivationFlow::KeysOf(WindowId Window) const
{
    QString windowClass;
    for (const TopLevelWindow &window : Platform.Windows.TopLevelWindows()) {
        if (window.Id == Window)
            windowClass = window.ClassName;
    }
    CopyPasteKeys keys = ApplicationKeys(Options.ApplicationKeys).For(windowClass);
    if (keys == CopyPasteKeys::PrimarySelection && !Platform.Primary) {
        qCInfo(lcActivation, "this desktop lends no primary selection: the Insert keys are used");
        keys = CopyPasteKeys::InsertKeys;
    }
    if (keys != CopyPasteKeys::InsertKeys)
        qCInfo(lcActivation, "the window class \"%s\" copies and pastes with the keys \"%s\"",
               qPrintable(windowClass), qPrintable(ApplicationKeys::Name(keys)));
    return keys;
}

bool ActivationFlow::Capture(Phase During)
{
    // Busy from here on: what arrives while the clipboard is read or the keys are played waits
    // its turn, or only brings the picker that is about to open to the front.
    CurrentPhase = During;
    if (!TargetBoard().SaveAndClear()) {
        Fail(QStringLiteral("The clipboard could not be read or taken over, so nothing was "
                            "changed: your selection and clipboard are as they were. The program "
                            "that holds the clipboard may not be answering."));
        return false;
    }
    if (!Clip.CaptureSelection(TargetWindow, HeldKey, TargetKeys)) {
        TargetBoard().Restore();
        Fail(QStringLiteral("The window you were working in did not take the keyboard focus, so "
                            "no keys were sent to it. Your selection and clipboard are as they "
                            "were."));
        return false;
    }
    return true;
}

void ActivationFlow::ShowPicker()
{
    // The picker takes the focus: the target's copy must have been made before then.
    TargetBoard().AwaitCopyBeforeFocusMoves();
    CurrentPhase = Phase::Picking;
    Platform.HotKeyWatch.StopHotKeys();
    if (!FirstShowDone) {
        FirstShowDone = true;
        Q_EMIT FirstShowing();
    }
    Q_EMIT PickingChanged(true);
    Clip.ReleaseAlt();
    Picker.SetSelection(std::nullopt);
    SelectionWatch.start();
    TellPickerTheSelection();
    const bool accepted = Picker.RunModal(Focus);
    SelectionWatch.stop();

    // The closing: the insertion or the focus given back, then the clipboard, then the watch.
    // An activation that arrives from here on waits for its turn.
    CurrentPhase = Phase::Working;
    Q_EMIT PickingChanged(false);
    if (accepted && TargetWindow != 0) {
        // Shift as it was on the choosing key: a quick hand has let go of it by now.
        ShiftAtPress = Picker.ShiftAtChoice();
        InsertCurrentTag();
    } else if (!Superseded)
        Platform.Windows.SetForegroundWindow(TargetWindow);
    Superseded = false;
    Picker.SetSelection(std::nullopt);
    TargetBoard().Restore();
    StartHotKeys();
    EndActivation();
}

void ActivationFlow::TellPickerTheSelection()
{
    const std::optional<QString> selection = TargetKeys == CopyPasteKeys::PrimarySelection
                                                 ? TargetBoard().SavedText()
                                                 : TargetBoard().CapturedTextSoFar();
    if (!selection)
        return;
    SelectionWatch.stop();
    Picker.SetSelection(selection);
}

void ActivationFlow::InsertTagDirectly()
{
    InsertCurrentTag();
    TargetBoard().Restore();
    EndActivation();
}

void ActivationFlow::InsertCurrentTag()
{
    const bool shift = ShiftAtPress.value_or(Clip.IsKeyDown(VK_SHIFT));
    const QChar group = Picker.CurrentGroupKey();
    const QChar tag = Picker.CurrentTagKey();
    // Without a tag row there is nothing to compose: the target only gets the focus back.
    if (group.isNull() || tag.isNull()) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        return;
    }
    // Wrapping nothing in place of a selection that could not be read would lose it.
    // Where no key copies, the selection is what the target's primary selection held.
    const std::optional<QString> selection = TargetKeys == CopyPasteKeys::PrimarySelection
                                                 ? TargetBoard().SavedText()
                                                 : TargetBoard().CapturedText();
    if (!selection) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        Fail(QStringLiteral("The selection could not be read from the clipboard, so nothing was "
                            "inserted. Your clipboard has been given back."));
        return;
    }
    const TagInsertion insertion =
        PlanTagInsertion(Library, group, tag, *selection, shift, TargetBoard().LineBreak(),
                         Options.UnwrapWrapped, Options.CursorInsideEmptyTag);
    if (insertion.Unwraps) {
        qCInfo(lcActivation, "the selection is wrapped in the chosen tag already: it comes off");
        if (insertion.Text.isEmpty()) {
            RemoveSelection();
            return;
        }
    }
    switch (Clip.InsertText(TargetWindow, 0, insertion.Text, 0, TargetKeys)) {
    case ClipUtil::InsertResult::Inserted:
        Clip.MoveCursorBack(TargetWindow, insertion.StepsBack, TargetKeys);
        break;
    case ClipUtil::InsertResult::ClipboardRefused:
        Platform.Windows.SetForegroundWindow(TargetWindow);
        Fail(QStringLiteral("The clipboard could not be written, so nothing was inserted. Your "
                            "clipboard has been given back."));
        break;
    case ClipUtil::InsertResult::TargetWithoutFocus:
        Fail(QStringLiteral("The window you were working in did not take the keyboard focus "
                            "back, so nothing was pasted into it. Your clipboard has been given "
                            "back."));
        break;
    }
}

void ActivationFlow::RemoveSelection()
{
    // A terminal pastes at its cursor, not over the selection: there is nothing to delete.
    if (TargetKeys != CopyPasteKeys::InsertKeys) {
        Platform.Windows.SetForegroundWindow(TargetWindow);
        return;
    }
    if (!Clip.DeleteSelection(TargetWindow))
        Fail(QStringLiteral("The window you were working in did not take the keyboard focus "
                            "back, so the tag was not taken off. Your clipboard has been given "
                            "back."));
}

void ActivationFlow::StartHotKeys()
{
    // Switched off, nothing is watched: the keys reach the other programs, and a desktop that
    // keeps hot keys for the program forgets them.
    if (!Options.HotKeysEnabled) {
        Platform.HotKeyWatch.StartHotKeys({});
        return;
    }
    QList<TShortCut> codes;
    for (const auto &group : Library.GroupList) {
        if (group->HotKey != 0)
            codes << group->HotKey;
        for (const auto &tag : group->TagList) {
            if (tag->HotKey != 0)
                codes << tag->HotKey;
        }
    }
    const QList<TShortCut> refused = Platform.HotKeyWatch.StartHotKeys(codes);
    // Each refused key is told once a run, not at every closing of the picker.
    QStringList lines;
    for (const TShortCut shortCut : refused) {
        if (ReportedRefusals.contains(shortCut))
            continue;
        ReportedRefusals << shortCut;
        qCWarning(lcActivation, "the group or tag hot key 0x%04x could not be taken", shortCut);
        QChar group;
        QChar tag;
        Library.FindHotKey(shortCut, group, tag);
        const QString slot = tag.isNull() ? QStringLiteral("group %1").arg(group)
                                          : QStringLiteral("tag %1 %2").arg(group, tag);
        lines << QStringLiteral("  %1 (%2)").arg(ShortCutToText(shortCut), slot);
    }
    if (!lines.isEmpty()) {
        Q_EMIT HotKeysRefused(
            QStringLiteral("Quilltag cannot watch these hot keys, since another "
                           "program already uses them or the keyboard has no such "
                           "key:\n%1\n\nChoose other keys in the group or tag "
                           "properties.")
                .arg(lines.join(u'\n')));
    }
}

void ActivationFlow::EndActivation()
{
    CurrentPhase = Phase::Idle;
    ShiftAtPress.reset();
    if (!Pending.isEmpty()) {
        const Entry next = Pending.takeFirst();
        const auto arrive = [this, next] {
            Arrive(next);
        };
        QMetaObject::invokeMethod(this, arrive, Qt::QueuedConnection);
    }
}

void ActivationFlow::Fail(const QString &Message)
{
    qCWarning(lcActivation, "activation ended: %s", qPrintable(Message));
    Q_EMIT Failed(Message);
}
