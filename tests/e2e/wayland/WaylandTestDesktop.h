// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class KWinScripts;

// The user's hands and eyes on the private compositor of run-sway.sh or run-kwin.sh:
// wayland_hands plays the keys (a virtual keyboard on sway, fake input on KWin), wl-copy and
// wl-paste set and read the clipboard without the focus, swaymsg or a KWin script tells which
// window has the focus, and mousepad (or FeatherPad, a Qt editor) is the editor to work in.
// The compositor is sway when SWAYSOCK is set, else KWin.
// Each call that can fail returns false and leaves the reason in LastError(), for QVERIFY2.
class WaylandTestDesktop
{
public:
    enum class Compositor
    {
        Sway,
        KWin
    };

    // How an editor shows its windows: as a Wayland client, or as an X11 one on Xwayland
    // (KWin's; the sway of the tests has none).
    enum class Display
    {
        Wayland,
        X11
    };

    struct Window
    {
        // The app id; on KWin its resource class, which is the app id of a Wayland window and
        // the WM_CLASS class, in lower case, of an X11 one.
        QString AppId;
        qint64 Pid = 0;
        QString Title;
    };

    // Starts the keyboard at once: make this before the test starts any program.
    WaylandTestDesktop();
    ~WaylandTestDesktop();
    WaylandTestDesktop(const WaylandTestDesktop &) = delete;
    WaylandTestDesktop &operator=(const WaylandTestDesktop &) = delete;

    static Compositor Running();
    // The path a program built for the tests runs from: run-kwin.sh runs a copy of one that
    // the desktop's user cannot reach where it was built.
    static QString ProgramPath(const QString &Built);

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
    // Puts content of one type (a picture, say) on the clipboard, served the same way.
    bool SetClipboard(const QByteArray &Content, const QString &Type);
    // The clipboard's content in one type; empty when it has none.
    QByteArray ClipboardContent(const QString &Type);
    // Waits until the program has given the clipboard back after an activation (the user's
    // content, or nothing when it WasEmpty), then gives the clipboard's text. Unless the
    // activation is known to have Started, it first waits until the activation has taken the
    // clipboard, which may still hold what the last one gave back.
    QString ClipboardGivenBack(bool Started = true, bool WasEmpty = false);
    // Waits until the program holds the clipboard (its own mark is among the types): an
    // activation has taken it to copy the selection, or has given the user's content back.
    bool WaitForClipboardTaken(int Milliseconds = 5000);
    bool ClearClipboard();
    // The clipboard as text; empty when nothing, or nothing textual, is copied.
    QString ClipboardText();

    // Starts an editor (mousepad, or FeatherPad for "featherpad") with a new empty document,
    // ending the one started before, and waits until it has the focus.
    bool StartEditor(const QString &Program = QStringLiteral("mousepad"),
                     Display Shown = Display::Wayland);
    qint64 EditorPid() const;
    // The text of the window in front, which must be the editor: Ctrl+A and Ctrl+C, then the
    // clipboard. This replaces the clipboard; an empty document takes two seconds, as nothing
    // then says that the copy is over.
    QString EditorText();

    // True while the compositor of the run script runs and answers; each test checks it
    // before and after.
    bool CompositorUp();
    // Prints the end of the compositor's log.
    void PrintCompositorLog();
    // After a test: prints the compositor's log when the test Failed or the compositor is
    // down, and lets go of held keys and closes a window of AppId in front (the picker), which
    // a failed test may leave for the next one; false when the compositor is down.
    bool EndTest(bool Failed, const QString &AppId);

    QString LastError() const { return Error; }

private:
    // The clipboard's types, as its owner lists them; nothing is read.
    QStringList ClipboardTypes();
    bool StartHands();
    QString HandsAnswer(int Milliseconds);
    bool Hands(const QString &Command);
    bool Fail(const QString &Reason);
    bool WaitForFocus(const QString &AppId, qint64 Pid, int Milliseconds);
    Window SwayFocusedWindow();
    Window KWinFocusedWindow();

    const Compositor On;
    std::unique_ptr<QProcess> HandsProcess;
    std::unique_ptr<QProcess> ClipboardServer;
    std::unique_ptr<QProcess> Editor;
    // Asks KWin which window is in front; made only on KWin.
    std::unique_ptr<KWinScripts> Scripts;
    QString Error;
};
