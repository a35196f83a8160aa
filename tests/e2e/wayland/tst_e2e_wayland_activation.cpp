// SPDX-License-Identifier: GPL-3.0-or-later
// The main job on a wlroots compositor, with the program's own Wayland backend: the trigger
// the compositor runs for a hot key, the picker, the wrapped text in a Wayland-native editor,
// and the user's clipboard given back; sway's IPC tells where the focus is.
#include "WaylandTestDesktop.h"
#include "platform/wayland/WaylandHotKeys.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString PickerAppId = QStringLiteral("com.velmora.Quilltag");
const QString UsersClipboard = QStringLiteral("the user's clipboard");

} // namespace

class tst_E2EWaylandActivation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void triggerPicksAndInserts();
    void shiftOnTheTagKeyAddsLineBreaks();
    void groupTriggerOpensTheGroup();
    void tagTriggerWithShiftInsertsAtOnce();
    void heldModifiersDoNotReachThePlayedKeys();
    void escapeChangesNothing();
    void refusedTriggersSayWhy();
    void clipboardPictureComesBack();
    void emptyClipboardStaysEmpty();
    void fiftyActivationsInARow();
    void cursorAndSecondPressInEditors_data();
    void cursorAndSecondPressInEditors();
    void bindingLinesAreSwayCommands();

private:
    // Runs "quilltag --trigger Words" as the compositor would; gives its exit code.
    int Trigger(const QString &Words, QString *Said = nullptr);
    // A new document holding Text, all of it selected, in front.
    bool Select(const QString &Text);
    // The picker in front, and a moment for it to settle, as a user's first key comes after the
    // window has shown: a key sent in the same instant the compositor moves the focus was seen
    // lost once in fifty rounds on a busy machine.
    bool WaitForPicker()
    {
        if (!Desktop->WaitForFocus(PickerAppId, 5000))
            return false;
        QThread::msleep(150);
        return true;
    }
    bool WaitForEditor() { return Desktop->WaitForFocus(Desktop->EditorPid(), 5000); }

    std::unique_ptr<WaylandTestDesktop> Desktop;
    QProcess App;
};

void tst_E2EWaylandActivation::initTestCase()
{
    Desktop = std::make_unique<WaylandTestDesktop>();
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));
    App.setProcessChannelMode(QProcess::ForwardedChannels);
    App.start(QStringLiteral(QUILLTAG_APP), {});
    QVERIFY2(App.waitForStarted(), qPrintable(App.errorString()));
    // This sway has no tray: the program says once, in a window of its own (a native Wayland
    // one: this sway has no XWayland), how to reach it. Enter closes it.
    QVERIFY2(Desktop->WaitForFocus(PickerAppId, 20000), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->FocusedWindow().Title, QStringLiteral("Quilltag"));
    QVERIFY(Desktop->Key(QStringLiteral("Return")));
    QVERIFY2(WaitForEditor(), qPrintable(Desktop->LastError()));
}

void tst_E2EWaylandActivation::cleanupTestCase()
{
    if (App.state() == QProcess::Running) {
        App.terminate();
        App.waitForFinished(5000);
    }
    Desktop.reset();
}

void tst_E2EWaylandActivation::init()
{
    QVERIFY2(Desktop->CompositorUp(), qPrintable(Desktop->LastError()));
    QVERIFY2(App.state() == QProcess::Running, "the program is not running");
}

void tst_E2EWaylandActivation::cleanup()
{
    QVERIFY2(Desktop->EndTest(QTest::currentTestFailed(), PickerAppId),
             qPrintable(Desktop->LastError()));
}

int tst_E2EWaylandActivation::Trigger(const QString &Words, QString *Said)
{
    QProcess trigger;
    trigger.start(QStringLiteral(QUILLTAG_APP),
                  QStringList{QStringLiteral("--trigger")} + Words.split(u' '));
    if (!trigger.waitForFinished(10000))
        return -1;
    if (Said)
        *Said = QString::fromUtf8(trigger.readAllStandardError());
    return trigger.exitCode();
}

bool tst_E2EWaylandActivation::Select(const QString &Text)
{
    return Desktop->StartEditor() && Desktop->Type(Text) && Desktop->Key(QStringLiteral("ctrl+a"));
}

void tst_E2EWaylandActivation::triggerPicksAndInserts()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("hello")));
    QCOMPARE(Trigger(QStringLiteral("activate")), 0);
    QVERIFY2(WaitForPicker(), qPrintable(Desktop->LastError()));
    // The first showing of a first run brings the default library: group 0, tag 0 is strong.
    QVERIFY(Desktop->Key(QStringLiteral("0")));
    QVERIFY(Desktop->Key(QStringLiteral("0")));
    QVERIFY2(WaitForEditor(), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>hello</strong>"));
}

