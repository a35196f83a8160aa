// SPDX-License-Identifier: GPL-3.0-or-later
// The activation flow by itself, without a widget: a picker that is only its interface and a
// user who acts while it is shown, on the fake platform layer. What each entry copies, shows and
// pastes, and what arrives while an activation is under way.
#include "FakeEditor.h"
#include "FakePicker.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "platform/KeyEvent.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeStartupEntry.h"
#include "platform/fake/FakeWindowSystem.h"
#include "ui/activation/ActivationFlow.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using FocusList = ActivationPicker::FocusList;

// Shortcut values are modifier bits joined with a key code. Neither of these carries scShift,
// because Enter() adds it to ask for the variant with line breaks.
constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
constexpr TShortCut CtrlAltT = scCtrl | scAlt | 'T';
// Any distinct nonzero numbers would do. Zero is not free for a window, since the tests put it in
// Windows.Foreground to say that nothing is in front.
constexpr WindowId Editor = 7;
constexpr WindowId TrayHost = 9;
constexpr WindowId SecondEditor = 8;
constexpr WindowId PickerWindow = 11;

} // namespace

// Drives an ActivationFlow through fakes and then reads what they recorded. init() builds the
// setting, Enter() starts an activation, and Picker.User is called while the picker is shown,
// where its return value stands for OK (true) or Cancel (false). The flow goes on from the event
// loop after Enter() returns, so a test has to wait for Busy() to turn false before it looks at
// Board, Windows, Picker or Reported. Board.Requests keeps the order of the clipboard calls, which
// is how the tests tell one activation from two and a cancelled one from a paste.
class tst_ActivationFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void entries_data();
    void entries();
    void shiftOnTheChoosingKeyCounts_data();
    void shiftOnTheChoosingKeyCounts();
    void cancelGivesEverythingBack();
    void activationWhilePickingOnlyRaisesThePicker();
    void activationFromAnotherWindowStartsAnew_data();
    void activationFromAnotherWindowStartsAnew();
    void activationWhileCopyingForThePickerIsOne();
    void tagHotKeyWhileCopyingWaitsItsTurn();
    void pickingIsToldAndHotKeysRest();
    void nothingInFrontStartsNothing();
    void targetThatRefusesPlayedKeysIsToldAndLeftAlone_data();
    void targetThatRefusesPlayedKeysIsToldAndLeftAlone();
    void okWithoutATagOnlyGivesTheFocusBack();
    void eachProgramGetsItsKeys_data();
    void eachProgramGetsItsKeys();
    void unwrapAndCursorInside_data();
    void unwrapAndCursorInside();
    void cursorStaysWhenThePasteWasNotRead();

private:
    // Runs an entry by its name, as the program's wiring would.
    void Enter(const QString &Entry);
    // The user picks Group and Tag and presses Enter.
    void PickOnShow(QChar Group, QChar Tag);
    // An activation that reaches the clipboard saves it once, so this counts the activations that
    // got that far, cancelled ones included.
    int Saves() const { return int(Board.Requests.count(QStringLiteral("save"))); }

    TTags Library;
    Settings Options;
    FakeKeyboard Keys;
    FakeWindowSystem Windows;
    FakeClipboard Board;
    FakeHotKeys HotKeyWatch;
    FakeStartupEntry Startup;
    FakePicker Picker;
    // Held by pointer so that init() can build a new one for each test. It is declared after the
    // fakes it works on and is therefore destroyed before them.
    std::unique_ptr<ActivationFlow> Flow;
    // Messages of the Failed signal in the order they came. Empty means that the user was told of
    // no failure.
    QStringList Reported;
};

