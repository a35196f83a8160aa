// SPDX-License-Identifier: GPL-3.0-or-later
// The words of "quilltag --trigger": what is read, what is refused and why.
#include "core/TriggerRequest.h"

#include <QTest>

using Kind = TriggerRequest::Kind;

namespace {

// Splits a command line at its spaces. Empty parts are skipped, so Words("") is an empty list and
// not a list with one empty word; the row "nothing" needs that.
QStringList Words(const char *Text)
{
    return QString::fromUtf8(Text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// parse() takes the accepted commands and refused() the others, each with one row per command.
// Parse() reports through two channels: an empty optional means refused, and the error text then
// says why.
class tst_TriggerRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void refused_data();
    void refused();
};

void tst_TriggerRequest::parse_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("shift");
    // The words a request is written back as: keys in upper case and --shift at the end, wherever
    // it stood in the input.
    QTest::addColumn<QStringList>("canonical");

    QTest::newRow("activate") << Words("activate") << int(Kind::Activate) << ""
                              << "" << false << Words("activate");
    QTest::newRow("group digit") << Words("group 7") << int(Kind::Group) << "7"
                                 << "" << false << Words("group 7");
    QTest::newRow("group lower-case letter") << Words("group k") << int(Kind::Group) << "K"
                                             << "" << false << Words("group K");
    QTest::newRow("tag") << Words("tag 0 Z") << int(Kind::Tag) << "0"
                         << "Z" << false << Words("tag 0 Z");
    QTest::newRow("tag with Shift") << Words("tag a 5 --shift") << int(Kind::Tag) << "A"
                                    << "5" << true << Words("tag A 5 --shift");
    QTest::newRow("Shift first") << Words("--shift tag 1 2") << int(Kind::Tag) << "1"
                                 << "2" << true << Words("tag 1 2 --shift");
    // Ctrl+Alt+B, as a desktop that binds keys and not slots names it.
    QTest::newRow("properties") << Words("properties") << int(Kind::Properties) << ""
                                << "" << false << Words("properties");
    // 49218 is 0xC042: 0x4000 for Ctrl, 0x8000 for Alt and 0x42 for the letter B.
    QTest::newRow("hot key") << Words("hotkey 49218") << int(Kind::HotKey) << ""
                             << "" << false << Words("hotkey 49218");
    QTest::newRow("hot key with Shift") << Words("hotkey 49218 --shift") << int(Kind::HotKey) << ""
                                        << "" << true << Words("hotkey 49218 --shift");
}

void tst_TriggerRequest::parse()
{
    QFETCH(QStringList, words);
    QFETCH(int, kind);
    QFETCH(QString, group);
    QFETCH(QString, tag);
    QFETCH(bool, shift);
    QFETCH(QStringList, canonical);

    QString error;
    const std::optional<TriggerRequest> request = TriggerRequest::Parse(words, error);
    QVERIFY2(request, qPrintable(error));
    QCOMPARE(int(request->What), kind);
    // A request without a key holds a null QChar. Turned into a QString directly, that would be
    // one character long and not equal to the empty text in the row, so it is replaced by an empty
    // string first.
    QCOMPARE(QString(request->Group.isNull() ? QString() : QString(request->Group)), group);
    QCOMPARE(QString(request->Tag.isNull() ? QString() : QString(request->Tag)), tag);
    QCOMPARE(request->Shift, shift);
    // What the client sends is what the program reads back.
    QCOMPARE(request->Words(), canonical);
    // Reading the written words again must give an equal request, so the written form loses
    // nothing, Shift included.
    QCOMPARE(TriggerRequest::Parse(request->Words(), error), request);
}

void tst_TriggerRequest::refused_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("named");

    QTest::newRow("nothing") << Words("") << "Nothing to trigger";
    QTest::newRow("unknown word") << Words("open") << "\"open\" is not a trigger";
    QTest::newRow("activate with a key") << Words("activate 0") << "not a trigger";
    // Shift is accepted with a tag or a hot key; with activate or group it makes the whole command
    // unknown, and it is not silently dropped.
    QTest::newRow("Shift on activate") << Words("activate --shift") << "not a trigger";
    QTest::newRow("Shift on a group") << Words("group 1 --shift") << "not a trigger";
    QTest::newRow("group without key") << Words("group") << "not a trigger";
    QTest::newRow("group key of two") << Words("group 10") << "\"10\" is not a group key";
    // "ä" is a letter, but the slots are 0 to 9 and A to Z, so a test for letters in general would
    // let too much through.
    QTest::newRow("group key outside the slots") << Words("group \u00e4") << "is not a group key";
    QTest::newRow("group key punctuation") << Words("group ;") << "is not a group key";
    QTest::newRow("tag without its key") << Words("tag 0") << "not a trigger";
    // The message quotes both keys together although the first one is good.
    QTest::newRow("tag with a bad key")
        << Words("tag 0 *") << "\"0 *\" is not a group key and a tag key";
    QTest::newRow("tag with one word too many") << Words("tag 0 1 2") << "not a trigger";
    QTest::newRow("upper-case command") << Words("ACTIVATE") << "not a trigger";
    // 49152 is 0xC000, which is Ctrl and Alt with no key in the low bits.
    QTest::newRow("hot key without a key") << Words("hotkey 49152") << "not a hot key's code";
    // 65602 is 65536 + 66. Cut to 16 bits it would be 66, the plain letter B, so it is refused
    // here, while the tag file reader keeps the low bits of such a number.
    QTest::newRow("hot key past 16 bits") << Words("hotkey 65602") << "not a hot key's code";
    QTest::newRow("hot key by name") << Words("hotkey Ctrl+B") << "not a hot key's code";
    QTest::newRow("hot key without code") << Words("hotkey") << "not a trigger";
    QTest::newRow("properties with a word") << Words("properties 1") << "not a trigger";
}

void tst_TriggerRequest::refused()
{
    QFETCH(QStringList, words);
    QFETCH(QString, named);

    QString error;
    QVERIFY(!TriggerRequest::Parse(words, error));
    // Only a part of the message is compared, so its other words can change without touching the
    // rows. The usage text checked below has to stay in every refusal, also in the one for an
    // empty command.
    QVERIFY2(error.contains(named), qPrintable(error));
    // Every refusal tells the user what is accepted.
    QVERIFY2(error.contains(QLatin1String("--trigger tag G T [--shift]")), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_TriggerRequest)
#include "tst_trigger_request.moc"
