// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard managers as users run them, each reading every new clipboard content the moment it
// appears: CopyQ, parcellite told to put its last text back whenever the clipboard is emptied,
// and a manager that takes each new text over to keep it when its owner ends. The selection must
// still be what is captured, the composed text must still reach a program that pastes late, and the
// user's clipboard must come back.
#include "Desktop.h"
#include "QuilltagSession.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Desktop;

namespace {

// A clipboard manager running for one test.
class ClipboardManager
{
public:
    explicit ClipboardManager(const QString &Manager) : Name(Manager)
    {
        if (Name == QLatin1String("parcellite")) {
            const QString folder =
                qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/parcellite");
            QDir().mkpath(folder);
            QFile rc(folder + QStringLiteral("/parcelliterc"));
            if (rc.open(QIODevice::WriteOnly)) {
                rc.write("[rc]\nuse_copy=true\nuse_primary=false\nsynchronize=false\n"
                         "restore_empty=true\nsave_history=false\n");
            }
            Process.start(QStringLiteral("parcellite"), {QStringLiteral("-n")});
        } else if (Name == QLatin1String("keeper")) {
            // As managers that keep the clipboard alive do, the composed text is taken over; only
            // texts that start a tag, so that the take-over cannot race the target's own copy.
            Process.start(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("last=; while :; do "
                                          "t=$(xclip -o -selection clipboard 2>/dev/null); "
                                          "case \"$t\" in \"<\"*) if [ \"$t\" != \"$last\" ]; then "
                                          "last=$t; printf %s \"$t\" | xclip -i -selection "
                                          "clipboard; fi;; esac; sleep 0.05; done")});
        } else {
            Process.start(QStringLiteral("copyq"), {});
        }
        Process.waitForStarted();
        // CopyQ answers its command line once its server is up; parcellite gets a moment.
        if (Name == QLatin1String("copyq")) {
            for (int look = 0;
                 look < 100 &&
                 Run(QStringLiteral("copyq"), {QStringLiteral("size")}).trimmed().isEmpty();
                 ++look)
                QThread::msleep(100);
        } else {
            QThread::msleep(1500);
        }
    }

    // Whether the manager runs: a test whose manager did not start would test nothing.
    bool Running() const { return Process.state() == QProcess::Running; }

    ~ClipboardManager()
    {
        if (Name == QLatin1String("copyq"))
            Run(QStringLiteral("copyq"), {QStringLiteral("exit")});
        else
            Process.terminate();
        if (!Process.waitForFinished(5000))
            Process.kill();
        Process.waitForFinished(3000);
        // CopyQ keeps its history in the test desktop's folders, and writes it as it exits: the
        // next test starts empty once it has ended.
        if (Name == QLatin1String("copyq"))
            QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/copyq"))
                .removeRecursively();
    }

    // What CopyQ has kept in its history, newest first.
    QString History() const
    {
        return QString::fromUtf8(Run(
            QStringLiteral("copyq"),
            {QStringLiteral("separator"), QStringLiteral("|"), QStringLiteral("read"),
             QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
    }

private:
    QString Name;
    QProcess Process;
};

} // namespace

// Debian 13 has no parcellite any more; the managers the test command installs must be there.
#define SkipWhereMissing(Manager)                                                                  \
    do {                                                                                           \
        if ((Manager) == QLatin1String("parcellite") &&                                            \
            QStandardPaths::findExecutable(QStringLiteral("parcellite")).isEmpty())                \
            QSKIP("parcellite is not installed here (Debian 13 has none)");                        \
    } while (false)

class tst_E2EClipboardManagers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pickerCapturesTheSelection_data();
    void pickerCapturesTheSelection();
    void lateReaderGetsTheComposedText_data();
    void lateReaderGetsTheComposedText();

private:
    QuilltagSession Session;
};

void tst_E2EClipboardManagers::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh, with mousepad");
}

void tst_E2EClipboardManagers::init()
{
    QVERIFY(Session.BeginTest());
    QVERIFY(Session.UseTestLibrary(true));
}

void tst_E2EClipboardManagers::cleanup()
{
    Session.EndTest();
}

void tst_E2EClipboardManagers::cleanupTestCase()
{
    Session.EndSuite();
}

void tst_E2EClipboardManagers::pickerCapturesTheSelection_data()
{
    QTest::addColumn<QString>("manager");
    QTest::newRow("CopyQ") << "copyq";
    QTest::newRow("parcellite") << "parcellite";
}

void tst_E2EClipboardManagers::pickerCapturesTheSelection()
{
    QFETCH(QString, manager);
    SkipWhereMissing(manager);
    const ClipboardManager running(manager);
    QVERIFY2(running.Running(), qPrintable(manager + QStringLiteral(" did not start")));
    for (const QString &word : {QStringLiteral("one"), QStringLiteral("two")}) {
        SetClipboard("mine " + word.toUtf8());
        Session.SelectText(word);
        Key(QStringLiteral("F12"));
        QVERIFY(!Session.WaitForPicker().isEmpty());
        Key(QStringLiteral("0"));
        Key(QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), "mine " + word.toUtf8(), 5000);
        Activate(Session.EditorWindow);
        QCOMPARE(EditorText(), QStringLiteral("<b>") + word + QStringLiteral("</b>"));
    }
    if (manager == QLatin1String("copyq")) {
        const QString history = running.History();
        QVERIFY2(!history.contains(QStringLiteral("<b>")),
                 qPrintable(QStringLiteral("CopyQ kept the composed text: ") + history));
    }
}

void tst_E2EClipboardManagers::lateReaderGetsTheComposedText_data()
{
    pickerCapturesTheSelection_data();
    QTest::newRow("a manager that takes each text over") << "keeper";
}

void tst_E2EClipboardManagers::lateReaderGetsTheComposedText()
{
    QFETCH(QString, manager);
    SkipWhereMissing(manager);
    const ClipboardManager running(manager);
    QVERIFY2(running.Running(), qPrintable(manager + QStringLiteral(" did not start")));
    // A program that reads the clipboard half a second after Shift+Insert, long after the
    // manager has read the composed text.
    Program target(QStringLiteral(QUILLTAG_LATE_TARGET));
    const QString window =
        WaitForWindow(QStringLiteral("late paste target"), QStringLiteral("--name"));
    QVERIFY(!window.isEmpty());
    SetClipboard("mine");
    Activate(window);
    Type(QStringLiteral("slow"));
    Key(QStringLiteral("ctrl+a"));
    Key(QStringLiteral("ctrl+alt+b"));
    QTRY_COMPARE_WITH_TIMEOUT(EditorText(), QStringLiteral("<b>slow</b>"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardContent(), QByteArray("mine"), 5000);
    if (manager == QLatin1String("copyq")) {
        const QString history = running.History();
        QVERIFY2(!history.contains(QStringLiteral("<b>")),
                 qPrintable(QStringLiteral("CopyQ kept the composed text: ") + history));
    }
}

QTEST_GUILESS_MAIN(tst_E2EClipboardManagers)
#include "tst_e2e_clipboard_managers.moc"