// Qt Test calls this before each test function and again before each data row, so what one row
// leaves in the fakes does not reach the next. The fakes are given fresh values in place, and the
// new flow is built on those same objects, which lets a test change them afterwards and have the
// flow notice.
void tst_ActivationFlow::init()
{
    Library = TTags();
    TTagGroup &text = *Library.GroupByKey(u'0');
    text.Name = QStringLiteral("Text");
    text.HotKey = CtrlAltT;
    // Just the tag name and the hot key are set, the rest stays at its defaults. With that, a
    // selected x becomes <b>x</b>, the result most expectations below are built on.
    TTag &bold = *text.TagByKey(u'B');
    bold.HtmlTag = QStringLiteral("b");
    bold.HotKey = CtrlAltB;

    Options = Settings();
    Keys = FakeKeyboard();
    Windows = FakeWindowSystem();
    Board = FakeClipboard();
    // The watch is stopped rather than replaced. Without this, the test that starts the hot keys
    // would leave it watching for the tests after it.
    HotKeyWatch.StopHotKeys();
    Picker = FakePicker();
    Reported.clear();
    // This text has to be back on the clipboard at the end of an activation. It differs from
    // whatever the fake editor copies, so a missed restore shows.
    Board.Text = QStringLiteral("the user's");
    Windows.Foreground = Editor;
    Windows.Focus = Editor;
    // The order counts: a tray click looks below the tray host for its target, and the program's
    // own window lies in between and must be passed over to reach Editor. SecondEditor comes last
    // and would show a search that went too far. Tests that change the target's window class use
    // index 2, so Editor has to stay there.
    Windows.Stacking = {{TrayHost, QStringLiteral("trayer"), true, true, false, false},
                        {PickerWindow, QStringLiteral("quilltag"), true, false, false, true},
                        {Editor, QStringLiteral("mousepad"), true, false, false, false},
                        {SecondEditor, QStringLiteral("gedit"), true, false, false, false}};
    // Installs a Keys.OnPlay that answers the copy keys with x when they reach Editor. It has to
    // come after the keyboard is reset, which would drop it. A test that sets OnPlay itself either
    // keeps this function and calls it, or does the copying on its own.
    CopyOnCtrlInsert(Keys, Windows, Board, Editor, QStringLiteral("x"));
    Flow = std::make_unique<ActivationFlow>(
        Picker, Library, Options, PlatformServices{Keys, Windows, Board, HotKeyWatch, Startup});
    connect(Flow.get(), &ActivationFlow::Failed, this,
            [this](const QString &Message) { Reported << Message; });
}

// The checks in here return from this helper alone, so after a failed one the calling test still
// runs on. The call returns before the activation is finished.
void tst_ActivationFlow::Enter(const QString &Entry)
{
    if (Entry == u"activation hot key") {
        Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    } else if (Entry == u"tray click") {
        // The tray host is in front as its icon is clicked.
        Windows.Foreground = TrayHost;
        Flow->TrayClicked(Qt::LeftButton);
    } else if (Entry.startsWith(u"trigger ")) {
        // The 8 characters of "trigger " are cut off and the rest is split at blanks, as a command
        // line would be: "trigger tag 0 B --shift" gives tag, 0, B and --shift. An empty string
        // from Trigger() means that the request was accepted.
        QString error;
        const std::optional<TriggerRequest> request =
            TriggerRequest::Parse(Entry.mid(8).split(u' '), error);
        QVERIFY2(request, qPrintable(error));
        QCOMPARE(Flow->Trigger(*request), QString());
    } else {
        // Every remaining name ends up here. One that starts with "group" presses the group's key,
        // any other the tag's, so a misspelt entry name runs as a tag hot key instead of failing.
        const TShortCut pressed = Entry.startsWith(u"group") ? CtrlAltT : CtrlAltB;
        Flow->TagHotKeyPressed(Entry.endsWith(u"with Shift") ? TShortCut(pressed | scShift)
                                                             : pressed);
    }
}

void tst_ActivationFlow::PickOnShow(QChar Group, QChar Tag)
{
    // Group and Tag are captured by value because this function has returned long before the
    // picker is shown.
    Picker.User = [this, Group, Tag](FocusList) {
        Picker.SelectGroup(Group);
        Picker.SelectTag(Tag);
        return true;
    };
}

