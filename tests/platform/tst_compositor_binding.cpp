// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a compositor's configuration that the dialogs show where the compositor takes
// the hot keys: sway's key names and modifiers, the Shift twin of a tag's line, and the
// program's path as a shell reads it.
#include "platform/wayland/CompositorBinding.h"
#include "platform/wayland/WaylandHotKeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Compares the text that CompositorBinding, WaylandHotKeys and ProgramForBinding return with exact
// expected strings, since a user would paste those lines into a configuration file. Qt Test runs
// each slot ending in _data first, then calls its namesake once per row. The tests that depend on
// the environment set SWAYSOCK and PATH themselves, and such changes last for the rest of the
// process.
class tst_CompositorBinding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swayLine_data();
    void swayLine();
    void otherCompositors();
    void tagLinesHaveAShiftTwin();
    void programPath_data();
    void programPath();
};

void tst_CompositorBinding::swayLine_data()
{
    QTest::addColumn<int>("shortCut");
    QTest::addColumn<QString>("line");

    QTest::newRow("F12 alone") << 0x7B << "bindsym F12 exec quilltag --trigger activate";
    // The key part of the code is the upper-case 'K', yet the expected line has a small k; the
    // modifiers come out in the order Ctrl, Alt.
    QTest::newRow("Ctrl+Alt+K, the letter as sway names it")
        << int(scCtrl | scAlt | 'K') << "bindsym Ctrl+Alt+k exec quilltag --trigger activate";
    QTest::newRow("Ctrl+Shift+1") << int(scCtrl | scShift | '1')
                                  << "bindsym Ctrl+Shift+1 exec quilltag --trigger activate";
    QTest::newRow("Alt+; by its keysym name")
        << int(scAlt | 0xBA) << "bindsym Alt+semicolon exec quilltag --trigger activate";
    QTest::newRow("keypad 5") << int(scCtrl | 0x65)
                              << "bindsym Ctrl+KP_5 exec quilltag --trigger activate";
    // With no name for the key the whole line must be empty: a bare "bindsym Ctrl+" would be no
    // valid binding.
    QTest::newRow("a code that names no key") << int(scCtrl | 0xFF) << "";
    QTest::newRow("no hot key") << 0 << "";
}

void tst_CompositorBinding::swayLine()
{
    QFETCH(int, shortCut);
    QFETCH(QString, line);
    // The column holds an int because QFETCH needs the exact type given to addColumn, hence the
    // cast back here. The last argument, true, selects sway's syntax; otherCompositors() passes
    // false.
    QCOMPARE(CompositorBinding(static_cast<TShortCut>(shortCut),
                               QStringLiteral("quilltag --trigger activate"), true),
             line);
}

void tst_CompositorBinding::otherCompositors()
{
    // Compositors with other configuration words get the combination and the command.
    QCOMPARE(CompositorBinding(scCtrl | scAlt | 'K', QStringLiteral("quilltag --trigger tag 0 K"),
                               false),
             QStringLiteral("Ctrl+Alt+K: quilltag --trigger tag 0 K"));
}

void tst_CompositorBinding::tagLinesHaveAShiftTwin()
{
    // Both variables are set before the object is built, so the result does not depend on the
    // session or the directories of the machine that runs the test. The expected lines spell the
    // program by its full path.
    qputenv("SWAYSOCK", "/run/user/1000/sway-ipc.sock");
    qputenv("PATH", "");
    const WaylandHotKeys hotKeys(QStringLiteral("/opt/quilltag/bin/quilltag"));
    // The last argument asks for the twin: Ctrl+Alt+B gives two lines, the second with Shift added
    // to the combination and --shift to the command.
    QCOMPARE(hotKeys.CompositorBindings(scCtrl | scAlt | 'B', QStringLiteral("tag 0 5"), true),
             QStringList({QStringLiteral("bindsym Ctrl+Alt+b exec /opt/quilltag/bin/quilltag "
                                         "--trigger tag 0 5"),
                          QStringLiteral("bindsym Ctrl+Alt+Shift+b exec "
                                         "/opt/quilltag/bin/quilltag --trigger tag 0 5 --shift")}));
    // A combination that holds Shift already has no twin, and groups have none.
    QCOMPARE(
        hotKeys.CompositorBindings(scCtrl | scShift | 'B', QStringLiteral("tag 0 5"), true).size(),
        1);
    QCOMPARE(hotKeys.CompositorBindings(scAlt | 'G', QStringLiteral("group G"), false),
             QStringList(QStringLiteral("bindsym Alt+g exec /opt/quilltag/bin/quilltag "
                                        "--trigger group G")));
    // The program takes nothing itself, so nothing is refused.
    WaylandHotKeys watch(QStringLiteral("/usr/bin/quilltag"));
    QVERIFY(watch.RegisterShortCut(1, 0x7B));
    QVERIFY(watch.StartHotKeys({scCtrl | scAlt | 'B'}).isEmpty());
}

void tst_CompositorBinding::programPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("command");

    QTest::newRow("plain path") << "/home/ann/build/quilltag"
                                << "/home/ann/build/quilltag";
    QTest::newRow("a space") << "/home/ann/my programs/quilltag"
                             << "'/home/ann/my programs/quilltag'";
    // Inside single quotes a shell leaves $HOME alone, but a single quote ends the quoting. So it
    // is written as '\'' (close, escaped quote, reopen), with the backslash doubled for C++.
    QTest::newRow("a quote and a dollar") << "/home/ann/it's $HOME/quilltag"
                                          << "'/home/ann/it'\\''s $HOME/quilltag'";
}

void tst_CompositorBinding::programPath()
{
    QFETCH(QString, path);
    QFETCH(QString, command);
    qputenv("PATH", "/nonexistent");
    QCOMPARE(ProgramForBinding(path), command);
}

// The guiless main creates only a QCoreApplication, so no display is needed. The .moc include has
// to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_CompositorBinding)
#include "tst_compositor_binding.moc"