void tst_E2EWaylandActivation::shiftOnTheTagKeyAddsLineBreaks()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("lines")));
    QCOMPARE(Trigger(QStringLiteral("activate")), 0);
    QVERIFY(WaitForPicker());
    QVERIFY(Desktop->Key(QStringLiteral("0")));
    QVERIFY(Desktop->Key(QStringLiteral("shift+0")));
    QVERIFY(WaitForEditor());
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    // LF alone, as a Linux editor keeps its lines.
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>\nlines\n</strong>\n"));
}

void tst_E2EWaylandActivation::groupTriggerOpensTheGroup()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("grouped")));
    QCOMPARE(Trigger(QStringLiteral("group 0")), 0);
    QVERIFY(WaitForPicker());
    // The picker opens on the group's tags: one key picks the tag.
    QVERIFY(Desktop->Key(QStringLiteral("0")));
    QVERIFY(WaitForEditor());
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>grouped</strong>"));
}

void tst_E2EWaylandActivation::tagTriggerWithShiftInsertsAtOnce()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("direct")));
    QCOMPARE(Trigger(QStringLiteral("tag 0 0 --shift")), 0);
    // No picker: the text is wrapped in place, with line breaks.
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->FocusedWindow().Pid, Desktop->EditorPid());
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>\ndirect\n</strong>\n"));
}

void tst_E2EWaylandActivation::heldModifiersDoNotReachThePlayedKeys()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("held")));
    // The user still holds the hot key's Ctrl and Alt as the compositor runs the trigger: the
    // played Ctrl+Insert and Shift+Insert must not become Ctrl+Alt+Insert and the like.
    QVERIFY(Desktop->Down(QStringLiteral("ctrl")));
    QVERIFY(Desktop->Down(QStringLiteral("alt")));
    QCOMPARE(Trigger(QStringLiteral("tag 0 0")), 0);
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QVERIFY(Desktop->Up(QStringLiteral("alt")));
    QVERIFY(Desktop->Up(QStringLiteral("ctrl")));
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>held</strong>"));
}

void tst_E2EWaylandActivation::escapeChangesNothing()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Select(QStringLiteral("untouched")));
    QCOMPARE(Trigger(QStringLiteral("activate")), 0);
    QVERIFY(WaitForPicker());
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY2(WaitForEditor(), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("untouched"));
}

void tst_E2EWaylandActivation::refusedTriggersSayWhy()
{
    QVERIFY(Select(QStringLiteral("waiting")));
    QString said;
    QCOMPARE(Trigger(QStringLiteral("tag 0"), &said), 2);
    QVERIFY2(said.contains(QLatin1String("--trigger tag G T")), qPrintable(said));
    QCOMPARE(Trigger(QStringLiteral("activate")), 0);
    QVERIFY(WaitForPicker());
    // A group or tag hot key is the picker's own key while it is open.
    QCOMPARE(Trigger(QStringLiteral("group 1"), &said), 1);
    QVERIFY2(said.contains(QLatin1String("picker is open")), qPrintable(said));
    QVERIFY(Desktop->Key(QStringLiteral("Escape")));
    QVERIFY(WaitForEditor());
    QCOMPARE(Desktop->EditorText(), QStringLiteral("waiting"));
}

void tst_E2EWaylandActivation::clipboardPictureComesBack()
{
    // Not only text: a picture on the clipboard is given back in its own format.
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 4096; ++i)
        picture.append(char(i * 7));
    const QString png = QStringLiteral("image/png");
    QVERIFY(Desktop->SetClipboard(picture, png));
    QTRY_COMPARE_WITH_TIMEOUT(Desktop->ClipboardContent(png), picture, 5000);

    QVERIFY(Select(QStringLiteral("pictured")));
    QCOMPARE(Trigger(QStringLiteral("tag 0 0")), 0);
    Desktop->ClipboardGivenBack();
    QCOMPARE(Desktop->ClipboardContent(png), picture);
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>pictured</strong>"));
}

void tst_E2EWaylandActivation::emptyClipboardStaysEmpty()
{
    QVERIFY(Desktop->ClearClipboard());
    QVERIFY(Select(QStringLiteral("nothing kept")));
    QCOMPARE(Trigger(QStringLiteral("tag 0 0")), 0);
    // The composed text does not stay behind on an empty clipboard.
    QCOMPARE(Desktop->ClipboardGivenBack(true, true), QString());
    QCOMPARE(Desktop->EditorText(), QStringLiteral("<strong>nothing kept</strong>"));
}