void tst_ActivationFlow::entries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("inserted");

    // The column holds the list that gets the focus as a plain int, so that -1 can stand for
    // entries that show no picker.
    const int groups = int(FocusList::Groups);
    const int tags = int(FocusList::Tags);
    QTest::newRow("activation hot key") << "activation hot key" << true << groups << "<b>x</b>";
    // The tray click's target is the window below the tray host.
    QTest::newRow("tray click") << "tray click" << true << groups << "<b>x</b>";
    QTest::newRow("group hot key") << "group hot key" << true << tags << "<b>x</b>";
    QTest::newRow("tag hot key") << "tag hot key" << false << -1 << "<b>x</b>";
    // With Shift, line breaks go around the selection and after the end tag: x becomes <b>, x and
    // </b> on lines of their own.
    QTest::newRow("tag hot key with Shift")
        << "tag hot key with Shift" << false << -1 << "<b>\nx\n</b>\n";
    QTest::newRow("trigger activate") << "trigger activate" << true << groups << "<b>x</b>";
    QTest::newRow("trigger group") << "trigger group 0" << true << tags << "<b>x</b>";
    QTest::newRow("trigger tag with Shift")
        << "trigger tag 0 B --shift" << false << -1 << "<b>\nx\n</b>\n";
}

void tst_ActivationFlow::entries()
{
    QFETCH(QString, entry);
    QFETCH(bool, picker);
    QFETCH(int, focus);
    QFETCH(QString, inserted);
    // The group is chosen before the picker shows; the user only picks the tag.
    QChar groupAtShowing;
    Picker.User = [&](FocusList) {
        groupAtShowing = Picker.Group;
        // A group still empty here means that the entry left the choice to the user. For the group
        // entries the flow must have set it already, which groupAtShowing proves further down.
        if (Picker.Group.isNull())
            Picker.SelectGroup(u'0');
        Picker.SelectTag(u'B');
        return true;
    };
    Enter(entry);
    // An idle flow alone would also be seen if nothing had started. The restore is the last
    // clipboard step, so waiting for it first shows that an activation really ran.
    QTRY_VERIFY(Board.Requests.contains(u"restore"_s));
    QTRY_VERIFY(!Flow->Busy());

    QCOMPARE(Picker.Shown.size(), picker ? 1 : 0);
    if (picker)
        QCOMPARE(int(Picker.Shown.first()), focus);
    if (focus == int(FocusList::Tags))
        QCOMPARE(groupAtShowing, QChar(u'0'));
    QCOMPARE(Board.LastSet, inserted);
    // Reader is the window that took the pasted text. For the tray click this is the real proof of
    // the target, because TrayHost was in front when the entry ran and Editor had to be brought
    // back.
    QCOMPARE(Board.Reader, Editor);
    QCOMPARE(Windows.Foreground, Editor);
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    // The whole list is compared, so a second save, a repeated paste or a restore before the paste
    // would fail here even though the final text is right.
    QCOMPARE(Board.Requests, QStringList({u"save"_s, u"set"_s, u"restore"_s}));
    QVERIFY(Reported.isEmpty());
}

void tst_ActivationFlow::shiftOnTheChoosingKeyCounts_data()
{
    // Three states in one int: 1 for a key pressed with Shift, 0 for a key without it, and -1 for
    // a choice made without a key.
    QTest::addColumn<int>("onTheKey");
    QTest::addColumn<bool>("heldAfter");
    QTest::addColumn<QString>("inserted");

    // A quick hand has let go of Shift by the time the picker has closed, or pressed it since.
    QTest::newRow("Shift on the key, let go since") << 1 << false << "<b>\nx\n</b>\n";
    QTest::newRow("no Shift on the key, pressed since") << 0 << true << "<b>x</b>";
    // A click on OK: Shift as it is held then.
    QTest::newRow("OK clicked with Shift held") << -1 << true << "<b>\nx\n</b>\n";
    QTest::newRow("OK clicked") << -1 << false << "<b>x</b>";
}

void tst_ActivationFlow::shiftOnTheChoosingKeyCounts()
{
    QFETCH(int, onTheKey);
    QFETCH(bool, heldAfter);
    QFETCH(QString, inserted);
    Picker.User = [&](FocusList) {
        Picker.SelectGroup(u'0');
        Picker.SelectTag(u'B');
        // For -1 ChoiceShift is left unset, and the flow then has to go by the keys held. When it
        // is set it wins over them: with 0 here and Shift held afterwards the result is still
        // <b>x</b>.
        if (onTheKey >= 0)
            Picker.ChoiceShift = onTheKey == 1;
        // Pressed inside the callback, so Shift is already down when the picker returns and the
        // flow goes on.
        if (heldAfter)
            Keys.Held.insert(VK_SHIFT);
        return true;
    };
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(Board.LastSet, inserted);
}

