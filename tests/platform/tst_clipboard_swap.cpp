// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard borrowed for an activation and given back, on a scripted desktop: what is
// saved, what counts as the target's copy, when the composed text counts as read, and what the
// user finds on the clipboard afterwards.
#include "ScriptedClipboardBackend.h"
#include "platform/ClipboardSwap.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using Requester = ClipboardBackend::Requester;
using Content = ClipboardBackend::Content;

constexpr WindowId Editor = 7;

// What other programs do while the composed text is offered.
enum class Offer
{
    // The picker was cancelled: nothing is offered.
    Cancelled,
    TargetReadsOnce,
    // GTK asks up to four times after one paste and pastes the last answer.
    TargetReadsFourTimes,
    ManagerReadsFirst,
    // Where the desktop does not say who asks: a manager's read before the paste keys.
    UnknownReadsBeforeThePasteKeys,
    ManagerReadsTargetNever,
    ReaderNeverStops,
    ManagerTakesTheTextOver,
    UserCopiesSomethingElse
};

} // namespace

Q_DECLARE_METATYPE(Offer)

class tst_ClipboardSwap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void offer_data();
    void offer();
    void ownerThatNeverAnswersIsNotRobbed();
    void everyFormatComesBack();
    void capture_data();
    void capture();
    void composedTextCarriesTheManagersMarks();
    void copyAwaitedBeforeTheFocusMoves_data();
    void copyAwaitedBeforeTheFocusMoves();

private:
    // Borrows the clipboard and takes "x" as the target's copy.
    void BorrowAndCopy();
    // Runs Step after Milliseconds, while the swap waits.
    void After(int Milliseconds, const std::function<void()> &Step);

    Content Users;
    std::unique_ptr<ScriptedClipboardBackend> Desktop;
    std::unique_ptr<ClipboardSwap> Swap;
};

void tst_ClipboardSwap::init()
{
    Users = ScriptedClipboardBackend::Text(QStringLiteral("the user's"));
    Swap.reset();
    Desktop = std::make_unique<ScriptedClipboardBackend>();
    Desktop->HeldBy = ScriptedClipboardBackend::Owner::Other;
    Desktop->Held = Users;
    Swap = std::make_unique<ClipboardSwap>(*Desktop);
}

void tst_ClipboardSwap::BorrowAndCopy()
{
    QVERIFY(Swap->SaveAndClear());
    Swap->CopyKeysPlaying();
    Desktop->OtherCopies(ScriptedClipboardBackend::Text(QStringLiteral("x")));
    QCOMPARE(Swap->CapturedText(), std::optional<QString>(QStringLiteral("x")));
}

void tst_ClipboardSwap::After(int Milliseconds, const std::function<void()> &Step)
{
    // Precise: a coarse timer may fire up to 5 % early, and the bounds below add these up.
    QTimer::singleShot(Milliseconds, Qt::PreciseTimer, Swap.get(), Step);
}

void tst_ClipboardSwap::offer_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("below");
    QTest::addColumn<bool>("givenBack");

    // The user's content comes back once the target has read the text and stayed quiet for
    // 150 ms, at the ceiling of 2 s when only that can tell, at once when nothing was offered.
    QTest::newRow("a cancelled picker") << Offer::Cancelled << 0 << 100 << true;
    QTest::newRow("the target reads once") << Offer::TargetReadsOnce << 170 << 1000 << true;
    QTest::newRow("a target that reads four times")
        << Offer::TargetReadsFourTimes << 310 << 1000 << true;
    QTest::newRow("a manager that reads the offer first")
        << Offer::ManagerReadsFirst << 230 << 1000 << true;
    QTest::newRow("a read before the paste keys, where nobody says who")
        << Offer::UnknownReadsBeforeThePasteKeys << 230 << 1000 << true;
    QTest::newRow("a manager reads, the target never")
        << Offer::ManagerReadsTargetNever << 1950 << 3000 << true;
    QTest::newRow("a reader that never stops") << Offer::ReaderNeverStops << 1950 << 3000 << true;
    // The target reads the manager's copy, out of sight: the ceiling tells.
    QTest::newRow("a manager that takes the composed text over")
        << Offer::ManagerTakesTheTextOver << 1950 << 3000 << true;
    // What the user copied after the offer wins over what was saved.
    QTest::newRow("the user copies something else")
        << Offer::UserCopiesSomethingElse << 30 << 1000 << false;
}

