// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps the program's fields from offering their selections to other programs
// must leave selecting itself as users know it. (That nothing is offered is seen on a real X
// server by the end-to-end editing suite.)
#include "platform/fake/FakeKeyboard.h"
#include "ui/PrimarySelectionGuard.h"
#include "ui/widgets/THotKeyEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Runs ordinary selection gestures against a line edit, a multi-line memo and a hot-key field
// while an application-wide event filter is active, and checks that each still gives its usual
// result. Qt Test calls init() before every test row and cleanup() after it, so each row starts
// with a fresh window, fresh texts and the filter installed. The _data() slots supply a start
// position, keys and expected selection to the test of the same name, and the mouse and hot-key
// tests work without a table.
class tst_SelectionGuard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void lineEditSelectsByKeys_data();
    void lineEditSelectsByKeys();
    void textFieldSelectsByKeys_data();
    void textFieldSelectsByKeys();
    void mouseSelectionStays();
    void clickInsideASelectionStillMovesTheCursor();
    void hotKeyFieldTakesEveryCombination();

private:
    PrimarySelectionGuard Guard;
    std::unique_ptr<QWidget> Window;
    // Window owns these three through its layout, so the pointers are valid only between init()
    // and cleanup().
    QLineEdit *Edit = nullptr;
    QPlainTextEdit *Memo = nullptr;
    THotKeyEdit *HotKey = nullptr;
    FakeKeyboard Keys;
};

void tst_SelectionGuard::init()
{
    Window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(Window.get());
    Edit = new QLineEdit(QStringLiteral("alpha beta gamma"));
    Memo = new QPlainTextEdit(QStringLiteral("first line\nsecond line\nthird line"));
    HotKey = new THotKeyEdit(Keys);
    layout->addWidget(Edit);
    layout->addWidget(Memo);
    layout->addWidget(HotKey);
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    // Filtering on the application object lets the guard see events for all widgets, including the
    // memo's inner viewport.
    qApp->installEventFilter(&Guard);
}

void tst_SelectionGuard::cleanup()
{
    qApp->removeEventFilter(&Guard);
    Window.reset();
}

void tst_SelectionGuard::lineEditSelectsByKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("selected");
    QTest::newRow("select all") << 3 << QKeySequence(QKeySequence::SelectAll) << "alpha beta gamma";
    QTest::newRow("Shift+Right") << 0 << QKeySequence(Qt::SHIFT | Qt::Key_Right) << "a";
    QTest::newRow("Shift+Left") << 5 << QKeySequence(Qt::SHIFT | Qt::Key_Left) << "a";
    QTest::newRow("Shift+End") << 6 << QKeySequence(Qt::SHIFT | Qt::Key_End) << "beta gamma";
    QTest::newRow("Shift+Home") << 5 << QKeySequence(Qt::SHIFT | Qt::Key_Home) << "alpha";
    // The selection runs to the start of the next word, position 6, so it takes in the trailing
    // space.
    QTest::newRow("Ctrl+Shift+Right")
        << 0 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right) << "alpha ";
}

void tst_SelectionGuard::lineEditSelectsByKeys()
{
    QFETCH(int, start);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, selected);
    Edit->setFocus();
    Edit->setCursorPosition(start);
    QTest::keySequence(Edit, keys);
    QCOMPARE(Edit->selectedText(), selected);
    // Typing replaces the selection as ever.
    QTest::keyClicks(Edit, QStringLiteral("X"));
    // The initial text has 16 characters; with "alpha" selected, typing X leaves 16 - 5 + 1 = 12.
    QCOMPARE(Edit->text().size(), 16 - selected.size() + 1);
}

void tst_SelectionGuard::textFieldSelectsByKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("selected");
    // QTextCursor::selectedText() gives paragraph breaks as U+2029, not as a newline.
    QTest::newRow("select all") << 0 << QKeySequence(QKeySequence::SelectAll)
                                << "first line\u2029second line\u2029third line";
    QTest::newRow("Shift+Down") << 0 << QKeySequence(Qt::SHIFT | Qt::Key_Down)
                                << "first line\u2029";
    QTest::newRow("Shift+End") << 6 << QKeySequence(Qt::SHIFT | Qt::Key_End) << "line";
}

void tst_SelectionGuard::textFieldSelectsByKeys()
{
    QFETCH(int, start);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, selected);
    Memo->setFocus();
    QTextCursor cursor = Memo->textCursor();
    cursor.setPosition(start);
    // textCursor() returns a copy, so the move takes effect only once it is set back.
    Memo->setTextCursor(cursor);
    QTest::keySequence(Memo, keys);
    QCOMPARE(Memo->textCursor().selectedText(), selected);
}

void tst_SelectionGuard::mouseSelectionStays()
{
    // A drag over the first line of the memo, and over the start of the line edit.
    QWidget *viewport = Memo->viewport();
    // A new cursor on the document stands at position 0, so this rectangle marks the start of the
    // first line, in viewport coordinates.
    const QRect first = Memo->cursorRect(QTextCursor(Memo->document()));
    const QPoint from(first.left() + 1, first.center().y());
    const QPoint to(from.x() + 60, from.y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QVERIFY(Memo->textCursor().hasSelection());

    QTest::mousePress(Edit, Qt::LeftButton, {}, QPoint(3, Edit->height() / 2));
    QTest::mouseMove(Edit, QPoint(60, Edit->height() / 2));
    QTest::mouseRelease(Edit, Qt::LeftButton, {}, QPoint(60, Edit->height() / 2));
    QVERIFY(Edit->hasSelectedText());
}

void tst_SelectionGuard::clickInsideASelectionStillMovesTheCursor()
{
    // With everything selected, the press lands on selected text, which Qt treats as a possible
    // drag; the selection goes only when the button is released without one.
    Memo->selectAll();
    QWidget *viewport = Memo->viewport();
    const QPoint inside = Memo->cursorRect(QTextCursor(Memo->document())).center() + QPoint(20, 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inside);
    QVERIFY(!Memo->textCursor().hasSelection());
}

void tst_SelectionGuard::hotKeyFieldTakesEveryCombination()
{
    HotKey->setFocus();
    QTest::keyClick(HotKey, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(HotKey->HotKey(), TShortCut(scShift | 0x23));
    // Ctrl+A must be recorded as a combination, replacing Shift+End, rather than act as select
    // all.
    QTest::keyClick(HotKey, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(HotKey->HotKey(), TShortCut(scCtrl | 'A'));
}

// Creates the QApplication before the test object runs, so qApp and the widgets are usable in
// init().
QTEST_MAIN(tst_SelectionGuard)
#include "tst_selection_guard.moc"
