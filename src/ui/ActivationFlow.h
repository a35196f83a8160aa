#pragma once

#include "ClipUtil.h"
#include "PlatformServices.h"
#include "ShortCut.h"
#include "TriggerRequest.h"
#include "WindowSystem.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class TTabListBox;
class TTags;
class TfrmTags;
struct Settings;

// The road of one activation: from a hot key or a tray click in another program, through the
// copy of its selection and the picker, to the composed text pasted in its place and the user's
// clipboard given back. One activation runs at a time; one that arrives meanwhile waits its
// turn and then runs.
class ActivationFlow : public QObject
{
    Q_OBJECT

public:
    ActivationFlow(TfrmTags &Picker, TTags &Library, Settings &Options, PlatformServices Platform);

    // The entries: the activation hot key, a click on the tray icon, a group or tag hot key.
    void ActivationHotKeyPressed(int Id);
    void TrayClicked(Qt::MouseButton Button);
    void TagHotKeyPressed(TShortCut ShortCut);
    // The same entries asked for from outside ("quilltag --trigger"), where the compositor
    // takes the hot keys; gives why a request was refused, or nothing.
    QString Trigger(const TriggerRequest &Request);
    // Composes the current tag around the captured selection and pastes it into the target.
    void InsertCurrentTag();
    // Watches the library's group and tag hot keys, or none while they are switched off.
    void StartHotKeys();

    // True while an activation shows the picker.
    bool Picking() const { return CurrentPhase == Phase::Picking; }
    // True from an activation's capture until its clipboard has been given back.
    bool Busy() const { return CurrentPhase != Phase::Idle; }
    // True once the picker has been shown in this run.
    bool FirstShown() const { return FirstShowDone; }

    // Called at the first showing of a run; loads the default library when wanted.
    std::function<void()> OnFirstShow;
    // Called when the picker opens and closes (the tray menu disables Properties meanwhile).
    std::function<void(bool Open)> OnPickingChanged;
    // Called when an activation could not be carried out, with a message that says why and
    // what was left as it was.
    std::function<void(const QString &Message)> OnFailure;
    // Called when group or tag hot keys could not be taken, with a message that names them.
    std::function<void(const QString &Message)> OnHotKeysRefused;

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
    void Run(const Entry &Next);
    void BeginActivation(TTabListBox *List);
    void ShowPicker();
    void InsertTagDirectly();
    // Ends an activation and starts the next one that arrived meanwhile.
    void EndActivation();
    void Fail(const QString &Message);

    TfrmTags &Picker;
    TTags &Library;
    Settings &Options;
    PlatformServices Platform;
    // One long-lived capture and insertion, so one playback runs at a time.
    ClipUtil Clip;
    Phase CurrentPhase = Phase::Idle;
    QList<Entry> Pending;
    TTabListBox *FocusList = nullptr;
    WindowId TargetWindow = 0;
    quint16 HeldKey = 0;
    // The Shift of a tag hot key, taken at the press; none when the picker asks the keyboard.
    std::optional<bool> ShiftAtPress;
    bool FirstShowDone = false;
    // The refused hot keys already told to the user.
    QList<TShortCut> ReportedRefusals;
};
