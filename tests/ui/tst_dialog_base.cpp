// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the program's dialogs, the general error report and the confirmation box: F1 and
// the Help button open the right help topic, texts with bare CR line breaks show their lines, a
// library error ends its command and is shown in the error box, and a question is answered Yes
// by Enter and No by Esc.
#include "core/QuilltagError.h"
#include "ui/dialogs/THelpedDialog.h"
#include "ui/messages/Confirmation.h"
#include "ui/messages/ErrorReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A dialog with a listed control, a control inside a listed container, and one not listed.
class SampleDialog : public THelpedDialog
{
public:
    // The 70 handed to the base is the topic of the dialog as a whole. The tests expect it from
    // the Help button and from F1 on a control that has no topic, neither its own nor one from a
    // container.
    explicit SampleDialog(HelpOpener Opener) : THelpedDialog(70, std::move(Opener))
    {
        auto *layout = new QVBoxLayout(this);
        edtName = new QLineEdit(this);
        // The F1 test finds its control by this object name, so the names set here must match the
        // strings in its data rows.
        edtName->setObjectName(QStringLiteral("edtName"));
        grbOptions = new QGroupBox(this);
        // The check box is a child of the group box and is not listed itself, so F1 on it can
        // reach topic 72 only by way of its container.
        chbOption = new QCheckBox(grbOptions);
        chbOption->setObjectName(QStringLiteral("chbOption"));
        (new QVBoxLayout(grbOptions))->addWidget(chbOption);
        btnUnlisted = new QPushButton(QStringLiteral("Other"), this);
        btnUnlisted->setObjectName(QStringLiteral("btnUnlisted"));
        layout->addWidget(edtName);
        layout->addWidget(grbOptions);
        layout->addWidget(btnUnlisted);
        // The list is keyed by widget pointers, so it is set after the widgets exist. btnUnlisted
        // stays out of it on purpose of the third F1 row, which expects 70.
        SetHelpContexts({{edtName, 71}, {grbOptions, 72}});
    }

    QLineEdit *edtName;
    QGroupBox *grbOptions;
    QCheckBox *chbOption;
    QPushButton *btnUnlisted;
};

} // namespace

// The tests that replace the error shower or the question's answerer put the previous one back
// before they return, because the replacement writes into a local list of the test and would
// outlive it.
class tst_DialogBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f1OpensTheFocusedControlsTopic_data();
    void f1OpensTheFocusedControlsTopic();
    void helpButtonOpensTheDialogsTopic();
    void bareCrBreaksLines_data();
    void bareCrBreaksLines();
    void libraryErrorEndsTheCommandAndIsShown();
    void commandWithoutErrorShowsNothing();
    void errorBoxIsTitledQuilltag();
    void confirmationBoxAnswers_data();
    void confirmationBoxAnswers();
    void confirmationSeamAnswersInsteadOfTheBox();
};

void tst_DialogBase::f1OpensTheFocusedControlsTopic_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("context");
    QTest::newRow("a listed control") << "edtName" << 71;
    QTest::newRow("a control in a listed container") << "chbOption" << 72;
    QTest::newRow("a control not listed") << "btnUnlisted" << 70;
}

void tst_DialogBase::f1OpensTheFocusedControlsTopic()
{
    QFETCH(QString, focused);
    QFETCH(int, context);
    QList<int> opened;
    SampleDialog dialog([&opened](int Context) { opened << Context; });
    dialog.show();
    // Keyboard focus takes effect only in an active window, so the test waits for activation
    // before it moves the focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget *control = dialog.findChild<QWidget *>(focused);
    QVERIFY(control);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1);
    // The whole list is compared, so a topic opened twice by one key press fails as well as a
    // wrong one.
    QCOMPARE(opened, QList<int>{context});
}

void tst_DialogBase::helpButtonOpensTheDialogsTopic()
{
    QList<int> opened;
    SampleDialog dialog([&opened](int Context) { opened << Context; });
    // The focus is put on a control with topic 71 to show that the Help button does not look at
    // it: the expected topic is still 70.
    dialog.edtName->setFocus();
    dialog.btnHelpClick();
    QCOMPARE(opened, QList<int>{70});
}

