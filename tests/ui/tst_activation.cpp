// SPDX-License-Identifier: GPL-3.0-or-later
// The activation road on the offscreen platform with the fake platform layer: what reaches the
// clipboard and the target, the user's clipboard given back, failures told, the hot-key watch,
// and activations that arrive while another is under way.
#include "FakeEditor.h"
#include "PickerParts.h"
#include "core/Settings.h"
#include "core/TTags.h"
#include "core/TriggerRequest.h"
#include "platform/KeyEvent.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeStartupEntry.h"
#include "platform/fake/FakeWindowSystem.h"
#include "ui/activation/ActivationFlow.h"
#include "ui/picker/TTabListBox.h"
#include "ui/picker/TfrmTags.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr TShortCut CtrlAltB = scCtrl | scAlt | 'B';
constexpr TShortCut CtrlAltP = scCtrl | scAlt | 'P';
constexpr WindowId Editor = 7;
constexpr WindowId Terminal = 3;

enum ClipboardFailure
{
    NoFailure,
    SavedUnreadable,
    SelectionUnreadable,
    Unwritable
};

bool Pasted(const FakeKeyboard &Keys)
{
    const TEventNode shiftDown{WM_KEYDOWN, VK_SHIFT, Keys.ScanCode(VK_SHIFT)};
    return std::find(Keys.Played.begin(), Keys.Played.end(), shiftDown) != Keys.Played.end();
}

} // namespace

class tst_Activation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void composedText_data();
    void composedText();
    void clipboardFailuresEndTheActivation_data();
    void clipboardFailuresEndTheActivation();
    void targetWithoutFocusGetsNoKeys_data();
    void targetWithoutFocusGetsNoKeys();
    void hotKeysSwitchedOffGrabNothing();
    void triggersStartTheHotKeysEntries_data();
    void triggersStartTheHotKeysEntries();
    void triggersRefusedSayWhy();
    void hotKeyHeldElsewhereIsToldOnce();
    void activationWhilePastingWaitsItsTurn_data();
    void activationWhilePastingWaitsItsTurn();
    void trayClickWithoutAnotherWindowDoesNothing();
    void activationKeepsADialogOfThePickerInFront();

private:
    // Picks tag B of group 0 as soon as the picker shows, as a user pressing Enter would.
    void PickBoldWhenShown();

    TTags Library;
    Settings Options;
    FakeKeyboard Keys;
    FakeWindowSystem Windows;
    FakeClipboard Board;
    FakeHotKeys HotKeyWatch;
    FakeStartupEntry Startup;
    std::unique_ptr<TfrmTags> Picker;
    std::unique_ptr<ActivationFlow> Flow;
    QStringList Reported;
};

void tst_Activation::init()
{
    Library = TTags();
    TTagGroup &text = *Library.GroupByKey(u'0');
    text.Name = QStringLiteral("Text");
    TTag &bold = *text.TagByKey(u'B');
    bold.HtmlTag = QStringLiteral("b");
    bold.HotKey = CtrlAltB;
    TTag &para = *text.TagByKey(u'P');
    para.Mode = tmText;
    para.TextBefore = QStringLiteral("<p>\r\n  ");
    para.TextAfter = QStringLiteral("\r\n</p>");
    para.HotKey = CtrlAltP;

    Options = Settings();
    Keys = FakeKeyboard();
    Windows = FakeWindowSystem();
    Board = FakeClipboard();
    HotKeyWatch.StopHotKeys();
    HotKeyWatch.HeldElsewhere.clear();
    Startup = FakeStartupEntry();
    Reported.clear();
    Board.Text = QStringLiteral("the user's");
    Windows.Foreground = Editor;
    Windows.Focus = Editor;
    Windows.Stacking = {{Editor, QStringLiteral("mousepad"), true, false, false, false}};
    CopyOnCtrlInsert(Keys, Windows, Board, Editor, QStringLiteral("x"));
    Flow.reset();
    Picker = std::make_unique<TfrmTags>(Library, Options, Keys, Board.LineBreak(), [](int) {});
    Flow = std::make_unique<ActivationFlow>(
        *Picker, Library, Options, PlatformServices{Keys, Windows, Board, HotKeyWatch, Startup});
    Picker->FillGroupList();
    connect(Flow.get(), &ActivationFlow::Failed, this,
            [this](const QString &Message) { Reported << Message; });
}

