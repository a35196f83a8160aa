// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/gnome/MutterRemoteDesktop.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>

#include <memory>
#include <optional>

// The user's hands and eyes on the private headless GNOME Shell of run-gnome.sh: a
// remote-desktop session of the tests' own plays the keys and holds and reads the clipboard;
// GNOME tells a plain program nothing of the windows, so the editors (a GTK 4 one and a Qt one,
// both Wayland-native) say themselves when they have the focus and what their text is.
// Each call that can fail returns false and leaves the reason in LastError(), for QVERIFY2.
class GnomeTestDesktop
{
public:
    enum class Editor
    {
        Gtk,
        Qt
    };

    // Opens the hands' session and leaves the overview the shell starts in.
    GnomeTestDesktop();
    ~GnomeTestDesktop();
    GnomeTestDesktop(const GnomeTestDesktop &) = delete;
    GnomeTestDesktop &operator=(const GnomeTestDesktop &) = delete;

    bool Ready() const { return HandsReady; }

    // Combinations by keysym names: "ctrl+alt+b", "F12", "shift+Home", "0".
    bool Key(const QString &Combination);
    bool Down(const QString &Name);
    bool Up(const QString &Name);
    // Types text, a line break as Return.
    bool Type(const QString &Text);

    // Starts an editor with an empty text, ending the one started before, and waits until it
    // has the focus.
    bool StartEditor(Editor Kind = Editor::Gtk);
    bool EditorHasFocus() const { return EditorFocused; }
    bool WaitForEditorFocus(bool Focused, int Milliseconds = 5000);
    // The editor's text as it last said; WaitForEditorText waits until it is Text.
    QString EditorText() const { return LastText; }
    bool WaitForEditorText(const QString &Text, int Milliseconds = 5000);

    // Puts content on the clipboard, served by the hands' session until another program takes
    // the clipboard.
    bool SetClipboard(const QString &Text);
    bool SetClipboard(const QByteArray &Content, const QString &Type);
    // The clipboard's content in one type, read through the hands' session.
    std::optional<QByteArray> ClipboardContent(const QString &Type);
    // Waits until the program under test has no remote-desktop session open, then gives the
    // clipboard's text.
    QString ClipboardGivenBack();
    // The remote-desktop sessions open in mutter besides the hands'.
    int OtherSessions();

    // True while the shell runs; each test checks it before and after.
    bool ShellUp();
    // After a test: prints the shell's log when it Failed or the shell is down; false when the
    // shell is down.
    bool EndTest(bool Failed);

    QString LastError() const { return Error; }

private:
    bool Fail(const QString &Reason);
    bool Chord(const QList<quint32> &KeySyms);
    void ReadEditor();
    void StopEditor();

    MutterRemoteDesktop Hands;
    bool HandsReady = false;
    std::unique_ptr<QProcess> EditorProcess;
    QByteArray Pending;
    bool EditorFocused = false;
    QString LastText;
    QList<QPair<QString, QByteArray>> Offered;
    QString Error;
};