void tst_E2EWaylandActivation::fiftyActivationsInARow()
{
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY(Desktop->StartEditor());
    QStringList expected;
    for (int round = 0; round < 50; ++round) {
        const QString word = QStringLiteral("round%1").arg(round);
        // Each round wraps the last line of the document, typed anew.
        if (round > 0)
            QVERIFY(Desktop->Key(QStringLiteral("Return")));
        QVERIFY(Desktop->Type(word));
        QVERIFY(Desktop->Key(QStringLiteral("shift+Home")));
        QCOMPARE(Trigger(QStringLiteral("activate")), 0);
        QVERIFY2(WaitForPicker(), qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(Desktop->Key(QStringLiteral("0")));
        QVERIFY(Desktop->Key(QStringLiteral("0")));
        QVERIFY2(WaitForEditor(), qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
        expected << QStringLiteral("<strong>%1</strong>").arg(word);
    }
    QCOMPARE(Desktop->EditorText(), expected.join(u'\n'));
}

void tst_E2EWaylandActivation::cursorAndSecondPressInEditors_data()
{
    QTest::addColumn<QString>("editor");
    // The editor's text, all selected; nothing selected when it is empty.
    QTest::addColumn<QString>("text");
    // The trigger, and the picker's keys when it opens one.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("keys");
    // The editor's text once an X has been typed after the insertion.
    QTest::addColumn<QString>("result");

    for (const QString &editor : {u"mousepad"_s, u"featherpad"_s}) {
        const QByteArray name = editor.toUtf8() + ": ";
        QTest::newRow(name + "nothing selected, the cursor goes inside") << editor << ""
                                                                         << "activate"
                                                                         << "0 0"
                                                                         << "<strong>X</strong>";
        QTest::newRow(name + "nothing selected, a tag trigger with Shift")
            << editor << ""
            << "tag 0 0 --shift"
            << ""
            << "<strong>\nX\n</strong>\n";
        QTest::newRow(name + "wrapped: a second press takes the tag off")
            << editor << "<strong>w</strong>"
            << "activate"
            << "0 0"
            << "wX";
        QTest::newRow(name + "Shift now but not then wraps")
            << editor << "<strong>w</strong>"
            << "activate"
            << "0 shift+0"
            << "<strong>\n<strong>w</strong>\n</strong>\nX";
    }
}

void tst_E2EWaylandActivation::cursorAndSecondPressInEditors()
{
    QFETCH(QString, editor);
    QFETCH(QString, text);
    QFETCH(QString, trigger);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QVERIFY(Desktop->SetClipboard(UsersClipboard));
    QVERIFY2(Desktop->StartEditor(editor), qPrintable(Desktop->LastError()));
    if (!text.isEmpty())
        QVERIFY(Desktop->Type(text) && Desktop->Key(QStringLiteral("ctrl+a")));
    QCOMPARE(Trigger(trigger), 0);
    if (!keys.isEmpty()) {
        QVERIFY2(WaitForPicker(), qPrintable(Desktop->LastError()));
        for (const QString &key : keys.split(u' '))
            QVERIFY(Desktop->Key(key));
    }
    QVERIFY2(WaitForEditor(), "the focus did not come back to the editor");
    QCOMPARE(Desktop->ClipboardGivenBack(), UsersClipboard);
    QVERIFY(Desktop->Type(QStringLiteral("X")));
    QCOMPARE(Desktop->EditorText(), result);
}

void tst_E2EWaylandActivation::bindingLinesAreSwayCommands()
{
    // The lines the dialogs show are commands this sway takes as they stand.
    const WaylandHotKeys hotKeys(QStringLiteral(QUILLTAG_APP));
    QStringList lines = hotKeys.CompositorBindings(0x7B, QStringLiteral("activate"), false);
    lines << hotKeys.CompositorBindings(scCtrl | scAlt | 'B', QStringLiteral("tag 0 0"), true);
    lines << hotKeys.CompositorBindings(scAlt | 0xBA, QStringLiteral("group Z"), false);
    QCOMPARE(lines.size(), 4);
    for (const QString &line : std::as_const(lines)) {
        QProcess swaymsg;
        swaymsg.start(QStringLiteral("swaymsg"), {QStringLiteral("--"), line});
        QVERIFY(swaymsg.waitForFinished(5000));
        QVERIFY2(swaymsg.exitCode() == 0,
                 qPrintable(line + u'\n' + QString::fromUtf8(swaymsg.readAll())));
    }
}

QTEST_GUILESS_MAIN(tst_E2EWaylandActivation)
#include "tst_e2e_wayland_activation.moc"
