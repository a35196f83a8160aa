// SPDX-License-Identifier: GPL-3.0-or-later
// The main job on a headless GNOME Shell, with the program's own GNOME backend: the user's
// consent, given in the properties, writes the hot keys as GNOME's custom shortcuts, which the
// settings daemon runs when the tests' remote-desktop keyboard presses them; the picker, the
// wrapped text in Wayland-native GTK 4 and Qt editors, the user's clipboard given back, and the
// program's remote-desktop session stopped after each activation.
#include "GnomeTestDesktop.h"
#include "ShellGrabWatch.h"
#include "WaylandTestDesktop.h"
#include "core/ShortCut.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

const QString UsersClipboard = QStringLiteral("the user's clipboard");
const QString MediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString CustomPath =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");
// A shortcut of the user's own, which the program must leave as it is.
const QString UsersShortcut = CustomPath + QStringLiteral("custom0/");

QString GSettings(const QStringList &Arguments)
{
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), Arguments);
    gsettings.waitForFinished(10000);
    return QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
}

QString CustomKey(const QString &Path, const QString &Key)
{
    return GSettings(
        {QStringLiteral("get"), MediaKeys + QStringLiteral(".custom-keybinding:") + Path, Key});
}

QString ShortcutList()
{
    return GSettings({QStringLiteral("get"), MediaKeys, QStringLiteral("custom-keybindings")});
}

// The bindings of the shortcuts the program wrote, as GSettings prints them unquoted.
QStringList ProgramsBindings()
{
    QStringList bindings;
    static const QRegularExpression path(QStringLiteral("'([^']*/quilltag-[^']*/)'"));
    for (const QRegularExpressionMatch &match : path.globalMatch(ShortcutList())) {
        QString binding = CustomKey(match.captured(1), QStringLiteral("binding"));
        if (binding.size() >= 2 && binding.startsWith(u'\'') && binding.endsWith(u'\''))
            binding = binding.mid(1, binding.size() - 2);
        if (!binding.isEmpty())
            bindings << binding;
    }
    return bindings;
}

} // namespace

class tst_E2EGnomeActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void consentWritesTheShortcuts();
    void activationShortcutPicksAndInserts_data();
    void activationShortcutPicksAndInserts();
    void tagShortcutInsertsAtOnce_data();
    void tagShortcutInsertsAtOnce();
    void heldModifiersAfterTheShortcut();
    void escapeChangesNothing();
    void contentMutterCutsKeepsTheSession_data();
    void contentMutterCutsKeepsTheSession();
    void fiftyActivationsInARow();
    void exitRemovesTheShortcutsAndStartWritesThem();
    void withdrawnConsentRemovesOnlyQuilltagsShortcuts();