void tst_Activation::PickBoldWhenShown()
{
    QTimer::singleShot(50, Picker.get(), [this] {
        if (!Picker->isVisible())
            return;
        Picker->SelectGroup(u'0');
        Picker->SelectTag(u'B');
        Picker->accept();
    });
}

void tst_Activation::composedText_data()
{
    QTest::addColumn<TShortCut>("pressed");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("inserted");

    // Shift is read from the hot key as it was pressed, although the capture lets go of it.
    QTest::newRow("tag hot key") << CtrlAltB << "\n"
                                 << "<b>x</b>";
    QTest::newRow("tag hot key with Shift") << TShortCut(CtrlAltB | scShift) << "\n"
                                            << "<b>\nx\n</b>\n";
    QTest::newRow("text blocks") << CtrlAltP << "\n"
                                 << "<p>\n  x\n</p>";
    QTest::newRow("text blocks with Shift") << TShortCut(CtrlAltP | scShift) << "\n"
                                            << "<p>\n  \nx\n\n</p>\n";
    QTest::newRow("a desktop of CR LF") << TShortCut(CtrlAltP | scShift) << "\r\n"
                                        << "<p>\r\n  \r\nx\r\n\r\n</p>\r\n";
}

void tst_Activation::composedText()
{
    QFETCH(TShortCut, pressed);
    QFETCH(QString, lineBreak);
    QFETCH(QString, inserted);
    Board.NewLine = lineBreak;
    Keys.Held = {VK_CONTROL, VK_MENU};
    if (pressed & scShift)
        Keys.Held.insert(VK_SHIFT);
    Flow->TagHotKeyPressed(pressed);
    QTRY_VERIFY(Board.Requests.contains(u"restore"_s));
    QCOMPARE(Board.LastSet, inserted);
    // Only the target's reading of the text counts, not a clipboard manager's.
    QCOMPARE(Board.Reader, Editor);
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    // The preview breaks its lines where the paste does.
    Picker->SelectGroup(u'0');
    Picker->SelectTag(u'P');
    Keys.Held = {VK_SHIFT};
    Picker->RefreshPanes();
    QCOMPARE(PreviewPane(*Picker)->toPlainText(),
             QStringLiteral("<p>\n  \n\u00B7\u00B7\u00B7\n\n</p>\n"));
}

void tst_Activation::clipboardFailuresEndTheActivation_data()
{
    QTest::addColumn<bool>("byTagHotKey");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    for (const bool byTagHotKey : {false, true}) {
        const char *entry = byTagHotKey ? "tag hot key" : "activation hot key";
        QTest::addRow("%s, no failure", entry) << byTagHotKey << int(NoFailure) << QString();
        QTest::addRow("%s, the user's clipboard unreadable", entry)
            << byTagHotKey << int(SavedUnreadable)
            << "The clipboard could not be read or taken over";
        QTest::addRow("%s, the selection unreadable", entry)
            << byTagHotKey << int(SelectionUnreadable)
            << "The selection could not be read from the clipboard";
        QTest::addRow("%s, the clipboard unwritable", entry)
            << byTagHotKey << int(Unwritable) << "The clipboard could not be written";
    }
}