void tst_ClipboardSwap::offer()
{
    QFETCH(Offer, offer);
    QFETCH(int, atLeast);
    QFETCH(int, below);
    QFETCH(bool, givenBack);
    BorrowAndCopy();
    QTimer neverStops;
    if (offer != Offer::Cancelled) {
        if (offer == Offer::ManagerReadsFirst)
            After(0, [this] { Desktop->Ask(Requester::Other); });
        QVERIFY(Swap->SetText(QStringLiteral("<b>x</b>"), Editor));
        QCOMPARE(Desktop->Reader, Editor);
        // Asked the moment the text is offered, before the paste keys.
        if (offer == Offer::UnknownReadsBeforeThePasteKeys)
            Desktop->Ask(Requester::Unknown);
        Swap->PasteKeysPlaying();
        switch (offer) {
        case Offer::Cancelled:
            break;
        case Offer::TargetReadsOnce:
            After(20, [this] { Desktop->Ask(Requester::Reader); });
            break;
        case Offer::TargetReadsFourTimes:
            for (const int at : {10, 60, 110, 160}) {
                After(at, [this] { Desktop->Ask(Requester::Reader, false); });
                After(at + 1, [this] { Desktop->Ask(Requester::Reader); });
            }
            break;
        case Offer::ManagerReadsFirst:
            After(80, [this] { Desktop->Ask(Requester::Reader); });
            break;
        case Offer::UnknownReadsBeforeThePasteKeys:
            After(80, [this] { Desktop->Ask(Requester::Unknown); });
            break;
        case Offer::ManagerReadsTargetNever:
            After(20, [this] { Desktop->Ask(Requester::Other); });
            break;
        case Offer::ReaderNeverStops:
            connect(&neverStops, &QTimer::timeout, this,
                    [this] { Desktop->Ask(Requester::Reader); });
            neverStops.start(50);
            break;
        case Offer::ManagerTakesTheTextOver:
            After(10, [this] { Desktop->OtherCopies(Desktop->Offered); });
            break;
        case Offer::UserCopiesSomethingElse:
            After(30, [this] {
                Desktop->OtherCopies(ScriptedClipboardBackend::Text(QStringLiteral("new")));
            });
            break;
        }
    }
    QElapsedTimer restoring;
    restoring.start();
    // The wait that the cursor keys make first: Restore after it does not wait again.
    const bool awaited = offer != Offer::Cancelled && Swap->AwaitRead();
    Swap->Restore();
    const qint64 took = restoring.elapsed();
    neverStops.stop();

    // A millisecond of slack below: the elapsed time is counted in whole milliseconds.
    QVERIFY2(took >= atLeast - 1 && took < below, qPrintable(QString::number(took)));
    QCOMPARE(Desktop->Log.contains(u"give back"_s), givenBack);
    QCOMPARE(Desktop->Held, givenBack ? Users : ScriptedClipboardBackend::Text(u"new"_s));
    // Only the target's first read of the text itself counts as read.
    const bool read = offer == Offer::TargetReadsOnce || offer == Offer::TargetReadsFourTimes ||
                      offer == Offer::ManagerReadsFirst ||
                      offer == Offer::UnknownReadsBeforeThePasteKeys ||
                      offer == Offer::ReaderNeverStops;
    QCOMPARE(Swap->MillisecondsUntilRead() >= 0, read);
    // Read, as far as anyone can tell: a manager that took the text over serves it unseen.
    QCOMPARE(awaited, read || offer == Offer::ManagerTakesTheTextOver);
}

void tst_ClipboardSwap::ownerThatNeverAnswersIsNotRobbed()
{
    Desktop->Silent = true;
    QVERIFY(!Swap->SaveAndClear());
    QCOMPARE(Desktop->Log, QStringList({u"read"_s}));
    QCOMPARE(Desktop->HeldBy, ScriptedClipboardBackend::Owner::Other);
    // A Restore after the refusal (the flow gives back whatever it borrowed) changes nothing.
    Swap->Restore();
    QCOMPARE(Desktop->Log, QStringList({u"read"_s}));
}

void tst_ClipboardSwap::everyFormatComesBack()
{
    // A 5 MB picture beside its name: every byte of every format comes back, in order.
    QByteArray picture(5 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7919 % 251);
    Users = {{QStringLiteral("image/png"), picture},
             {QStringLiteral("text/plain"), QByteArrayLiteral("photo.png")}};
    Desktop->Held = Users;
    BorrowAndCopy();
    QVERIFY(Swap->SetText(QStringLiteral("<b>x</b>"), Editor));
    Swap->PasteKeysPlaying();
    After(10, [this] { Desktop->Ask(Requester::Reader); });
    Swap->Restore();
    QCOMPARE(Desktop->HeldBy, ScriptedClipboardBackend::Owner::Program);
    QVERIFY(Desktop->Held == Users);

    // The next activation saves what was given back, and an empty clipboard stays empty.
    init();
    Desktop->HeldBy = ScriptedClipboardBackend::Owner::Nobody;
    Desktop->Held.clear();
    BorrowAndCopy();
    Swap->Restore();
    QCOMPARE(Desktop->HeldBy, ScriptedClipboardBackend::Owner::Nobody);
    QVERIFY(Desktop->Held.isEmpty());
}