// A group and a tag are chosen before the cancel, so the test fails if the flow looks at the
// selection and not at the picker's answer. No "set" may then appear between save and restore.
void tst_ActivationFlow::cancelGivesEverythingBack()
{
    Picker.User = [this](FocusList) {
        Picker.SelectGroup(u'0');
        Picker.SelectTag(u'B');
        // The picker had the focus meanwhile.
        Windows.Foreground = 100;
        Windows.Focus = 100;
        return false;
    };
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(Board.Requests, QStringList({u"save"_s, u"restore"_s}));
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    QCOMPARE(Windows.Foreground, Editor);
    QVERIFY(Reported.isEmpty());
}

// The calls are made from inside Picker.User, while the flow waits for the picker. The hot key and
// the tray click each raise it, which makes Raised 2, although the click puts TrayHost in front.
// The tag hot key is dropped without a word, whereas the trigger gets a message back for whoever
// sent it.
void tst_ActivationFlow::activationWhilePickingOnlyRaisesThePicker()
{
    QString tagTrigger;
    Picker.User = [&](FocusList) {
        Windows.Foreground = PickerWindow;
        Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
        Enter(QStringLiteral("tray click"));
        // The picker's keys pick while it is open: neither a tag hot key nor its trigger cuts
        // in.
        Flow->TagHotKeyPressed(CtrlAltB);
        QString error;
        tagTrigger = Flow->Trigger(*TriggerRequest::Parse(
            {QStringLiteral("tag"), QStringLiteral("0"), QStringLiteral("B")}, error));
        return false;
    };
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    // Leaves time for an activation that was wrongly queued to start. Straight after the first one
    // ends, it would not have shown up in Shown or Saves() yet.
    QTest::qWait(50);
    QVERIFY(!Flow->Busy());
    QCOMPARE(Picker.Raised, 2);
    QCOMPARE(Picker.Shown.size(), 1);
    QCOMPARE(Saves(), 1);
    QVERIFY2(tagTrigger.contains(u"picker is open"_s), qPrintable(tagTrigger));
    QCOMPARE(Board.LastSet, QString());
}

void tst_ActivationFlow::activationFromAnotherWindowStartsAnew_data()
{
    QTest::addColumn<WindowId>("front");
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<bool>("anew");
    QTest::newRow("another window") << SecondEditor << false << true;
    // An edit in progress in a dialog of the picker is never thrown away.
    QTest::newRow("a dialog of the picker open") << SecondEditor << true << false;
    // With no window in front there is no new target, so the open picker is raised as if it had
    // been called from its own window.
    QTest::newRow("nothing in front") << WindowId(0) << false << false;
}

void tst_ActivationFlow::activationFromAnotherWindowStartsAnew()
{
    // The user leaves the open picker, selects other text in another window and presses the
    // activation hot key there: the tag goes around that text, in that window.
    QFETCH(WindowId, front);
    QFETCH(bool, dialogOpen);
    QFETCH(bool, anew);
    // CopyOnCtrlInsert replaces Keys.OnPlay, so the function for each editor is taken out and both
    // are joined into one. Editor offers x and SecondEditor y, and the pasted text then tells
    // whose selection was used.
    const auto copyFirst = Keys.OnPlay;
    CopyOnCtrlInsert(Keys, Windows, Board, SecondEditor, QStringLiteral("y"));
    const auto copySecond = Keys.OnPlay;
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        copyFirst(Events);
        copySecond(Events);
    };
    Picker.DialogOpen = dialogOpen;
    int showings = 0;
    Picker.User = [&](FocusList) {
        // The first showing acts the user who leaves and presses the hot key elsewhere, then ends
        // without a choice. Just a second showing picks a tag, so LastSet stays empty when the
        // picker was merely raised.
        if (++showings == 1) {
            Windows.Foreground = front;
            Windows.Focus = front;
            Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
            return false;
        }
        Picker.SelectGroup(u'0');
        Picker.SelectTag(u'B');
        return true;
    };
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QTest::qWait(50);
    QVERIFY(!Flow->Busy());
    // Starting anew and raising exclude each other: either two showings and no raise, or one
    // showing and one raise. A new start has its own save, after the first activation gave the
    // clipboard back.
    QCOMPARE(Picker.Shown.size(), anew ? 2 : 1);
    QCOMPARE(Picker.Raised, anew ? 0 : 1);
    QCOMPARE(Board.LastSet, anew ? QStringLiteral("<b>y</b>") : QString());
    QCOMPARE(Saves(), anew ? 2 : 1);
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    if (anew) {
        // The first window is not brought back in between: the new one keeps the focus.
        QCOMPARE(Windows.Requests.count(QStringLiteral("foreground %1").arg(Editor)), 1);
        QCOMPARE(Windows.Foreground, SecondEditor);
    }
    QVERIFY(Reported.isEmpty());
}

