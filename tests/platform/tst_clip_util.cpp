// SPDX-License-Identifier: GPL-3.0-or-later
// Capture and insertion: the exact key events played, the release of held modifiers of both
// hands, the wait for the hot key's own key, the target in front with the focus first, and the
// previous-window finder.
#include "platform/ClipUtil.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeWindowSystem.h"

#include <QTest>
#include <QTimer>

namespace {

using Events = std::vector<TEventNode>;

TEventNode Up(quint16 Key)
{
    return {WM_KEYUP, Key, quint16(Key + 8)};
}

TEventNode Down(quint16 Key)
{
    return {WM_KEYDOWN, Key, quint16(Key + 8)};
}

QString Describe(const Events &List)
{
    QStringList parts;
    for (const TEventNode &event : List)
        parts << (event.Message == WM_KEYDOWN ? QStringLiteral("+") : QStringLiteral("-")) +
                     QStringLiteral("%1").arg(event.VirtualKey, 2, 16, QChar(u'0'));
    return parts.join(u' ');
}

} // namespace

class tst_ClipUtil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void capture_data();
    void capture();
    void insertion_data();
    void insertion();
    void insertionIntoAnUnwritableClipboardPastesNothing();
    void targetWithoutFocusGetsNoKeys();
    void noKeyPlayedWhileTheHotKeyIsHeld();
    void noKeyPlayedWhileAnotherKeyIsHeld_data();
    void noKeyPlayedWhileAnotherKeyIsHeld();
    void keysWaitForAKeyPressedJustBefore_data();
    void keysWaitForAKeyPressedJustBefore();
    void playbackRefusedWhileBusyOrEmpty();
    void findPreviousWindow();

private:
    FakeKeyboard Keys;
    FakeWindowSystem Windows;
    FakeClipboard Board;
};

void tst_ClipUtil::init()
{
    Keys = FakeKeyboard();
    Windows = FakeWindowSystem();
    Board = FakeClipboard();
}

void tst_ClipUtil::capture_data()
{
    QTest::addColumn<QList<quint16>>("held");
    QTest::addColumn<QString>("played");

    QTest::newRow("nothing held") << QList<quint16>() << "-11 +11 +2d -2d -11";
    QTest::newRow("Ctrl held") << QList<quint16>{VK_CONTROL} << "-11 -11 +11 +2d -2d -11";
    QTest::newRow("all three held")
        << QList<quint16>{VK_MENU, VK_SHIFT, VK_CONTROL} << "-11 -10 -12 -11 +11 +2d -2d -11";
    QTest::newRow("right-hand Ctrl and Alt held")
        << QList<quint16>{VK_RMENU, VK_RCONTROL} << "-a3 -a5 -11 +11 +2d -2d -11";
    QTest::newRow("both Ctrl keys and a logo key held")
        << QList<quint16>{VK_LWIN, VK_RCONTROL, VK_CONTROL} << "-11 -a3 -5b -11 +11 +2d -2d -11";
}

void tst_ClipUtil::capture()
{
    QFETCH(QList<quint16>, held);
    QFETCH(QString, played);
    for (quint16 key : held)
        Keys.Held.insert(key);
    ClipUtil clip(Keys, Windows, Board);
    QVERIFY(clip.CaptureSelection(42));

    QCOMPARE(Describe(Keys.Played), played);
    QCOMPARE(Keys.Played.back(), Up(VK_CONTROL)); // scan codes travel with the keys
    QCOMPARE(Windows.Requests, QStringList{QStringLiteral("foreground 42")});
    QVERIFY(Keys.Held.isEmpty());
    QVERIFY(Board.Requests.isEmpty()); // the capture leaves the clipboard to the caller
}

void tst_ClipUtil::insertion_data()
{
    QTest::addColumn<QList<quint16>>("held");
    QTest::addColumn<QString>("played");

    QTest::newRow("nothing held") << QList<quint16>() << "+10 +2d -2d -10";
    QTest::newRow("Alt and Shift held")
        << QList<quint16>{VK_MENU, VK_SHIFT} << "-10 -12 +10 +2d -2d -10";
    QTest::newRow("right-hand Shift and Alt held")
        << QList<quint16>{VK_RSHIFT, VK_RMENU} << "-a1 -a5 +10 +2d -2d -10";
}

void tst_ClipUtil::insertion()
{
    QFETCH(QList<quint16>, held);
    QFETCH(QString, played);
    for (quint16 key : held)
        Keys.Held.insert(key);
    ClipUtil clip(Keys, Windows, Board);
    QCOMPARE(clip.InsertText(7, 0, QString()), ClipUtil::InsertResult::Inserted);

    QCOMPARE(Describe(Keys.Played), played);
    QCOMPARE(Keys.Played.back(), Up(VK_SHIFT));
    // An empty text still replaces the clipboard and is still pasted.
    QCOMPARE(Board.Requests, QStringList{QStringLiteral("set")});
    QCOMPARE(Board.Text, QString());
    QCOMPARE(Windows.Foreground, WindowId(7));
}

