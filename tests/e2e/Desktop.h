// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// The user's hands and eyes on the test desktop: xdotool types and clicks, xclip reads and sets
// selections, and real editors are the targets.
namespace Desktop {

// Runs a command to its end; its standard output, or nothing when it failed.
QByteArray Run(const QString &Program, const QStringList &Arguments,
               const QByteArray &Input = QByteArray());

// The id of the first visible window whose class (or, with "--name", title) matches, waiting
// up to five seconds; empty when none.
QString WaitForWindow(const QString &ClassName, const QString &Match = QStringLiteral("--class"));
// The id of the window that has the focus, as xdotool writes it.
QString ActiveWindow();
// Where the inside of a window is on the screen (without the window manager's frame), from
// xwininfo; empty when there is no such window.
QRect WindowGeometry(const QString &Window);
// The size of the screen.
QSize ScreenSize();
// Activates the window and waits until it has the focus.
void Activate(const QString &Window);
// Types text as a user would.
void Type(const QString &Text);
// Presses a key combination in xdotool's notation ("ctrl+a", "F12").
void Key(const QString &Combination);
// Activates the editor window, replaces its text with Text and selects it all.
void ReplaceTextAndSelectAll(const QString &Window, const QString &Text);

// The text of the editor in front: selects all and reads the PRIMARY selection, so the
// CLIPBOARD is not touched.
QString EditorText();
// The PRIMARY selection as text.
QByteArray PrimarySelection();
// The CLIPBOARD as text, or one of its other targets.
QByteArray ClipboardContent(const QString &Target = QStringLiteral("UTF8_STRING"));
// Makes a helper process own the CLIPBOARD with this content and type; it lives until taken.
void SetClipboard(const QByteArray &Content, const QString &Target = QStringLiteral("UTF8_STRING"));

// Saves the whole screen as failure-NAME.png in $QUILLTAG_SCREENSHOTS (or the current folder).
void SaveScreenshot(const QString &Name);

// Empty while the window manager and the tray host that run-desktop.sh started are up; else
// what is missing.
QString DesktopTrouble();
// Prints the ends of the logs of the X server, the window manager and the tray host.
void PrintDesktopLogs();
// The frame of each end-to-end test: the desktop must be whole before and after it; a test
// that failed, or left the desktop broken, gets a screenshot and the desktop's logs.
bool DesktopBeforeTest();
void DesktopAfterTest();

// A program of the test that stays running, with its standard input and output.
class Program
{
public:
    Program(const QString &Path, const QStringList &Arguments = {});
    ~Program();
    // Sends a line to its standard input.
    void Send(const QString &Line);
    // The next line it writes, waiting up to Milliseconds; empty when none came.
    QString NextLine(int Milliseconds = 10000);

private:
    std::unique_ptr<QProcess> Process;
};

} // namespace Desktop