void tst_ActivationFlow::activationWhileCopyingForThePickerIsOne()
{
    // A second press of the activation hot key while the selection is copied: the picker that
    // is about to open is the one the user asked for, not a second one after it.
    const auto copy = Keys.OnPlay;
    bool pressedAgain = false;
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        copy(Events);
        // OnPlay runs for the paste as well as for the copy. The flag limits the extra press to
        // the copy, when the picker is not up yet, which is also why Raised stays 0.
        if (!pressedAgain) {
            pressedAgain = true;
            Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
        }
    };
    PickOnShow(u'0', u'B');
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QTest::qWait(50);
    QVERIFY(pressedAgain);
    QCOMPARE(Picker.Shown.size(), 1);
    QCOMPARE(Picker.Raised, 0);
    QCOMPARE(Saves(), 1);
    QCOMPARE(Board.LastSet, QStringLiteral("<b>x</b>"));
}

void tst_ActivationFlow::tagHotKeyWhileCopyingWaitsItsTurn()
{
    // A tag hot key pressed while the selection is copied for the picker runs once the picker's
    // activation has given the clipboard back, with a copy of its own.
    const auto copy = Keys.OnPlay;
    bool pressed = false;
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        copy(Events);
        if (!pressed) {
            pressed = true;
            Flow->TagHotKeyPressed(CtrlAltB | scShift);
        }
    };
    // The picker is cancelled so that its activation leaves just a save and a restore. The set in
    // the list below can then come from the tag hot key alone.
    Picker.User = [](FocusList) {
        return false;
    };
    Enter(QStringLiteral("activation hot key"));
    // Waits for the second save first, because an idle flow does not by itself show that the
    // waiting tag has had its turn.
    QTRY_COMPARE(Saves(), 2);
    QTRY_VERIFY(!Flow->Busy());
    // The first two requests are the cancelled picker's, the last three the tag's. A save of the
    // tag between the first save and restore would have taken the copied x for the user's own
    // text.
    QCOMPARE(Board.Requests,
             QStringList({u"save"_s, u"restore"_s, u"save"_s, u"set"_s, u"restore"_s}));
    QCOMPARE(Board.LastSet, QStringLiteral("<b>\nx\n</b>\n"));
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
}

// Two rounds are needed to tell what happens at each showing from what happens at the first one
// alone. PickingChanged goes true, false, true, false, while FirstShowing comes once.
void tst_ActivationFlow::pickingIsToldAndHotKeysRest()
{
    Flow->StartHotKeys();
    QVERIFY(HotKeyWatch.Watching);
    QSignalSpy picking(Flow.get(), &ActivationFlow::PickingChanged);
    QSignalSpy firstShowing(Flow.get(), &ActivationFlow::FirstShowing);
    bool watchingWhileShown = true;
    int pickingSignalsWhileShown = 0;
    Picker.User = [&](FocusList) {
        // The second round overwrites what the first one stored, so the values checked are those
        // of the second showing. By then three signals have come: true and false from the first
        // round and true from the second.
        watchingWhileShown = HotKeyWatch.Watching;
        pickingSignalsWhileShown = int(picking.size());
        return false;
    };
    for (int round = 0; round < 2; ++round) {
        Enter(QStringLiteral("activation hot key"));
        QTRY_VERIFY(!Flow->Busy());
    }
    // The picker's keys are its own while it shows; the watch comes back after it.
    QVERIFY(!watchingWhileShown);
    QVERIFY(HotKeyWatch.Watching);
    QCOMPARE(pickingSignalsWhileShown, 3);
    QCOMPARE(picking.size(), 4);
    QCOMPARE(picking[0].first().toBool(), true);
    QCOMPARE(picking[1].first().toBool(), false);
    QVERIFY(Flow->FirstShown());
    QCOMPARE(firstShowing.size(), 1);
}