void tst_ClipUtil::insertionIntoAnUnwritableClipboardPastesNothing()
{
    // Shift+Insert would paste whatever another program holds.
    Board.Unwritable = true;
    ClipUtil clip(Keys, Windows, Board);
    QCOMPARE(clip.InsertText(7, 0, QStringLiteral("<b>x</b>")),
             ClipUtil::InsertResult::ClipboardRefused);
    QVERIFY(Keys.Played.empty());
}

void tst_ClipUtil::targetWithoutFocusGetsNoKeys()
{
    // The window manager keeps the focus where it is: the keys would reach whatever window
    // has it, so none is played, and the clipboard is left alone.
    Windows.IgnoreRequests = true;
    Windows.Focus = 3;
    ClipUtil clip(Keys, Windows, Board);
    QVERIFY(!clip.CaptureSelection(42));
    QCOMPARE(clip.InsertText(42, 0, QStringLiteral("<b>x</b>")),
             ClipUtil::InsertResult::TargetWithoutFocus);
    QVERIFY(!clip.PasteIntoWindow(42, 0));
    QVERIFY(Keys.Played.empty());
    QVERIFY(Board.Requests.isEmpty());
}

void tst_ClipUtil::noKeyPlayedWhileTheHotKeyIsHeld()
{
    // F12 is held; it is released a little later, and only then may keys be played.
    Keys.Held.insert(0x7B);
    QTimer::singleShot(50, [this] {
        QVERIFY(Keys.Played.empty());
        Keys.Held.remove(0x7B);
    });
    ClipUtil clip(Keys, Windows, Board);
    QVERIFY(clip.CaptureSelection(42, 0x7B));
    QCOMPARE(Describe(Keys.Played), QStringLiteral("-11 +11 +2d -2d -11"));
}

void tst_ClipUtil::noKeyPlayedWhileAnotherKeyIsHeld_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("copy") << "copy";
    QTest::newRow("paste") << "paste";
    QTest::newRow("cursor") << "cursor";
    QTest::newRow("delete") << "delete";
}

void tst_ClipUtil::noKeyPlayedWhileAnotherKeyIsHeld()
{
    // A second hot key pressed while the first one's keys are played: X hands every key to
    // the grabbing program until B is let go, so nothing may be played before that. The held
    // Ctrl and Alt are released as usual.
    QFETCH(QString, step);
    Keys.Held = {VK_CONTROL, VK_MENU, 'B'};
    Windows.Focus = 42;
    bool playedWhileHeld = false;
    Keys.OnPlay = [&](const Events &) {
        playedWhileHeld = playedWhileHeld || Keys.Held.contains('B');
    };
    if (step != u"cursor")
        QTimer::singleShot(80, [this] { Keys.Held.remove('B'); });
    ClipUtil clip(Keys, Windows, Board);
    if (step == u"cursor") {
        // The cursor keys follow a paste, made while the hot key's Ctrl and Alt were held; the
        // user holds them again for B.
        Keys.Held = {VK_CONTROL, VK_MENU};
        QCOMPARE(clip.InsertText(42, 0, QStringLiteral("text")), ClipUtil::InsertResult::Inserted);
        Keys.Played.clear();
        Keys.Held = {VK_CONTROL, VK_MENU, 'B'};
        QTimer::singleShot(80, [this] { Keys.Held.remove('B'); });
    }
    if (step == u"copy")
        QVERIFY(clip.CaptureSelection(42));
    else if (step == u"paste")
        QCOMPARE(clip.InsertText(42, 0, QStringLiteral("text")), ClipUtil::InsertResult::Inserted);
    else if (step == u"cursor")
        clip.MoveCursorBack(42, 1, CopyPasteKeys::InsertKeys);
    else
        QVERIFY(clip.DeleteSelection(42));
    QVERIFY(!Keys.Played.empty());
    QVERIFY(!playedWhileHeld);
    QCOMPARE(Describe(Keys.Played).left(7), QStringLiteral("-11 -12"));
}