void tst_Activation::clipboardFailuresEndTheActivation()
{
    QFETCH(bool, byTagHotKey);
    QFETCH(int, failure);
    QFETCH(QString, message);
    Board.SavedUnreadable = failure == SavedUnreadable;
    Board.SelectionUnreadable = failure == SelectionUnreadable;
    Board.Unwritable = failure == Unwritable;

    if (byTagHotKey) {
        Flow->TagHotKeyPressed(CtrlAltB);
    } else {
        PickBoldWhenShown();
        Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    }
    // An activation that could not save the clipboard ends at once; the others give it back.
    if (failure != SavedUnreadable)
        QTRY_VERIFY(Board.Requests.contains(u"restore"_s));
    QTest::qWait(200);

    QCOMPARE(Reported.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(Reported.first().startsWith(message), qPrintable(Reported.first()));
    // Whatever failed, the picker is closed, the editor has the focus and the user's
    // clipboard is what it was; only a working clipboard is pasted from.
    QVERIFY(!Flow->Busy());
    QCOMPARE(Windows.Foreground, Editor);
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    QCOMPARE(Pasted(Keys), failure == NoFailure);
    QCOMPARE(Board.Requests.contains(u"set"_s), failure == NoFailure || failure == Unwritable);
}

void tst_Activation::targetWithoutFocusGetsNoKeys_data()
{
    QTest::addColumn<bool>("byTagHotKey");
    QTest::newRow("activation hot key") << false;
    QTest::newRow("tag hot key") << true;
}

void tst_Activation::targetWithoutFocusGetsNoKeys()
{
    QFETCH(bool, byTagHotKey);
    // The editor is in front, but the window manager leaves the focus in a terminal.
    Windows.Focus = Terminal;
    Windows.IgnoreRequests = true;
    if (byTagHotKey)
        Flow->TagHotKeyPressed(CtrlAltB);
    else
        Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(!Reported.isEmpty());
    QTest::qWait(100);

    QVERIFY2(Reported.first().contains(u"did not take the keyboard focus"_s),
             qPrintable(Reported.first()));
    QVERIFY(Keys.Played.empty());
    QVERIFY(!Picker->isVisible());
    QVERIFY(!Flow->Busy());
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
}

void tst_Activation::hotKeysSwitchedOffGrabNothing()
{
    Options.HotKeysEnabled = false;
    Flow->StartHotKeys();
    QVERIFY(HotKeyWatch.Watched.isEmpty());
    // Nor after the picker closes.
    QTimer::singleShot(50, Picker.get(), [this] { Picker->reject(); });
    Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(!Flow->Busy());
    QVERIFY(HotKeyWatch.Watched.isEmpty());

    Options.HotKeysEnabled = true;
    Flow->StartHotKeys();
    QCOMPARE(HotKeyWatch.Watched, QList<TShortCut>({CtrlAltB, CtrlAltP}));
}

void tst_Activation::triggersStartTheHotKeysEntries_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QString>("inserted");

    // A tag needs no hot key of its own: the compositor's binding is its hot key.
    QTest::newRow("tag") << "tag 0 B" << false << "<b>x</b>";
    QTest::newRow("tag with Shift") << "tag 0 P --shift" << false << "<p>\n  \nx\n\n</p>\n";
    QTest::newRow("group, then the picker") << "group 0" << true << "<b>x</b>";
    QTest::newRow("activate, then the picker") << "activate" << true << "<b>x</b>";
}

void tst_Activation::triggersStartTheHotKeysEntries()
{
    QFETCH(QString, words);
    QFETCH(bool, picker);
    QFETCH(QString, inserted);
    Library.TagByKey(u'0', u'B')->HotKey = 0;
    bool pickerShown = false;
    QTimer::singleShot(50, Picker.get(), [this, &pickerShown] {
        pickerShown = Picker->isVisible();
        if (!pickerShown)
            return;
        Picker->SelectGroup(u'0');
        Picker->SelectTag(u'B');
        Picker->accept();
    });
    QString error;
    const std::optional<TriggerRequest> request = TriggerRequest::Parse(words.split(u' '), error);
    QVERIFY2(request, qPrintable(error));
    QCOMPARE(Flow->Trigger(*request), QString());
    QTRY_VERIFY(Board.Requests.contains(u"restore"_s));
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(pickerShown, picker);
    QCOMPARE(Board.LastSet, inserted);
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
    QVERIFY(Reported.isEmpty());
}

void tst_Activation::triggersRefusedSayWhy()
{
    QString error;
    const TriggerRequest tag = *TriggerRequest::Parse(
        {QStringLiteral("tag"), QStringLiteral("0"), QStringLiteral("B")}, error);
    // Switched off, the group and tag hot keys do nothing, whoever takes them.
    Options.HotKeysEnabled = false;
    QVERIFY(Flow->Trigger(tag).contains(QLatin1String("switched off")));
    QVERIFY(!Flow->Busy());
    QVERIFY(Board.Requests.isEmpty());
    Options.HotKeysEnabled = true;

    // While the picker is open its keys pick; a tag trigger does not cut in.
    QString whilePicking;
    QTimer::singleShot(50, Picker.get(), [&] {
        whilePicking = Flow->Trigger(tag);
        Picker->reject();
    });
    Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(!Flow->Busy());
    QVERIFY2(whilePicking.contains(QLatin1String("picker is open")), qPrintable(whilePicking));
    QCOMPARE(Board.LastSet, QString());
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
}

