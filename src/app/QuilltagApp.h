// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TriggerRequest.h"
#include "platform/PlatformServices.h"
#include "ui/PrimarySelectionGuard.h"
#include "ui/dialogs/LazyDialog.h"

#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class ActivationFlow;
class PickerEditing;
class PickerOnDemand;
class TfrmProperties;
class TfrmTags;

// The program's run from start-up to exit: the settings and the library loaded first, the
// picker created hidden with its hot keys and the tray icon, and everything stored back, the
// library before the settings, when the run ends (Exit, a signal or the end of the session).
class QuilltagApp : public QObject
{
    Q_OBJECT

public:
    QuilltagApp(PlatformServices Platform, const QString &ProgramPath);
    ~QuilltagApp() override;

    // Loads, creates the windows and shows the tray icon; the notice about a broken settings
    // store, if any, is shown once, and so is WaylandNotice when it is not empty.
    void Start(const QString &WaylandNotice = QString());
    // The desktop session is ending: the run is stored, and the program keeps working in case
    // the user cancels the logout; the session ends it afterwards.
    void SessionEnding();
    // Ends the run: the picker closed as by Cancel, the hot keys given back, the run stored.
    // Runs once, whatever ended the run.
    void Shutdown();

    // Carries out a request of "quilltag --trigger"; gives why it was refused, or nothing.
    QString Trigger(const TriggerRequest &Request);

    // Opens the help file at a context number (0: the contents).
    static void OpenHelp(int Context);

    // How long a tray host may take to appear after the program starts with the session.
    static constexpr int TrayHostWait = 5000;

    // The picker with its editing commands, made at the first call.
    TfrmTags &Picker();
    ActivationFlow &Activation() { return *Flow; }
    QSystemTrayIcon &TrayIcon() { return xtiMain; }

private:
    void LoadDefaultLibrary();
    void ShowAbout();
    void mniPropertiesClick();
    // Placement, start-up entry, library, then the settings; what failed is told in one box.
    void StoreRun();
    void CheckTrayHost();

    PlatformServices Platform;
    QString ProgramPath;
    Settings Options;
    TTags TagLibrary;
    std::unique_ptr<TfrmTags> frmTags;
    std::unique_ptr<PickerOnDemand> PickerForFlow;
    std::unique_ptr<ActivationFlow> Flow;
    // Made when the user first opens it.
    std::unique_ptr<LazyDialog<TfrmProperties>> frmProperties;
    std::unique_ptr<PickerEditing> Editing;
    QMenu pmnMain;
    QSystemTrayIcon xtiMain;
    QAction *mniProperties = nullptr;
    QPointer<QMessageBox> AboutBox;
    PrimarySelectionGuard SelectionGuard;
    bool ShutDown = false;
};