void tst_ClipUtil::keysWaitForAKeyPressedJustBefore_data()
{
    QTest::addColumn<QList<quint16>>("hotKeyModifiers");
    QTest::addColumn<QList<quint16>>("pressed");
    QTest::addColumn<bool>("letGo");
    QTest::addColumn<QString>("played");
    // Another program's played keys press them after the target was made ready and before the
    // paste: a hot key's own key, whose grab would take the paste, or the Ctrl of a chord, which
    // would turn it into Ctrl+Shift+Insert (and releasing it would break the chord).
    const QList<quint16> none;
    const QList<quint16> ctrl{VK_CONTROL};
    const QList<quint16> ctrlAlt{VK_CONTROL, VK_MENU};
    QTest::newRow("a hot key's key") << none << QList<quint16>{'B'} << true << "+10 +2d -2d -10";
    QTest::newRow("a chord's Ctrl") << none << ctrl << true << "+10 +2d -2d -10";
    QTest::newRow("a chord's Ctrl and Alt") << none << ctrlAlt << true << "+10 +2d -2d -10";
    // The first hot key's Ctrl and Alt were let go a moment after its key, then pressed again.
    QTest::newRow("the same modifiers again") << ctrlAlt << ctrlAlt << true << "+10 +2d -2d -10";
    // Not forever: a Ctrl kept down is released, as one held since the hot key is.
    QTest::newRow("a Ctrl kept down") << none << ctrl << false << "-11 +10 +2d -2d -10";
}

void tst_ClipUtil::keysWaitForAKeyPressedJustBefore()
{
    QFETCH(QList<quint16>, hotKeyModifiers);
    QFETCH(QList<quint16>, pressed);
    QFETCH(bool, letGo);
    QFETCH(QString, played);
    for (quint16 key : hotKeyModifiers)
        Keys.Held.insert(key);
    // The timers end with the test.
    QObject timers;
    QTimer::singleShot(20, &timers, [&] {
        for (quint16 key : hotKeyModifiers)
            Keys.Held.remove(key);
    });
    int holds = 0;
    bool playedOutsideHold = false;
    bool heldOverAWait = false;
    Keys.OnHold = [&](bool Hold) {
        if (!Hold || ++holds > 1)
            return;
        for (quint16 key : pressed)
            Keys.Held.insert(key);
        if (letGo) {
            QTimer::singleShot(60, &timers, [&] {
                heldOverAWait = heldOverAWait || Keys.Holding;
                for (quint16 key : pressed)
                    Keys.Held.remove(key);
            });
        }
    };
    Keys.OnPlay = [&](const Events &) {
        playedOutsideHold = playedOutsideHold || !Keys.Holding;
    };
    ClipUtil clip(Keys, Windows, Board);
    QCOMPARE(clip.InsertText(42, 0, QStringLiteral("text")), ClipUtil::InsertResult::Inserted);

    QCOMPARE(Describe(Keys.Played), played);
    QCOMPARE(holds, 2); // one look that found the key, one that played
    QVERIFY(!playedOutsideHold);
    QVERIFY(!heldOverAWait);
    QVERIFY(!Keys.Holding);
}

void tst_ClipUtil::playbackRefusedWhileBusyOrEmpty()
{
    Playback player(Keys);
    QVERIFY(!player.StartPlayback({}));
    QVERIFY(!player.IsPlaying());
    TEventList list;
    player.AddKeyPress(list, WM_KEYDOWN, WM_KEYUP, VK_INSERT);
    QCOMPARE(list, TEventList({Down(VK_INSERT), Up(VK_INSERT)}));
    QVERIFY(player.StartPlayback(list));
    QVERIFY(!player.IsPlaying());

    // A device that plays nothing: refused, and the busy flag does not stay set.
    Keys.Refuse = true;
    QVERIFY(!player.StartPlayback(list));
    QVERIFY(!player.IsPlaying());
}

void tst_ClipUtil::findPreviousWindow()
{
    // From the top of the stack: a hidden window, a panel, a message box of the program, its
    // options dialog, then the user's editor above the desktop's own window.
    const TopLevelWindow hidden{1, QStringLiteral("hidden"), false, false, false, false};
    const TopLevelWindow panel{2, QStringLiteral("trayer"), true, true, false, false};
    const TopLevelWindow box{3, QStringLiteral("quilltag"), true, false, false, true};
    const TopLevelWindow options{4, QStringLiteral("quilltag"), true, false, false, true};
    const TopLevelWindow editor{5, QStringLiteral("mousepad"), true, false, false, false};
    const TopLevelWindow desktop{6, QStringLiteral("pcmanfm"), true, false, true, false};
    Windows.Stacking = {hidden, panel, box, options, editor, desktop};
    ClipUtil clip(Keys, Windows, Board);
    QCOMPARE(clip.FindPreviousWindow(), WindowId(5));
    // With no other window a tray click has no target.
    Windows.Stacking = {hidden, panel, box, options, desktop};
    QCOMPARE(clip.FindPreviousWindow(), WindowId(0));
}

QTEST_GUILESS_MAIN(tst_ClipUtil)
#include "tst_clip_util.moc"