void tst_Activation::hotKeyHeldElsewhereIsToldOnce()
{
    QStringList told;
    connect(Flow.get(), &ActivationFlow::HotKeysRefused, this,
            [&told](const QString &Message) { told << Message; });
    HotKeyWatch.HeldElsewhere = {CtrlAltP};
    Flow->StartHotKeys();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("Ctrl+Alt+P (tag 0 P)")), qPrintable(told[0]));
    QVERIFY(!told[0].contains(QStringLiteral("Ctrl+Alt+B")));
    QCOMPARE(HotKeyWatch.Watched, QList<TShortCut>({CtrlAltB}));

    // Not again when the picker closes and the watch starts anew.
    QTimer::singleShot(50, Picker.get(), [this] { Picker->reject(); });
    Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(told.size(), 1);

    // A key edited to one that another program holds is told, by itself.
    const TShortCut ctrlAltG = scCtrl | scAlt | 'G';
    Library.GroupByKey(u'0')->HotKey = ctrlAltG;
    HotKeyWatch.HeldElsewhere << ctrlAltG;
    Flow->StartHotKeys();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].contains(QStringLiteral("Ctrl+Alt+G (group 0)")), qPrintable(told[1]));
    QVERIFY(!told[1].contains(QStringLiteral("Ctrl+Alt+P")));
}

void tst_Activation::activationWhilePastingWaitsItsTurn_data()
{
    QTest::addColumn<bool>("firstByTagHotKey");
    QTest::addColumn<bool>("secondByTray");
    QTest::newRow("F12 while a tag hot key pastes") << true << false;
    QTest::newRow("a tray click while a tag hot key pastes") << true << true;
    QTest::newRow("F12 while the picker's tag is pasted") << false << false;
    QTest::newRow("a tray click while the picker's tag is pasted") << false << true;
}

void tst_Activation::activationWhilePastingWaitsItsTurn()
{
    QFETCH(bool, firstByTagHotKey);
    QFETCH(bool, secondByTray);
    // The second entry arrives while the first waits for the editor to read the pasted text.
    bool arrived = false;
    Board.DuringRestore = [&] {
        if (arrived)
            return;
        arrived = true;
        if (secondByTray)
            Flow->TrayClicked(Qt::LeftButton);
        else
            Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    };
    // The user picks bold in a first picker and closes a second one.
    int showings = 0;
    int savesAtSecondShowing = 0;
    QTimer user;
    connect(&user, &QTimer::timeout, this, [&] {
        if (!Picker->isVisible())
            return;
        if (++showings == 1 && !firstByTagHotKey) {
            Picker->SelectGroup(u'0');
            Picker->SelectTag(u'B');
            Picker->accept();
            return;
        }
        savesAtSecondShowing = int(Board.Requests.count(u"save"_s));
        Picker->reject();
    });
    user.start(50);
    if (firstByTagHotKey)
        Flow->TagHotKeyPressed(CtrlAltB);
    else
        Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    // The first one ends with the user's clipboard back; then the second one copies anew and
    // shows the picker.
    QTRY_VERIFY(savesAtSecondShowing != 0);
    QTRY_VERIFY(!Flow->Busy());
    QVERIFY(arrived);
    QCOMPARE(savesAtSecondShowing, 2);
    QCOMPARE(Board.LastSet, QStringLiteral("<b>x</b>"));
    QCOMPARE(Board.Text, QStringLiteral("the user's"));
}

void tst_Activation::trayClickWithoutAnotherWindowDoesNothing()
{
    // Only the program's own message box and the desktop's background are on the screen.
    Windows.Stacking = {{11, QStringLiteral("quilltag"), true, false, false, true},
                        {12, QStringLiteral("desktop"), true, false, true, false}};
    Flow->TrayClicked(Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(Board.Requests.isEmpty());
    QVERIFY(!Picker->isVisible());
    QVERIFY(!Flow->Busy());
}

void tst_Activation::activationKeepsADialogOfThePickerInFront()
{
    // A dialog opened from the picker (the tag properties, say) is open when F12 comes again.
    QWidget *activeAfterF12 = nullptr;
    QDialog dialog;
    QTimer::singleShot(50, Picker.get(), [&] {
        QTimer::singleShot(50, &dialog, [&] {
            Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
            QTest::qWait(50);
            activeAfterF12 = QApplication::activeWindow();
            dialog.reject();
            Picker->reject();
        });
        dialog.exec();
    });
    Flow->HotKeyPressed(ActivationFlow::ActivationHotKeyId);
    QTRY_VERIFY(!Flow->Busy());
    QCOMPARE(activeAfterF12, &dialog);
}

QTEST_MAIN(tst_Activation)
#include "tst_activation.moc"