void tst_DialogBase::bareCrBreaksLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bare CR") << "Destination tag is not empty.\rOverwrite data?"
                             << "Destination tag is not empty.\nOverwrite data?";
    // CR LF is one line break and must not become two, which replacing each CR by itself would
    // cause.
    QTest::newRow("CR LF") << "one\r\ntwo"
                           << "one\ntwo";
    QTest::newRow("LF") << "one\ntwo"
                        << "one\ntwo";
    // Each bare CR counts, so the empty line between "a" and "b" is kept.
    QTest::newRow("two bare CRs") << "a\r\rb"
                                  << "a\n\nb";
    QTest::newRow("none") << "plain"
                          << "plain";
}

void tst_DialogBase::bareCrBreaksLines()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(THelpedDialog::DisplayText(text), shown);
}

void tst_DialogBase::libraryErrorEndsTheCommandAndIsShown()
{
    QStringList shown;
    // SetShower returns the shower it replaces. With the new one in place the message lands in the
    // list and no modal box waits for a user.
    const ErrorReport::Shower previous =
        ErrorReport::SetShower([&shown](const QString &Message) { shown << Message; });
    bool finished = false;
    const bool ran = ErrorReport::RunCommand([&finished] {
        throw FileAccessError(QStringLiteral("Cannot open \"/x/lib.tag\": Permission denied."));
        // Stands after the throw so that the flag stays false if the exception really leaves the
        // command at that point.
        finished = true;
    });
    // Restored ahead of the checks, since a failing QVERIFY returns from the test at once and
    // would skip it.
    ErrorReport::SetShower(previous);
    QVERIFY(!ran);
    QVERIFY(!finished);
    QCOMPARE(shown, QStringList{QStringLiteral("Cannot open \"/x/lib.tag\": Permission denied.")});
}

void tst_DialogBase::commandWithoutErrorShowsNothing()
{
    QStringList shown;
    const ErrorReport::Shower previous =
        ErrorReport::SetShower([&shown](const QString &Message) { shown << Message; });
    bool finished = false;
    QVERIFY(ErrorReport::RunCommand([&finished] { finished = true; }));
    ErrorReport::SetShower(previous);
    QVERIFY(finished);
    QVERIFY(shown.isEmpty());
}

void tst_DialogBase::errorBoxIsTitledQuilltag()
{
    QString title;
    QString text;
    // The error box blocks RunCommand in an event loop of its own. The timer is therefore started
    // first, and fires inside that loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&title, &text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        // Closes the box, which lets RunCommand return. Title and text were copied before this
        // because the box is out of reach afterwards.
        box->accept();
    });
    // A bare CR breaks the line here too.
    ErrorReport::RunCommand([] {
        throw QuilltagError(QStringLiteral("There is no default printer.\rPrint to a file."));
    });
    QCOMPARE(title, QStringLiteral("Quilltag"));
    QCOMPARE(text, QStringLiteral("There is no default printer.\nPrint to a file."));
}

void tst_DialogBase::confirmationBoxAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter takes the default, Yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc answers No") << int(Qt::Key_Escape) << false;
}

void tst_DialogBase::confirmationBoxAnswers()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    QString title;
    QString text;
    bool withoutIcon = false;
    // Ask blocks until the box is answered, so the key press is queued beforehand and delivered
    // from the box's event loop.
    QTimer::singleShot(0, [&, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        // The icon is read while the box is open and checked after Ask has returned.
        withoutIcon = box->icon() == QMessageBox::NoIcon;
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(Confirmation::Ask(QStringLiteral("Destination tag is not empty.\rOverwrite data?")),
             yes);
    QCOMPARE(title, QStringLiteral("Quilltag"));
    QCOMPARE(text, QStringLiteral("Destination tag is not empty.\nOverwrite data?"));
    QVERIFY(withoutIcon);
}

void tst_DialogBase::confirmationSeamAnswersInsteadOfTheBox()
{
    QStringList asked;
    // The replacement returns false, the opposite of what Enter gives in the real box, and records
    // the question so that the test can see it was passed on unchanged.
    const Confirmation::Answerer previous = Confirmation::SetAnswerer([&asked](const QString &Q) {
        asked << Q;
        return false;
    });
    const bool answer = Confirmation::Ask(QStringLiteral("Clear all groups?"));
    Confirmation::SetAnswerer(previous);
    QVERIFY(!answer);
    QCOMPARE(asked, QStringList{QStringLiteral("Clear all groups?")});
}

QTEST_MAIN(tst_DialogBase)
#include "tst_dialog_base.moc"
