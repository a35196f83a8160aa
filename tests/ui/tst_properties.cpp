// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog: filled from the settings, written back only on OK, the hot key field, and
// help at the focused control's context.
#include "core/Settings.h"
#include "core/TextUtil.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeKeyboard.h"
#include "ui/dialogs/TfrmProperties.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Checks that the options dialog fills its controls from the settings and writes them back on OK
// alone. init makes fresh settings and a fresh dialog for each row; Run then shows the dialog,
// lets the test act on it from inside the modal loop and presses the closing button. Results are
// read after Run returns, from Options or from the help contexts gathered by the callback. A fake
// keyboard and fake hot keys take the place of the platform.
class tst_Properties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showFillsEveryControl();
    void okWritesBackAndCancelDoesNot_data();
    void okWritesBackAndCancelDoesNot();
    void tagCaseOutsideTheItemsIsKept();
    void hotKeyField_data();
    void hotKeyField();
    void helpContexts();
    void desktopShortcutsConsent_data();
    void desktopShortcutsConsent();

private:
    // Runs the dialog; Act works on it while it is shown, then it is closed by Close.
    void Run(const std::function<void()> &Act, QPushButton *TfrmProperties::*Close);

    // Options and Keys are declared before Dialog, so the dialog that was given them is destroyed
    // first.
    Settings Options;
    FakeKeyboard Keys;
    QList<int> HelpOpened;
    std::unique_ptr<TfrmProperties> Dialog;
};

void tst_Properties::init()
{
    Options = Settings();
    HelpOpened.clear();
    Dialog = std::make_unique<TfrmProperties>(Options, Keys,
                                              [this](int Context) { HelpOpened << Context; });
}

void tst_Properties::Run(const std::function<void()> &Act, QPushButton *TfrmProperties::*Close)
{
    // The zero timer fires once exec() below runs its event loop, that is, with the dialog open. A
    // failed check inside Act returns from Act alone, so the closing click still follows and
    // exec() ends.
    QTimer::singleShot(0, [this, Act, Close] {
        Act();
        QTest::mouseClick(Dialog.get()->*Close, Qt::LeftButton);
    });
    Dialog->exec();
}

void tst_Properties::showFillsEveryControl()
{
    // Set after init has built the dialog, so the controls must be filled when it is shown and not
    // in its constructor.
    Options.ActivateHotKey = scCtrl | scAlt | 'Q';
    Options.AutoRun = false;
    Options.TagLabels = tlTags;
    Options.TagCase = tcUpper;
    Options.ShowHint = false;
    Options.ShowPreview = true;
    Options.HotKeysEnabled = false;
    Options.CursorInsideEmptyTag = false;
    Options.UnwrapWrapped = true;
    Run(
        [this] {
            QCOMPARE(Dialog->htkActivate->HotKey(), TShortCut(scCtrl | scAlt | 'Q'));
            QCOMPARE(Dialog->htkActivate->text(), QStringLiteral("Ctrl+Alt+Q"));
            QVERIFY(!Dialog->chbAutoRun->isChecked());
            QCOMPARE(Dialog->TagLabelButtons->checkedId(), int(tlTags));
            QCOMPARE(Dialog->TagCaseButtons->checkedId(), int(tcUpper));
            QVERIFY(!Dialog->chbShowHint->isChecked());
            QVERIFY(Dialog->chbShowPreview->isChecked());
            QVERIFY(!Dialog->chbHotKeys->isChecked());
            QVERIFY(!Dialog->chbCursorInside->isChecked());
            QVERIFY(Dialog->chbUnwrap->isChecked());
            // The preview box holds the focus when the dialog opens.
            QCOMPARE(Dialog->focusWidget(), Dialog->chbShowPreview);
        },
        &TfrmProperties::btnCancel);
}

void tst_Properties::okWritesBackAndCancelDoesNot_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void tst_Properties::okWritesBackAndCancelDoesNot()
{
    QFETCH(bool, ok);
    Run(
        [this] {
            Dialog->htkActivate->SetHotKey(scAlt | 0x7A);
            Dialog->chbAutoRun->setChecked(false);
            Dialog->TagLabelButtons->button(tlTags)->setChecked(true);
            Dialog->TagCaseButtons->button(tcAsEntered)->setChecked(true);
            Dialog->chbShowHint->setChecked(false);
            Dialog->chbShowPreview->setChecked(false);
            Dialog->chbHotKeys->setChecked(false);
            Dialog->chbCursorInside->setChecked(false);
            Dialog->chbUnwrap->setChecked(false);
        },
        ok ? &TfrmProperties::btnOk : &TfrmProperties::btnCancel);

    // Starts from the defaults that init gave Options. After Cancel these must still hold although
    // nine controls were changed; after OK the same nine fields differ.
    Settings expected;
    if (ok) {
        expected.ActivateHotKey = scAlt | 0x7A;
        expected.AutoRun = false;
        expected.TagLabels = tlTags;
        expected.TagCase = tcAsEntered;
        expected.ShowHint = false;
        expected.ShowPreview = false;
        expected.HotKeysEnabled = false;
        expected.CursorInsideEmptyTag = false;
        expected.UnwrapWrapped = false;
    }
    QCOMPARE(Options, expected);
}