private:
    // A new editor holding Text, all of it selected, with the focus.
    bool Select(const QString &Text, GnomeTestDesktop::Editor Kind = GnomeTestDesktop::Editor::Gtk);
    // A window of the program's in front: the editor has been without the focus for half a
    // second. The program's modifier look takes the focus for a moment before the copy, and
    // the picker only after it; a first showing can take longer than that moment. The bound is
    // wide: each shortcut starts a "quilltag --trigger" of its own, slow on a busy machine.
    bool WaitForProgramWindow(int Milliseconds = 15000)
    {
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer away;
        while (waited.elapsed() < Milliseconds) {
            if (Desktop->EditorHasFocus())
                away.invalidate();
            else if (!away.isValid())
                away.start();
            else if (away.elapsed() >= 500)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // Every shortcut the program wrote is the shell's to take: its key reaches GNOME's settings
    // daemon, not the editor.
    bool ShortcutsGrabbed()
    {
        const QStringList bindings = ProgramsBindings();
        return !bindings.isEmpty() &&
               std::all_of(bindings.cbegin(), bindings.cend(), [this](const QString &Binding) {
                   return Grabs->WaitFor(Binding, true);
               });
    }

    // In the open properties: the consent's check box through its mnemonic, then OK. Qt follows
    // GNOME there, where Return presses the focused button, a check box too; so OK is reached
    // with Tab (past the insertion options and Help).
    bool ToggleConsentAndConfirm()
    {
        if (!Desktop->Key(QStringLiteral("alt+s")))
            return false;
        // The mnemonic clicks the box 100 ms later, and a focus that moves on before drops it.
        QTest::qWait(400);
        for (int tab = 0; tab < 4; ++tab) {
            if (!Desktop->Key(QStringLiteral("Tab")))
                return false;
        }
        return Desktop->Key(QStringLiteral("Return"));
    }

    std::unique_ptr<GnomeTestDesktop> Desktop;
    std::unique_ptr<ShellGrabWatch> Grabs;
    QProcess App;
};

void tst_E2EGnomeActivation::initTestCase()
{
    Desktop = std::make_unique<GnomeTestDesktop>();
    QVERIFY2(Desktop->Ready(), qPrintable(Desktop->LastError()));
    Grabs = std::make_unique<ShellGrabWatch>();
    QVERIFY2(Grabs->Ready(), "the shell's grabs cannot be watched");
    // The user's own custom shortcut, before Quilltag writes any.
    GSettings({QStringLiteral("set"), MediaKeys, QStringLiteral("custom-keybindings"),
               QStringLiteral("['%1']").arg(UsersShortcut)});
    GSettings({QStringLiteral("set"),
               MediaKeys + QStringLiteral(".custom-keybinding:") + UsersShortcut,
               QStringLiteral("name"), QStringLiteral("'Terminal'")});
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));

    App.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    App.start(WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_APP)), {});
    QVERIFY2(App.waitForStarted(), qPrintable(App.errorString()));
    // GNOME has no tray: the program says so, naming the activation hot key, and opens its
    // properties once the notice is closed, where the user allows the shortcuts.
    QVERIFY2(WaitForProgramWindow(20000), "no notice of the missing tray");
    QVERIFY(Desktop->Key(QStringLiteral("Return")));
    QTest::qWait(1000);
    QVERIFY2(WaitForProgramWindow(), "the properties did not open after the notice");
    QVERIFY(ToggleConsentAndConfirm());
    QVERIFY2(Desktop->WaitForEditorFocus(true), qPrintable(Desktop->LastError()));
    QTRY_VERIFY_WITH_TIMEOUT(ShortcutList().contains(QLatin1String("quilltag-activate")), 5000);
    QVERIFY(ShortcutsGrabbed());
    // The first showing brings the default library, whose hot keys are written as the picker
    // closes.
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY2(WaitForProgramWindow(), "F12 opened no picker");
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY2(Desktop->WaitForEditorFocus(true), qPrintable(Desktop->LastError()));
    QTRY_VERIFY_WITH_TIMEOUT(ShortcutList().contains(QLatin1String("quilltag-hotkey-")), 5000);
    QVERIFY(ShortcutsGrabbed());
}

void tst_E2EGnomeActivation::cleanupTestCase()
{
    if (App.state() == QProcess::Running) {
        App.terminate();
        App.waitForFinished(5000);
    }
    Grabs.reset();
    Desktop.reset();
}

void tst_E2EGnomeActivation::init()
{
    QVERIFY2(Desktop->ShellUp(), qPrintable(Desktop->LastError()));
    QVERIFY2(App.state() == QProcess::Running, "the program is not running");
}

void tst_E2EGnomeActivation::cleanup()
{
    QVERIFY2(Desktop->EndTest(QTest::currentTestFailed()), qPrintable(Desktop->LastError()));
}

bool tst_E2EGnomeActivation::Select(const QString &Text, GnomeTestDesktop::Editor Kind)
{
    return Desktop->StartEditor(Kind) && Desktop->Type(Text) && Desktop->WaitForEditorText(Text) &&
           Desktop->Key(QStringLiteral("ctrl+a"));
}

void tst_E2EGnomeActivation::consentWritesTheShortcuts()
{
    const QString list = ShortcutList();
    // The user's shortcut first, as it was; the program's after it.
    QVERIFY2(list.startsWith(QStringLiteral("['%1', ").arg(UsersShortcut)), qPrintable(list));
    QCOMPARE(CustomKey(UsersShortcut, QStringLiteral("name")), QStringLiteral("'Terminal'"));
    const QString activate = CustomPath + QStringLiteral("quilltag-activate/");
    QCOMPARE(CustomKey(activate, QStringLiteral("binding")), QStringLiteral("'F12'"));
    QVERIFY2(CustomKey(activate, QStringLiteral("command"))
                 .endsWith(QLatin1String(" --trigger activate'")),
             qPrintable(CustomKey(activate, QStringLiteral("command"))));
    // Ctrl+Alt+B, the default library's strong emphasis, and its Shift twin.
    const QString strong =
        CustomPath + QStringLiteral("quilltag-hotkey-%1/").arg(scCtrl | scAlt | 'B');
    QCOMPARE(CustomKey(strong, QStringLiteral("binding")), QStringLiteral("'<Control><Alt>b'"));
    const QString twin =
        CustomPath + QStringLiteral("quilltag-hotkey-%1-shift/").arg(scCtrl | scAlt | 'B');
    QCOMPARE(CustomKey(twin, QStringLiteral("binding")),
             QStringLiteral("'<Shift><Control><Alt>b'"));
}

