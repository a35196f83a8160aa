#pragma once

#include "Settings.h"
#include "TTags.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class TfrmProperties;
class TfrmTags;
class X11Desktop;

// The program's run from start-up to exit: the settings and the library loaded first, the
// picker created hidden with its hot keys and the tray icon, and everything stored back, the
// library before the settings, when the run ends (Exit, a signal or the end of the session).
class QuilltagApp : public QObject
{
    Q_OBJECT

public:
    QuilltagApp(X11Desktop &Desktop, const QString &ProgramPath);
    ~QuilltagApp() override;

    // Loads, creates the windows and shows the tray icon; the notice about a broken settings
    // store, if any, is shown once.
    void Start();
    // Stores everything back; runs once, whatever ended the run.
    void Shutdown();

    // Opens the help file at a context number (0: the contents).
    static void OpenHelp(int Context);

private:
    void LoadDefaultLibrary();
    void ShowAbout();
    void mniPropertiesClick();

    X11Desktop &Desktop;
    QString ProgramPath;
    Settings Options;
    TTags TagLibrary;
    std::unique_ptr<TfrmTags> Picker;
    std::unique_ptr<TfrmProperties> Properties;
    QMenu TrayMenu;
    QSystemTrayIcon TrayIcon;
    QAction *mniProperties = nullptr;
    bool ShutDown = false;
};