// A group hot key without a target has one effect left, the group in the picker. The activation
// hot key has none: no clipboard request, no key played and no picker.
void tst_ActivationFlow::nothingInFrontStartsNothing()
{
    Windows.Foreground = 0;
    Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    // A group hot key still chooses its group for the next showing.
    Flow->TagHotKeyPressed(CtrlAltT);
    // Nothing is expected to happen, so there is no condition to wait for and a fixed pause has to
    // do.
    QTest::qWait(50);
    QVERIFY(!Flow->Busy());
    QVERIFY(Board.Requests.isEmpty());
    QVERIFY(Picker.Shown.isEmpty());
    QCOMPARE(Picker.Group, QChar(u'0'));
    QVERIFY(Keys.Played.empty());
}

void tst_ActivationFlow::targetThatRefusesPlayedKeysIsToldAndLeftAlone_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("activation hot key") << QStringLiteral("activation hot key");
    QTest::newRow("tag hot key") << QStringLiteral("tag hot key");
    QTest::newRow("group hot key") << QStringLiteral("group hot key");
}

void tst_ActivationFlow::targetThatRefusesPlayedKeysIsToldAndLeftAlone()
{
    // The entries differ in whether they would show the picker, yet all must find the refusal
    // before they do anything else. The text of Refusal reaches the user unchanged and just once.
    QFETCH(QString, entry);
    Windows.Refusing = Editor;
    Windows.Refusal = QStringLiteral("runs as administrator");
    Enter(entry);
    QTRY_COMPARE(Reported, QStringList{Windows.Refusal});
    QVERIFY(!Flow->Busy());
    // Neither the clipboard nor the keys were touched, and no picker waits for a choice.
    QVERIFY(Board.Requests.isEmpty());
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    QVERIFY(Keys.Played.empty());
    QVERIFY(Picker.Shown.isEmpty());
    // The next window that takes keys works as ever.
    Windows.Refusing = 0;
    // Shows that a refusal leaves no state behind that would block the next activation: the same
    // window now gets its keys.
    Enter(QStringLiteral("tag hot key"));
    QTRY_VERIFY(!Keys.Played.empty());
}

