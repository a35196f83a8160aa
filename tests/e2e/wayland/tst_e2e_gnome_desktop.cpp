// SPDX-License-Identifier: GPL-3.0-or-later
// The test desktop on GNOME (run-gnome.sh): mutter's remote desktop plays keys into a GTK 4
// editor and moves text through the clipboard both ways, without a window of its own.
#include "platform/gnome/MutterRemoteDesktop.h"

#include <QProcess>
#include <QTest>

namespace {

constexpr quint32 Control = 0xFFE3;
constexpr quint32 Shift = 0xFFE1;
constexpr quint32 Insert = 0xFF63;
constexpr quint32 Escape = 0xFF1B;
const QString Text = QStringLiteral("text/plain;charset=utf-8");

} // namespace

class tst_E2EGnomeDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typedTextIsCopiedAndRead();
    void offeredTextIsPasted();
    void stoppedSessionOpensAnew();

private:
    bool Tap(quint32 KeySym) { return Hands.Key(KeySym, true) && Hands.Key(KeySym, false); }
    bool Chord(quint32 Modifier, quint32 KeySym)
    {
        return Hands.Key(Modifier, true) && Tap(KeySym) && Hands.Key(Modifier, false);
    }
    // Selects the editor's text and copies it; its text once the clipboard has it.
    QByteArray EditorText();

    MutterRemoteDesktop Hands;
    QProcess Editor;
};

void tst_E2EGnomeDesktop::initTestCase()
{
    QVERIFY2(MutterRemoteDesktop::Available(), "run under tests/e2e/wayland/run-gnome.sh");
    QVERIFY(Hands.Open());
    // The shell starts in its overview, where keys go to its search.
    QVERIFY(Tap(Escape));
    Editor.start(QStringLiteral("gnome-text-editor"), {QStringLiteral("--standalone")});
    QVERIFY2(Editor.waitForStarted(), qPrintable(Editor.errorString()));
    // Mutter gives a new window the focus; nothing tells a plain program when.
    QTest::qWait(3000);
}

void tst_E2EGnomeDesktop::cleanupTestCase()
{
    Editor.kill();
    Editor.waitForFinished();
    Hands.Close();
}

QByteArray tst_E2EGnomeDesktop::EditorText()
{
    // Only an owner change after the copy keys tells the copy: the one before may be older.
    int changes = 0;
    const auto counting =
        connect(&Hands, &MutterRemoteDesktop::OwnerChanged, this,
                [&](const QStringList &, bool Own, bool) { changes += Own ? 0 : 1; });
    const bool copied = Chord(Control, 'a') && Chord(Control, Insert) &&
                        QTest::qWaitFor([&] { return changes > 0; }, 3000);
    disconnect(counting);
    if (!copied || !Hands.OwnerTypes().contains(Text))
        return "(nothing copied)";
    return Hands.Read(Text).value_or("(not read)");
}

void tst_E2EGnomeDesktop::typedTextIsCopiedAndRead()
{
    for (const char key : QByteArrayLiteral("hello"))
        QVERIFY(Tap(quint32(key)));
    QCOMPARE(EditorText(), QByteArray("hello"));
}

void tst_E2EGnomeDesktop::offeredTextIsPasted()
{
    int served = 0;
    const auto connection = connect(&Hands, &MutterRemoteDesktop::TransferRequested, this,
                                    [&](const QString &, quint32 Serial) {
                                        ++served;
                                        Hands.Write(Serial, "<b>hello</b>");
                                    });
    QVERIFY(Hands.Offer({Text, QStringLiteral("text/plain")}));
    QVERIFY(QTest::qWaitFor([this] { return Hands.OwnsClipboard(); }, 3000));
    QVERIFY(Chord(Control, 'a'));
    QVERIFY(Chord(Shift, Insert));
    QTRY_VERIFY_WITH_TIMEOUT(served > 0, 3000);
    QTest::qWait(300);
    disconnect(connection);
    QCOMPARE(EditorText(), QByteArray("<b>hello</b>"));
}

void tst_E2EGnomeDesktop::stoppedSessionOpensAnew()
{
    Hands.Close();
    QVERIFY(!Hands.IsOpen());
    QVERIFY(Hands.Open());
    // The new session is told the clipboard's owner a moment after it opens; that is not the
    // copy below.
    QTest::qWait(300);
    // The new session's first keys arrive too: its Shift tap took the place of the lost ones.
    QVERIFY(Chord(Control, 'a'));
    QVERIFY(Tap('x'));
    QCOMPARE(EditorText(), QByteArray("x"));
}

QTEST_GUILESS_MAIN(tst_E2EGnomeDesktop)
#include "tst_e2e_gnome_desktop.moc"
