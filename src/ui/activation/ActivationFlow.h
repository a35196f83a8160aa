// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"
#include "core/TriggerRequest.h"
#include "platform/ClipUtil.h"
#include "platform/PlatformServices.h"
#include "platform/WindowSystem.h"
#include "ui/activation/ActivationPicker.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

class TTags;
struct Settings;

// The road of one activation: from a hot key or a tray click in another program, through the
// copy of its selection and the picker, to the composed text pasted in its place and the user's
// clipboard given back. One activation runs at a time; one that arrives meanwhile waits its
// turn and then runs. The picker is driven through its small interface; what the rest of the
// program must know (the picker open, a failure) is told through signals.
class ActivationFlow : public QObject
{
    Q_OBJECT

public:
    ActivationFlow(ActivationPicker &Picker, TTags &Library, Settings &Options,
                   PlatformServices Platform, QObject *Parent = nullptr);

    // The id under which the activation hot key is registered.
    static constexpr int ActivationHotKeyId = 1;

    // Takes the options' activation hot key for the program, or lets it go (while the user types
    // a new one, and at the end of the run); false, logged, when another program holds it.
    bool RegisterActivationHotKey();
    void UnregisterActivationHotKey();

    // The entries: a registered hot key (the activation hot key), a click on the tray icon, a
    // group or tag hot key.
    void HotKeyPressed(int Id);
    void TrayClicked(Qt::MouseButton Button);
    void TagHotKeyPressed(TShortCut ShortCut);
    // The same entries asked for from outside ("quilltag --trigger"), where the compositor
    // takes the hot keys; gives why a request was refused, or nothing.
    QString Trigger(const TriggerRequest &Request);
    // Watches the library's group and tag hot keys, or none while they are switched off.
    void StartHotKeys();

    // True while an activation shows the picker.
    bool Picking() const { return CurrentPhase == Phase::Picking; }
    // True from an activation's capture until its clipboard has been given back.
    bool Busy() const { return CurrentPhase != Phase::Idle; }
    // True once the picker has been shown in this run.
    bool FirstShown() const { return FirstShowDone; }

Q_SIGNALS:
    // The picker is about to show for the first time in this run (the default library loads).
    void FirstShowing();
    // The picker opened or closed (the tray menu disables Properties meanwhile).
    void PickingChanged(bool Open);
    // An activation could not be carried out; the message says why and what was left as it was.
    void Failed(const QString &Message);
    // Group or tag hot keys could not be taken; the message names them.
    void HotKeysRefused(const QString &Message);

private:
    enum class Phase
    {
        Idle,
        // Copying the selection for the picker, which shows next.
        CapturingForPicker,
        Picking,
        // Copying for or pasting a tag hot key's insertion, or pasting after the picker, and
        // giving the clipboard back.
        Working
    };
    enum class EntryKind
    {
        ActivationHotKey,
        TrayClick,
        GroupHotKey,
        TagHotKey
    };
    // An activation as it arrived: its target is the window in front at the press (a tray
    // click looks for it when it runs), Shift as the hot key was pressed.
    struct Entry
    {
        EntryKind Kind;
        WindowId Target = 0;
        QChar Group;
        QChar Tag;
        bool Shift = false;
        quint16 HeldKey = 0;
    };

    // Runs the entry now, or queues it while another activation is under way.
    void Arrive(const Entry &Arrived);
    // The activation hot key pressed in another window while the picker is open: the user has
    // selected new text there. Closes the picker as Cancel and queues the entry to run next;
    // false when the picker stays (it or one of the program's windows is in front, or a
    // dialog opened from it is open).
    bool Supersede(const Entry &Arrived);
    void Run(const Entry &Next);
    // Borrows the clipboard and copies the target's selection, in the phase given; false, told
    // and with everything as it was, when that could not be done.
    bool Capture(Phase During);
    void ShowPicker();
    // Hands the open picker the captured selection once it has arrived.
    void TellPickerTheSelection();
    void InsertTagDirectly();
    // Composes the current tag around the captured selection and pastes it into the target.
    void InsertCurrentTag();
    // Deletes the target's selection: what taking a tag off an empty text leaves.
    void RemoveSelection();
    // The keys that the target's program understands, by its window class.
    CopyPasteKeys KeysOf(WindowId Window) const;
    // The clipboard that the target copies to and pastes from.
    Clipboard &TargetBoard() const { return Clip.BoardFor(TargetKeys); }
    // Ends an activation and starts the next one that arrived meanwhile.
    void EndActivation();
    void Fail(const QString &Message);

    ActivationPicker &Picker;
    TTags &Library;
    Settings &Options;
    PlatformServices Platform;
    // One long-lived capture and insertion, so one playback runs at a time.
    ClipUtil Clip;
    Phase CurrentPhase = Phase::Idle;
    QList<Entry> Pending;
    ActivationPicker::FocusList Focus = ActivationPicker::FocusList::Groups;
    WindowId TargetWindow = 0;
    CopyPasteKeys TargetKeys = CopyPasteKeys::InsertKeys;
    // The open picker was closed for a new activation, which gives the focus to its own window.
    bool Superseded = false;
    quint16 HeldKey = 0;
    // The Shift of a tag hot key at its press, or of the key that chose in the picker; none when
    // the keyboard is asked.
    std::optional<bool> ShiftAtPress;
    bool FirstShowDone = false;
    // Looks for the target's copy while the picker is open.
    QTimer SelectionWatch;
    // The refused hot keys already told to the user.
    QList<TShortCut> ReportedRefusals;
};