void tst_ActivationFlow::okWithoutATagOnlyGivesTheFocusBack()
{
    Picker.User = [this](FocusList) {
        // A group is selected but no tag, and then OK is given. This has to end like a cancel,
        // with the clipboard restored and Editor in front instead of window 100.
        Picker.SelectGroup(u'5');
        Windows.Foreground = 100;
        return true;
    };
    Enter(QStringLiteral("activation hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(Board.Requests, QStringList({u"save"_s, u"restore"_s}));
    QCOMPARE(Windows.Foreground, Editor);
    QVERIFY(Reported.isEmpty());
}

// Each string in the played column is one playback, so the list shows the number of playbacks too.
// The copy comes first and the paste second, except for xterm with a primary selection, where the
// paste is the only one.
void tst_ActivationFlow::eachProgramGetsItsKeys_data()
{
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<bool>("desktopHasPrimary");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<bool>("throughPrimary");
    const QStringList insertKeys = {QStringLiteral("Ctrl Insert"), QStringLiteral("Shift Insert")};
    QTest::newRow("an editor") << "Mousepad" << true << insertKeys << false;
    QTest::newRow("a terminal that copies with keys")
        << "Xfce4-terminal" << true
        << QStringList{QStringLiteral("Ctrl Shift C"), QStringLiteral("Ctrl Shift V")} << false;
    // No key copies in xterm: its selection is its primary selection already.
    QTest::newRow("xterm") << "XTerm" << true << QStringList{QStringLiteral("Shift Insert")}
                           << true;
    // Without a primary selection to read, xterm falls back to the keys of an ordinary editor and
    // to the normal clipboard.
    QTest::newRow("xterm where the desktop lends no primary selection")
        << "XTerm" << false << insertKeys << false;
}

void tst_ActivationFlow::eachProgramGetsItsKeys()
{
    QFETCH(QString, windowClass);
    QFETCH(bool, desktopHasPrimary);
    QFETCH(QStringList, played);
    QFETCH(bool, throughPrimary);
    Windows.Stacking[2].ClassName = windowClass;
    FakeClipboard primary;
    primary.Text = QStringLiteral("primary");
    QStringList keys;
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        QStringList pressed;
        // Key releases are left out and the presses joined in order, so Ctrl down, Insert down and
        // their releases are recorded as "Ctrl Insert".
        for (const TEventNode &event : Events) {
            if (event.Message != WM_KEYDOWN)
                continue;
            switch (event.VirtualKey) {
            case VK_CONTROL:
                pressed << QStringLiteral("Ctrl");
                break;
            case VK_SHIFT:
                pressed << QStringLiteral("Shift");
                break;
            case VK_INSERT:
                pressed << QStringLiteral("Insert");
                break;
            default:
                // The virtual key code of a letter is its capital's character code, so C and V
                // need no case of their own.
                pressed << QString(QChar(event.VirtualKey));
            }
        }
        keys << pressed.join(u' ');
        // Whichever copy keys were played, the editor copies.
        if (keys.size() == 1 && !throughPrimary)
            Board.Text = QStringLiteral("copied");
    };
    // A flow of its own, because the primary selection is an optional last member of the services
    // and init() builds Flow without it. A null pointer says that the desktop lends none.
    ActivationFlow flow(Picker, Library, Options,
                        PlatformServices{Keys, Windows, Board, HotKeyWatch, Startup,
                                         desktopHasPrimary ? &primary : nullptr});
    PickOnShow(u'0', u'B');
    flow.HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(Picker.Shown.size() == 1 && !flow.Busy());
    QCOMPARE(keys, played);
    FakeClipboard &used = throughPrimary ? primary : Board;
    FakeClipboard &untouched = throughPrimary ? Board : primary;
    QCOMPARE(used.LastSet,
             throughPrimary ? QStringLiteral("<b>primary</b>") : QStringLiteral("<b>copied</b>"));
    QCOMPARE(used.Requests, QStringList({u"save"_s, u"set"_s, u"restore"_s}));
    // The two clipboards are not mixed: the one not in use is not even saved, so its list of
    // requests is empty.
    QCOMPARE(untouched.Requests, QStringList());
    // Both given back as they were.
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    QCOMPARE(primary.Text, QStringLiteral("primary"));
}

// The Left keys follow from the end tag: after <b></b> is pasted the cursor stands behind </b>,
// and its 4 characters take 4 presses to get between the tags. The rows for all three entries show
// that the rule does not depend on the picker.
void tst_ActivationFlow::unwrapAndCursorInside_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("optionsOn");
    QTest::addColumn<QString>("windowClass");
    // The text pasted (none: nothing was), then the keys played after it.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("keysAfter");

    const QString picker = QStringLiteral("activation hot key");
    const QString hotKey = QStringLiteral("tag hot key");
    const QString trigger = QStringLiteral("trigger tag 0 B");
    const QString editor = QStringLiteral("mousepad");
    for (const QString &entry : {picker, hotKey, trigger}) {
        const QByteArray name = entry.toUtf8();
        QTest::newRow(name + ": nothing selected, cursor inside")
            << entry << "" << true << editor << "<b></b>"
            << "Left Left Left Left";
        QTest::newRow(name + ": wrapped, the tag comes off")
            << entry << "<b>x</b>" << true << editor << "x"
            << "";
    }
    QTest::newRow("something selected: cursor after")
        << picker << "x" << true << editor << "<b>x</b>"
        << "";
    QTest::newRow("options off: cursor after") << picker << "" << false << editor << "<b></b>"
                                               << "";
    QTest::newRow("options off: wrapped again")
        << picker << "<b>x</b>" << false << editor << "<b><b>x</b></b>"
        << "";
    QTest::newRow("another tag wraps")
        << picker << "<i>x</i>" << true << editor << "<b><i>x</i></b>"
        << "";
    // QString() is null, not just empty, and the test reads that as "nothing was pasted".
    // Unwrapping <b></b> leaves no text to paste, so the selection goes with one Delete instead.
    QTest::newRow("an empty tag comes off: the selection is deleted")
        << picker << "<b></b>" << true << editor << QString() << "Delete";
    QTest::newRow("an empty tag in a terminal: nothing to delete")
        << picker << "<b></b>" << true << "xfce4-terminal" << QString() << "";
    QTest::newRow("a terminal's cursor goes inside too") << picker << "" << true << "xfce4-terminal"
                                                         << "<b></b>"
                                                         << "Left Left Left Left";
}