void tst_E2EGnomeActivation::activationShortcutPicksAndInserts_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("GTK editor") << int(GnomeTestDesktop::Editor::Gtk) << "0 0"
                                << "<strong>hello</strong>";
    QTest::newRow("Qt editor") << int(GnomeTestDesktop::Editor::Qt) << "0 0"
                               << "<strong>hello</strong>";
    QTest::newRow("Shift on the tag key") << int(GnomeTestDesktop::Editor::Gtk) << "0 shift+0"
                                          << "<strong>\nhello\n</strong>\n";
}

void tst_E2EGnomeActivation::activationShortcutPicksAndInserts()
{
    QFETCH(int, editor);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY2(Select(QStringLiteral("hello"), GnomeTestDesktop::Editor(editor)),
             qPrintable(Desktop->LastError()));
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY2(WaitForProgramWindow(), qPrintable(Desktop->LastError()));
    for (const QString &key : keys.split(u' '))
        QVERIFY(Desktop->Key(key));
    QVERIFY2(Desktop->WaitForEditorFocus(true), "the focus did not come back to the editor");
    QVERIFY2(Desktop->WaitForEditorText(result), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
}

void tst_E2EGnomeActivation::tagShortcutInsertsAtOnce_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("hotKey");
    QTest::addColumn<QString>("result");
    QTest::newRow("GTK editor") << int(GnomeTestDesktop::Editor::Gtk) << "ctrl+alt+b"
                                << "<strong>direct</strong>";
    QTest::newRow("Qt editor") << int(GnomeTestDesktop::Editor::Qt) << "ctrl+alt+b"
                               << "<strong>direct</strong>";
    // LF alone, as a Linux editor keeps its lines.
    QTest::newRow("with Shift") << int(GnomeTestDesktop::Editor::Gtk) << "ctrl+alt+shift+b"
                                << "<strong>\ndirect\n</strong>\n";
}

void tst_E2EGnomeActivation::tagShortcutInsertsAtOnce()
{
    QFETCH(int, editor);
    QFETCH(QString, hotKey);
    QFETCH(QString, result);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY2(Select(QStringLiteral("direct"), GnomeTestDesktop::Editor(editor)),
             qPrintable(Desktop->LastError()));
    QVERIFY(Desktop->Key(hotKey));
    // No picker: the text is wrapped in place, and no remote-desktop session stays.
    QVERIFY2(Desktop->WaitForEditorText(result), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->OtherSessions(), 0);
    QVERIFY(Desktop->EditorHasFocus());
}

void tst_E2EGnomeActivation::heldModifiersAfterTheShortcut()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("held")));
    // The user lets go of Ctrl and Alt a moment after the shortcut's key, as hands do.
    QVERIFY(Desktop->Down(QStringLiteral("ctrl")));
    QVERIFY(Desktop->Down(QStringLiteral("alt")));
    QVERIFY(Desktop->Key(QStringLiteral("b")));
    QTest::qWait(250);
    QVERIFY(Desktop->Up(QStringLiteral("alt")));
    QVERIFY(Desktop->Up(QStringLiteral("ctrl")));
    QVERIFY2(Desktop->WaitForEditorText(QStringLiteral("<strong>held</strong>")),
             qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
}

void tst_E2EGnomeActivation::escapeChangesNothing()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("untouched")));
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QVERIFY(WaitForProgramWindow());
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY2(Desktop->WaitForEditorFocus(true), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("untouched"));
}

void tst_E2EGnomeActivation::contentMutterCutsKeepsTheSession_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("content");
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 4096; ++i)
        picture.append(char(i * 7));
    QTest::newRow("a picture") << QStringLiteral("image/png") << picture;
    // Mutter keeps the first 4 MiB of a text.
    QByteArray text(4 * 1024 * 1024, 'w');
    text.append("the end");
    QTest::newRow("a text over 4 MiB") << QStringLiteral("text/plain;charset=utf-8") << text;
}

void tst_E2EGnomeActivation::contentMutterCutsKeepsTheSession()
{
    // Mutter keeps only some of the content once a session stops: the program's session stays
    // while it holds the user's content, and stops once another program copies.
    QFETCH(QString, type);
    QFETCH(QByteArray, content);
    QVERIFY(Desktop->SetClipboard(content, type));
    QVERIFY(Select(QStringLiteral("pictured")));
    QVERIFY(Desktop->Key(QStringLiteral("ctrl+alt+b")));
    QVERIFY2(Desktop->WaitForEditorText(QStringLiteral("<strong>pictured</strong>")),
             qPrintable(Desktop->LastError()));
    // The session is open while the activation runs, so only the content tells it is over.
    // The sizes first, which tell a cut text on failure.
    QTRY_COMPARE_WITH_TIMEOUT(Desktop->ClipboardContent(type).value_or(QByteArray()).size(),
                              content.size(), 5000);
    QVERIFY(Desktop->ClipboardContent(type) == content);
    QTest::qWait(500);
    QCOMPARE(Desktop->OtherSessions(), 1);
    QVERIFY(Desktop->ClipboardContent(type) == content);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QTRY_COMPARE_WITH_TIMEOUT(Desktop->OtherSessions(), 0, 5000);
}

