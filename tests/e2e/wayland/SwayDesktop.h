// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// The user's hands and eyes on the private sway of run-sway.sh: wayland_hands plays the keys
// through one virtual keyboard, wl-copy and wl-paste set and read the clipboard without the
// focus, swaymsg tells which window has the focus, and mousepad (or FeatherPad, a Qt editor) is
// the editor to work in.
// Each call that can fail returns false and leaves the reason in LastError(), for QVERIFY2.
class SwayDesktop
{
public:
    struct Window
    {
        QString AppId;
        qint64 Pid = 0;
        QString Title;
    };

    // Starts the keyboard at once: make this before the test starts any program.
    SwayDesktop();
    ~SwayDesktop();
    SwayDesktop(const SwayDesktop &) = delete;
    SwayDesktop &operator=(const SwayDesktop &) = delete;

    // The keys, played through the same keyboard for the whole life of this object; each call
    // returns once the compositor has them (not once the window in front has acted on them).
    // Combinations and names as wayland_hands takes them: "ctrl+shift+Home", "Insert", "ctrl".
    bool Key(const QString &Combination);
    bool Down(const QString &Name);
    bool Up(const QString &Name);
    // Types text as a us keyboard would; a line break is Return.
    bool Type(const QString &Text);

    // The window that has the focus; an empty Window when none has.
    Window FocusedWindow();
    // Waits until a window of this app id, or of this process, has the focus.
    bool WaitForFocus(const QString &AppId, int Milliseconds = 10000);
    bool WaitForFocus(qint64 Pid, int Milliseconds = 10000);

    // Puts text on the clipboard, served by a wl-copy of this object's until another program
    // takes the clipboard, and waits until it can be read back.
    bool SetClipboard(const QString &Text);
    bool ClearClipboard();
    // The clipboard as text; empty when nothing, or nothing textual, is copied.
    QString ClipboardText();

    // Starts an editor (mousepad, or FeatherPad for "featherpad") with a new empty document,
    // ending the one started before, and waits until it has the focus.
    bool StartEditor(const QString &Program = QStringLiteral("mousepad"));
    qint64 EditorPid() const;
    // The text of the window in front, which must be the editor: Ctrl+A and Ctrl+C, then the
    // clipboard. This replaces the clipboard; an empty document takes two seconds, as nothing
    // then says that the copy is over.
    QString EditorText();

    // True while the sway of run-sway.sh runs and answers; each test checks it before and after.
    bool CompositorUp();
    // Prints the end of sway's log.
    void PrintCompositorLog();

    QString LastError() const { return Error; }

private:
    bool StartHands();
    QString HandsAnswer(int Milliseconds);
    bool Hands(const QString &Command);
    bool Fail(const QString &Reason);
    bool WaitForFocus(const QString &AppId, qint64 Pid, int Milliseconds);

    std::unique_ptr<QProcess> HandsProcess;
    std::unique_ptr<QProcess> ClipboardServer;
    std::unique_ptr<QProcess> Editor;
    QString Error;
};