void tst_ActivationFlow::unwrapAndCursorInside()
{
    QFETCH(QString, entry);
    QFETCH(QString, selection);
    QFETCH(bool, optionsOn);
    QFETCH(QString, windowClass);
    QFETCH(QString, pasted);
    QFETCH(QString, keysAfter);
    Options.UnwrapWrapped = optionsOn;
    Options.CursorInsideEmptyTag = optionsOn;
    Windows.Stacking[2].ClassName = windowClass;
    QStringList plays;
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        QStringList pressed;
        for (const TEventNode &event : Events) {
            if (event.Message != WM_KEYDOWN)
                continue;
            if (event.VirtualKey == VK_LEFT)
                pressed << QStringLiteral("Left");
            else if (event.VirtualKey == VK_DELETE)
                pressed << QStringLiteral("Delete");
            else
                pressed << QStringLiteral("key");
        }
        // The first playback copies.
        if (plays.isEmpty())
            Board.Text = selection;
        plays << pressed.join(u' ');
    };
    // The picker is told the selection, so its preview can say what OK will do.
    std::optional<QString> toldPicker;
    Picker.User = [&](FocusList) {
        toldPicker = Picker.Selection;
        Picker.SelectGroup(u'0');
        Picker.SelectTag(u'B');
        return true;
    };
    Enter(entry);
    QTRY_VERIFY(!Flow->Busy());
    QVERIFY(Reported.isEmpty());
    // The tag hot key and the trigger show no picker, so for them toldPicker stays without a
    // value.
    if (entry.startsWith(u"activation"))
        QCOMPARE(toldPicker, std::optional<QString>(selection));
    // The selection is taken away from the picker again when the activation ends, whichever entry
    // it was.
    QCOMPARE(Picker.Selection, std::nullopt);
    QCOMPARE(Board.LastSet, pasted);
    // The copy, the paste when there is one, then the keys after it.
    QStringList after = plays.mid(pasted.isNull() ? 1 : 2);
    QCOMPARE(after.join(u'|'), keysAfter);
    // The cursor moves only once the target has read the pasted text.
    QCOMPARE(Board.Requests.contains(u"await read"_s), !keysAfter.isEmpty() && !pasted.isNull());
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
}

void tst_ActivationFlow::cursorStaysWhenThePasteWasNotRead()
{
    // A target that never asked for the text got nothing: Left keys would move its cursor in
    // the user's own text.
    Board.Unread = true;
    int plays = 0;
    bool leftPlayed = false;
    // Takes the place of the copying function from init(), so the copy keys bring no text. The
    // flow treats that as an empty selection and pastes <b></b>, the case in which Left keys would
    // follow.
    Keys.OnPlay = [&](const std::vector<TEventNode> &Events) {
        ++plays;
        for (const TEventNode &event : Events)
            leftPlayed = leftPlayed || event.VirtualKey == VK_LEFT;
    };
    Enter(QStringLiteral("tag hot key"));
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(Board.LastSet, QStringLiteral("<b></b>"));
    QVERIFY(Board.Requests.contains(u"await read"_s));
    QCOMPARE(plays, 2); // the copy and the paste
    QVERIFY(!leftPlayed);
}

// Runs with a QCoreApplication: the flow needs an event loop but no display.
QTEST_GUILESS_MAIN(tst_ActivationFlow)
#include "tst_activation_flow.moc"