void tst_Properties::tagCaseOutsideTheItemsIsKept()
{
    // No case button has the id 5, so none is checked and the group reports -1. OK must then leave
    // the setting at 5 instead of storing that -1.
    Options.TagCase = 5;
    Run([this] { QCOMPARE(Dialog->TagCaseButtons->checkedId(), -1); }, &TfrmProperties::btnOk);
    QCOMPARE(Options.TagCase, 5);
}

// The expected values combine modifier flags with a key code in which F1 is 0x70, so F3 is 0x72,
// F5 is 0x74 and F11 is 0x7A.
void tst_Properties::hotKeyField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");

    QTest::newRow("F11 alone gets Alt")
        << int(Qt::Key_F11) << int(Qt::NoModifier) << int(scAlt | 0x7A);
    QTest::newRow("Shift alone gets Alt instead")
        << int(Qt::Key_F3) << int(Qt::ShiftModifier) << int(scAlt | 0x72);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << int(scCtrl | 'Q');
    QTest::newRow("Ctrl+Shift+F5")
        << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier)
        << int(scCtrl | scShift | 0x74);
    QTest::newRow("Backspace empties") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << 0;
}

void tst_Properties::hotKeyField()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    THotKeyEdit &field = *Dialog->htkActivate;
    // A starting value that no row expects, so a key press that the field ignores makes the test
    // fail.
    field.SetHotKey(0x7B);
    QTest::keyClick(&field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(field.HotKey()), expected);
    // Zero means no hot key and is shown as "None".
    QCOMPARE(field.text(), expected == 0 ? QStringLiteral("None")
                                         : ShortCutToText(static_cast<TShortCut>(expected)));
}

void tst_Properties::helpContexts()
{
    Run(
        [this] {
            QTest::keyClick(Dialog->chbShowPreview, Qt::Key_F1);
            // In the hot key field F1 is a key like any other.
            Dialog->htkActivate->setFocus();
            QTest::keyClick(Dialog->htkActivate, Qt::Key_F1);
            QCOMPARE(Dialog->htkActivate->HotKey(), TShortCut(scAlt | 0x70));
            Dialog->TagCaseButtons->button(0)->setFocus();
            QTest::keyClick(Dialog->TagCaseButtons->button(0), Qt::Key_F1);
            QTest::mouseClick(Dialog->btnHelp, Qt::LeftButton);
        },
        &TfrmProperties::btnCancel);
    // Three entries from four actions: 83 for F1 on the preview box, 82 for F1 on a case button
    // and 72 for the Help button. F1 in the hot key field opened nothing and became Alt+F1.
    QCOMPARE(HelpOpened, QList<int>({83, 82, 72}));
}

// The two functions defined further down still run as tests, because moc works from the slots
// declared in the class.
QTEST_MAIN(tst_Properties)
#include "tst_properties.moc"

void tst_Properties::desktopShortcutsConsent_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("ok");
    QTest::newRow("given") << true << true;
    QTest::newRow("cancelled") << true << false;
    QTest::newRow("desktop that asks none") << false << true;
}

void tst_Properties::desktopShortcutsConsent()
{
    QFETCH(bool, asked);
    QFETCH(bool, ok);
    FakeHotKeys watch;
    if (asked) {
        watch.ConsentQuestion = QStringLiteral("Let Quilltag write its &shortcuts");
        watch.ToWrite = {QStringLiteral("F12: quilltag --trigger activate")};
    }
    // Must come before Run, since it decides whether the shown dialog offers the consent box.
    Dialog->ShowCompositorBindings(watch);
    Run(
        [&] {
            // The control says what it writes, and is there only where the desktop asks.
            QCOMPARE(Dialog->chbDesktopShortcuts->isVisible(), asked);
            QCOMPARE(Dialog->chbDesktopShortcuts->isChecked(), false);
            if (asked)
                QVERIFY2(Dialog->lblDesktopShortcuts->text().contains(watch.ToWrite.first()),
                         qPrintable(Dialog->lblDesktopShortcuts->text()));
            // Checked in the third row too, where the box is hidden. That row presses OK and still
            // expects no consent, so a hidden box must not count.
            Dialog->chbDesktopShortcuts->setChecked(true);
        },
        ok ? &TfrmProperties::btnOk : &TfrmProperties::btnCancel);
    // Consent needs both the question and OK: of the three rows only "given" ends as true.
    QCOMPARE(Options.DesktopShortcutsAllowed, asked && ok);
}