void tst_ClipboardSwap::capture_data()
{
    QTest::addColumn<bool>("managerFillsTheClipboard");
    QTest::addColumn<bool>("targetCopies");
    QTest::addColumn<bool>("copyAnswers");
    QTest::addColumn<std::optional<QString>>("selection");

    const std::optional<QString> x = QStringLiteral("x");
    QTest::newRow("the target copies") << false << true << true << x;
    // A target that copies nothing gives an empty selection, never the user's old text.
    QTest::newRow("the target copies nothing")
        << false << false << true << std::optional(QString());
    QTest::newRow("the target's copy cannot be read")
        << false << true << false << std::optional<QString>();
    // A manager that puts its last text back on the borrowed clipboard before the copy keys.
    QTest::newRow("a manager that takes the emptied clipboard over") << true << true << true << x;
    QTest::newRow("a manager takes it over, the target copies nothing")
        << true << false << true << std::optional(QString());
}

void tst_ClipboardSwap::capture()
{
    QFETCH(bool, managerFillsTheClipboard);
    QFETCH(bool, targetCopies);
    QFETCH(bool, copyAnswers);
    QFETCH(std::optional<QString>, selection);
    QVERIFY(Swap->SaveAndClear());
    QCOMPARE(Desktop->Log, QStringList({u"read"_s, u"take"_s}));
    if (managerFillsTheClipboard)
        Desktop->OtherCopies(Users);
    Swap->CopyKeysPlaying();
    if (targetCopies) {
        After(20, [&] {
            Desktop->OtherCopies(ScriptedClipboardBackend::Text(QStringLiteral("x")), copyAnswers);
            // A copy made later (in a dialog of the program) is not the selection.
            Desktop->OtherCopies(ScriptedClipboardBackend::Text(QStringLiteral("later")));
        });
    }
    QCOMPARE(Swap->CapturedText(), selection);
    Swap->Restore();
    QCOMPARE(Desktop->Held, Users);
}

void tst_ClipboardSwap::copyAwaitedBeforeTheFocusMoves_data()
{
    QTest::addColumn<bool>("needsFocus");
    QTest::addColumn<int>("copyAfter");
    QTest::addColumn<bool>("copiedBeforeTheFocusMoves");
    // KWin: a copy that comes after the picker took the focus would be dropped.
    QTest::newRow("needs the focus, a quick copy") << true << 50 << true;
    QTest::newRow("needs the focus, nothing selected: a bounded wait") << true << -1 << false;
    // X11 and sway take the copy whenever it comes: the picker does not wait for it.
    QTest::newRow("takes a late copy") << false << 50 << false;
}

void tst_ClipboardSwap::copyAwaitedBeforeTheFocusMoves()
{
    QFETCH(bool, needsFocus);
    QFETCH(int, copyAfter);
    QFETCH(bool, copiedBeforeTheFocusMoves);
    Desktop->NeedsFocus = needsFocus;
    QVERIFY(Swap->SaveAndClear());
    Swap->CopyKeysPlaying();
    if (copyAfter >= 0)
        After(copyAfter, [this] {
            Desktop->OtherCopies(ScriptedClipboardBackend::Text(QStringLiteral("x")));
        });
    QElapsedTimer waited;
    waited.start();
    Swap->AwaitCopyBeforeFocusMoves();
    QCOMPARE(Swap->CapturedTextSoFar().has_value(), copiedBeforeTheFocusMoves);
    // Nothing selected costs the picker a bounded moment, and only where the copy needs it.
    QVERIFY(waited.elapsed() < (needsFocus ? 1000 : 300));
    Swap->Restore();
}

void tst_ClipboardSwap::composedTextCarriesTheManagersMarks()
{
    BorrowAndCopy();
    QVERIFY(Swap->SetText(QStringLiteral("<b>x</b>"), Editor));
    const Content offered = Desktop->Offered;
    QCOMPARE(offered.first(), ScriptedClipboardBackend::Text(u"<b>x</b>"_s).first());
    QVERIFY(offered.contains(
        {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")}));
    QVERIFY(
        offered.contains({QStringLiteral("application/x-copyq-hidden"), QByteArrayLiteral("1")}));
    Swap->Restore();
}

QTEST_GUILESS_MAIN(tst_ClipboardSwap)
#include "tst_clipboard_swap.moc"
