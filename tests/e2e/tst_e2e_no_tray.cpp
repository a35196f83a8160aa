// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop without a system tray (run-desktop.sh --no-tray): the program says so once, in a
// window, and its activation hot key works all the same.
#include "Desktop.h"
#include "QuilltagSession.h"

#include <QTest>
#include <QThread>

using namespace Desktop;

class tst_E2ENoTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void noTrayIsSaidOnceAndTheHotKeyWorks();

private:
    QuilltagSession Session;
};

void tst_E2ENoTray::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh --no-tray, with mousepad");
}

void tst_E2ENoTray::init()
{
    QVERIFY(Session.BeginTest());
}

void tst_E2ENoTray::cleanup()
{
    Session.EndTest();
}

void tst_E2ENoTray::cleanupTestCase()
{
    Session.EndSuite();
}

void tst_E2ENoTray::noTrayIsSaidOnceAndTheHotKeyWorks()
{
    // The program gives a tray host a few seconds to come up with the session, then says so.
    QString box;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(box = WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name"))).isEmpty(),
        15000);
    Activate(box);
    Key(QStringLiteral("Return"));
    QThread::msleep(3000);
    QVERIFY2(WaitForWindow(QStringLiteral("^Quilltag$"), QStringLiteral("--name")).isEmpty(),
             "the notice came more than once");

    Session.SelectText(QStringLiteral("no tray"));
    Key(QStringLiteral("F12"));
    QVERIFY(!Session.WaitForPicker().isEmpty());
    Key(QStringLiteral("0"));
    Key(QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<strong>no tray</strong>"), 5000);
}

QTEST_GUILESS_MAIN(tst_E2ENoTray)
#include "tst_e2e_no_tray.moc"
