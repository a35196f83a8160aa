// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland test desktop itself, before any test of the program leans on it: sway with its
// configuration, an editor that takes the focus, keys that arrive as typed, Ctrl and Shift
// chords with Insert, and a held Ctrl that is let go.
#include "WaylandTestDesktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <memory>

class tst_E2ESwayDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void swayRunsWithItsOutput();
    void editorTakesTheFocus();
    void typedTextArrivesExactly();
    void ctrlInsertCopies();
    void shiftInsertPastes();
    void heldCtrlIsLetGo();

private:
    // Empties the editor's document; the next keys type into it.
    bool EmptyEditor();

    std::unique_ptr<WaylandTestDesktop> Desktop;
};

void tst_E2ESwayDesktop::initTestCase()
{
    Desktop = std::make_unique<WaylandTestDesktop>();
}

void tst_E2ESwayDesktop::cleanupTestCase()
{
    Desktop.reset();
}

void tst_E2ESwayDesktop::init()
{
    QVERIFY2(Desktop->CompositorUp(), qPrintable(Desktop->LastError()));
}

void tst_E2ESwayDesktop::cleanup()
{
    const bool up = Desktop->CompositorUp();
    if (QTest::currentTestFailed() || !up)
        Desktop->PrintCompositorLog();
    // A broken compositor fails the test that broke it, not the ones after it.
    QVERIFY2(up, qPrintable(Desktop->LastError()));
}

bool tst_E2ESwayDesktop::EmptyEditor()
{
    // Each test can run on its own (the editor is started by the first that needs it).
    const bool editor = Desktop->EditorPid() != 0 ? Desktop->WaitForFocus(Desktop->EditorPid())
                                                  : Desktop->StartEditor();
    return editor && Desktop->Key(QStringLiteral("ctrl+a")) &&
           Desktop->Key(QStringLiteral("Delete"));
}

void tst_E2ESwayDesktop::swayRunsWithItsOutput()
{
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"),
                  {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_outputs")});
    QVERIFY(swaymsg.waitForFinished());
    const QJsonArray outputs = QJsonDocument::fromJson(swaymsg.readAllStandardOutput()).array();
    QCOMPARE(outputs.size(), 1);
    const QJsonObject rect = outputs.first().toObject().value(QLatin1String("rect")).toObject();
    QCOMPARE(rect.value(QLatin1String("width")).toInt(), 1280);
    QCOMPARE(rect.value(QLatin1String("height")).toInt(), 800);
}

void tst_E2ESwayDesktop::editorTakesTheFocus()
{
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));
    const WaylandTestDesktop::Window focused = Desktop->FocusedWindow();
    QCOMPARE(focused.Pid, Desktop->EditorPid());
    QCOMPARE(focused.AppId, QStringLiteral("mousepad"));
    QVERIFY2(focused.Title.contains(QLatin1String("Mousepad")), qPrintable(focused.Title));
}

void tst_E2ESwayDesktop::typedTextArrivesExactly()
{
    QVERIFY2(EmptyEditor(), qPrintable(Desktop->LastError()));
    // Capitals and the punctuation of both levels, tags among them.
    const QString line =
        QStringLiteral("Quilltag wraps <b>Bold</b> & \"Quoted\" text: {1+2=3}; 50% off? ~_|\\/");
    QVERIFY2(Desktop->Type(line), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->EditorText(), line);
}

void tst_E2ESwayDesktop::ctrlInsertCopies()
{
    QVERIFY2(EmptyEditor(), qPrintable(Desktop->LastError()));
    const QString line = QStringLiteral("Copied with Ctrl+Insert");
    QVERIFY2(Desktop->Type(line), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->SetClipboard(QStringLiteral("not copied yet")),
             qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Key(QStringLiteral("ctrl+a")), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Key(QStringLiteral("ctrl+Insert")), qPrintable(Desktop->LastError()));
    QTRY_COMPARE_WITH_TIMEOUT(Desktop->ClipboardText(), line, 5000);
}

void tst_E2ESwayDesktop::shiftInsertPastes()
{
    // A fresh document is not modified; the title's mark then tells that the paste has landed,
    // before EditorText takes the clipboard from under it.
    QVERIFY2(Desktop->StartEditor(), qPrintable(Desktop->LastError()));
    const QString text = QStringLiteral("Pasted with Shift+Insert: <i>wl-copy</i>");
    QVERIFY2(Desktop->SetClipboard(text), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Key(QStringLiteral("shift+Insert")), qPrintable(Desktop->LastError()));
    QTRY_VERIFY_WITH_TIMEOUT(Desktop->FocusedWindow().Title.startsWith(u'*'), 5000);
    QCOMPARE(Desktop->EditorText(), text);
}

void tst_E2ESwayDesktop::heldCtrlIsLetGo()
{
    QVERIFY2(EmptyEditor(), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Type(QStringLiteral("kept")), qPrintable(Desktop->LastError()));
    // Ctrl held over a key and let go: Ctrl+A selects all, and the text typed after it
    // replaces the selection as plain letters; a stuck Ctrl would select again instead.
    QVERIFY2(Desktop->Down(QStringLiteral("ctrl")), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Key(QStringLiteral("a")), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Up(QStringLiteral("ctrl")), qPrintable(Desktop->LastError()));
    QVERIFY2(Desktop->Type(QStringLiteral("plain after ctrl")), qPrintable(Desktop->LastError()));
    QCOMPARE(Desktop->EditorText(), QStringLiteral("plain after ctrl"));
}

QTEST_GUILESS_MAIN(tst_E2ESwayDesktop)
#include "tst_e2e_sway_desktop.moc"