void tst_E2EGnomeActivation::fiftyActivationsInARow()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Desktop->StartEditor());
    QStringList expected;
    for (int round = 0; round < 50; ++round) {
        const QString word = QStringLiteral("round%1").arg(round);
        const QString where = QStringLiteral("round %1").arg(round);
        // Each round wraps the last line, typed anew; the picker and the tag shortcut take
        // turns.
        if (round > 0)
            QVERIFY(Desktop->Key(QStringLiteral("Return")));
        QVERIFY(Desktop->Type(word));
        QVERIFY(Desktop->Key(QStringLiteral("shift+Home")));
        if (round % 2 == 0) {
            QVERIFY(Desktop->Key(QStringLiteral("F12")));
            QVERIFY2(WaitForProgramWindow(), qPrintable(where));
            QVERIFY(Desktop->Key(QStringLiteral("0")));
            QVERIFY(Desktop->Key(QStringLiteral("0")));
            QVERIFY2(Desktop->WaitForEditorFocus(true), qPrintable(where));
        } else {
            QVERIFY(Desktop->Key(QStringLiteral("ctrl+alt+b")));
        }
        expected << QStringLiteral("<strong>%1</strong>").arg(word);
        QVERIFY2(Desktop->WaitForEditorText(expected.join(u'\n')), qPrintable(where));
        const QString given = Desktop->ClipboardGivenBack();
        QVERIFY2(given == UsersClipboard, qPrintable(where + QStringLiteral(": \"") + given +
                                                     QStringLiteral("\" ") + Desktop->LastError()));
    }
}

void tst_E2EGnomeActivation::exitRemovesTheShortcutsAndStartWritesThem()
{
    QStringList written = ProgramsBindings();
    written.sort();
    QVERIFY(written.size() > 2);
    App.terminate();
    QVERIFY(App.waitForFinished(10000));
    // While the program is not running, GNOME takes none of its keys from the other programs.
    QCOMPARE(ShortcutList(), QStringLiteral("['%1']").arg(UsersShortcut));
    for (const QString &binding : std::as_const(written))
        QVERIFY(Grabs->WaitFor(binding, false));
    App.start(WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_APP)), {});
    QVERIFY2(App.waitForStarted(), qPrintable(App.errorString()));
    // The consent was stored: only the notice of the missing tray, then the shortcuts again.
    QVERIFY2(WaitForProgramWindow(20000), "no notice of the missing tray");
    QVERIFY(Desktop->Key(QStringLiteral("Return")));
    QVERIFY2(Desktop->WaitForEditorFocus(true), qPrintable(Desktop->LastError()));
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            QStringList now = ProgramsBindings();
            now.sort();
            return now;
        }() == written,
        5000);
    QVERIFY(ShortcutsGrabbed());
}

void tst_E2EGnomeActivation::withdrawnConsentRemovesOnlyQuilltagsShortcuts()
{
    const QStringList written = ProgramsBindings();
    // The properties opened as GNOME's users without a tray open them.
    QProcess trigger;
    trigger.start(WaylandTestDesktop::ProgramPath(QStringLiteral(QUILLTAG_APP)),
                  {QStringLiteral("--trigger"), QStringLiteral("properties")});
    QVERIFY(trigger.waitForFinished(10000));
    QCOMPARE(trigger.exitCode(), 0);
    QVERIFY2(WaitForProgramWindow(), "the properties did not open");
    QVERIFY(ToggleConsentAndConfirm());
    QVERIFY2(Desktop->WaitForEditorFocus(true), qPrintable(Desktop->LastError()));
    // Every shortcut the program wrote goes, the Shift twins too; the user's stays as it was.
    QTRY_COMPARE_WITH_TIMEOUT(ShortcutList(), QStringLiteral("['%1']").arg(UsersShortcut), 5000);
    QCOMPARE(CustomKey(UsersShortcut, QStringLiteral("name")), QStringLiteral("'Terminal'"));
    QCOMPARE(
        CustomKey(CustomPath + QStringLiteral("quilltag-activate/"), QStringLiteral("binding")),
        QStringLiteral("''"));
    // GNOME's settings daemon stops running them: F12 opens no picker any more.
    for (const QString &binding : written)
        QVERIFY(Grabs->WaitFor(binding, false));
    QVERIFY(Desktop->Key(QStringLiteral("F12")));
    QTest::qWait(1000);
    QVERIFY(Desktop->EditorHasFocus());
}

QTEST_MAIN(tst_E2EGnomeActivation)
#include "tst_e2e_gnome_activation.moc"
