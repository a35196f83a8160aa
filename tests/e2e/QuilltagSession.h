// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The tray program and a mousepad window on the test desktop, as the end-to-end suites share
// them: starting and stopping the program, selecting text in the editor, waiting for the picker.
class QuilltagSession
{
public:
    // The frame of a suite: a first run (no store) with mousepad open on a fresh file of the
    // session's folder; false without a display or when mousepad did not show.
    bool BeginSuite();
    void EndSuite();
    // The frame of each test: the program started with no modifier left down, then stopped,
    // with a screenshot when the test failed.
    bool BeginTest();
    void EndTest();

    // Starts the program (the built one, or another copy) and waits until it is ready.
    bool StartApp(const QString &Path = QString());
    // Ends the program as the desktop would (SIGTERM), so it stores its run.
    void StopApp();
    QProcess &App() { return *AppProcess; }

    // Replaces the editor's text with Text and selects it all.
    void SelectText(const QString &Text);
    // Waits until the picker is on screen; its window id, or empty.
    QString WaitForPicker() const;
    // Stops the program, stores the tests' own library and starts the program on it.
    bool UseTestLibrary(bool HotKeysEnabled);

    QString EditorWindow;
    QTemporaryDir Folder;

private:
    std::unique_ptr<QProcess> Editor;
    std::unique_ptr<QProcess> AppProcess;
};

// The store file of the program's per-user settings and library.
QString StoreFile();

// A library of the tests' own, stored as a finished run stores it: group 0 holds b (with the
// hot key Ctrl+Alt+B), a text-mode tag that puts END after the selection, hr without an end
// tag and em (Ctrl+Alt+Z, a key that moves between layouts; hint "Stress a word"); group 1 opens
// with Ctrl+Alt+L on its remembered tag 3, li.
void StoreTestLibrary(bool HotKeysEnabled);

// The middle of the program's icon in the tray host once it holds still; a null point when
// there is none.
QPoint TrayIconCenter();
void ClickAt(const QPoint &Point, int Button);
