// SPDX-License-Identifier: GPL-3.0-or-later
// Tag files: the exact lines written, what the reader accepts and refuses, text encoding, and
// saves that fail without harming the previous file.
#include "SampleLibrary.h"
#include "core/QuilltagError.h"
#include "core/SlotKey.h"
#include "core/TTags.h"
#include "core/TextUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// Each line gets its CR LF, the last one too. An empty first entry therefore becomes a bare line
// end, which the first line test uses to attach these lines to a header of its own.
QByteArray Lines(const QStringList &List)
{
    return JoinTextLines(List).toUtf8();
}

// The example library: group 0 "Text" with tag 3 selected, a cleared tag 0.0, tag 0.3 the bold
// tag with Ctrl+B, tag 0.4 a paragraph in text mode.
void FillExample(TTags &Library)
{
    // The references lead into the library's own records, so the assignments below change the
    // library directly.
    TTagGroup &group = *Library.GroupByKey(u'0');
    group.Name = QStringLiteral("Text");
    group.SelectedTag = u'3';
    TTag &bold = *group.TagByKey(u'3');
    bold.Name = QStringLiteral("Bold");
    // The same number appears in the file as "0.3.K=16450"; it is 16384 + 66, where 66 is the
    // character code of B.
    bold.HotKey = 16450;
    bold.HtmlTag = QStringLiteral("B");
    TTag &para = *group.TagByKey(u'4');
    para.Mode = tmText;
    para.Name = QStringLiteral("Para");
    para.TextBefore = QStringLiteral("<p>");
    para.TextAfter = QStringLiteral("</p>");
}

// A version 2 file of the empty library up to and including the lines of group 0's tag 0.
QStringList FileHead(const QString &FirstLine)
{
    // Tests replace entries by position. Entry 0 is the first line, 1 to 4 are the group's name,
    // hint, selected tag and hot key, and 5 to 11 are the tag, with its mode at 5 and its hot key
    // at 8. Inserting a line here would shift those numbers.
    return {FirstLine,
            QStringLiteral("0.N=Name"),
            QStringLiteral("0.H=Hint"),
            QStringLiteral("0.S=5"),
            QStringLiteral("0.K=65"),
            QStringLiteral("0.0.M=0"),
            QStringLiteral("0.0.N=n"),
            QStringLiteral("0.0.H=h"),
            QStringLiteral("0.0.K=66"),
            QStringLiteral("0.0.T=EM"),
            QStringLiteral("0.0.P=p"),
            QStringLiteral("0.0.C=1")};
}

#ifdef Q_OS_UNIX
// Makes writes fail as on a full disk for as long as the object lives. Limit and signal handling
// belong to the whole process, so the scope should hold nothing but the save under test, and the
// destructor puts both back.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Previous);
        // Going past the limit raises SIGXFSZ, whose default action ends the process. Ignored, the
        // signal lets the write itself fail, and that is the error the test wants to see.
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the previous values so that the hard limit stays as it was. Only the soft
        // limit is lowered, because an ordinary process could not raise a lowered hard limit
        // again.
        rlimit limit = Previous;
        limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old signal handling returns, so there is no moment in
        // which a write could still trigger the default action.
        setrlimit(RLIMIT_FSIZE, &Previous);
        std::signal(SIGXFSZ, PreviousHandler);
    }

private:
    rlimit Previous{};
    void (*PreviousHandler)(int) = nullptr;
};
#endif

} // namespace

// Most of these tests work on bytes in memory through SaveToData and LoadFromData; the last two go
// through real files in a temporary folder. The tests share no state, as the class has no fields.
class tst_TagFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exampleLines();
    void emptyLibraryLines();
    void fullLibraryRoundTrip();
    void blocksComeBackWithCrLf_data();
    void blocksComeBackWithCrLf();
    void firstLine_data();
    void firstLine();
    void refusedFileLeavesLibraryUnchanged_data();
    void refusedFileLeavesLibraryUnchanged();
    void readerIsPositional();
    void lineEnds_data();
    void lineEnds();
    void numbers_data();
    void numbers();
    void selectedTagOutsideTheBasicPlane();
    void shortFileGivesEmptySlots();
    void absurdLineCountEndsWithTheFile();
    void encoding_data();
    void encoding();
    void textsSurviveWhateverTheEncoding_data();
    void textsSurviveWhateverTheEncoding();
    void unreadableFileIsAnError();
    void failedSaveKeepsPreviousFile();
};

void tst_TagFile::exampleLines()
{
    TTags library;
    FillExample(library);
    const QStringList lines =
        QString::fromLatin1(library.SaveToData()).split(QStringLiteral("\r\n"));

    // The first line, the four lines of group 0 and the seven lines of its first tag. The cleared
    // tag is written in full, with C=1, because slots are found by position and none may be left
    // out.
    const QStringList expected = {
        QStringLiteral("KMTF02"), QStringLiteral("0.N=Text"), QStringLiteral("0.H="),
        QStringLiteral("0.S=3"),  QStringLiteral("0.K=0"),    QStringLiteral("0.0.M=0"),
        QStringLiteral("0.0.N="), QStringLiteral("0.0.H="),   QStringLiteral("0.0.K=0"),
        QStringLiteral("0.0.T="), QStringLiteral("0.0.P="),   QStringLiteral("0.0.C=1"),
    };
    QCOMPARE(lines.mid(0, expected.size()), expected);
    const QStringList bold = {QStringLiteral("0.3.M=0"), QStringLiteral("0.3.N=Bold"),
                              QStringLiteral("0.3.H="),  QStringLiteral("0.3.K=16450"),
                              QStringLiteral("0.3.T=B"), QStringLiteral("0.3.P="),
                              QStringLiteral("0.3.C=1")};
    // Five lines come before the first tag, and tags 0 to 2 take seven each, so the bold tag
    // starts at index 5 + 21 = 26.
    QCOMPARE(lines.mid(5 + 3 * 7, 7), bold);
    // A text mode tag has B and A blocks in place of the T, P and C lines. Each block starts with
    // its number of lines, followed by the lines counted from 0. The ninth entry shows that tag 5
    // follows directly.
    const QStringList para = {
        QStringLiteral("0.4.M=1"),   QStringLiteral("0.4.N=Para"),   QStringLiteral("0.4.H="),
        QStringLiteral("0.4.K=0"),   QStringLiteral("0.4.B.C=1"),    QStringLiteral("0.4.B.0=<p>"),
        QStringLiteral("0.4.A.C=1"), QStringLiteral("0.4.A.0=</p>"), QStringLiteral("0.5.M=0"),
    };
    QCOMPARE(lines.mid(5 + 4 * 7, 9), para);
}

void tst_TagFile::emptyLibraryLines()
{
    const QByteArray data = TTags().SaveToData();
    QVERIFY(data.endsWith("\r\n"));
    QStringList lines = QString::fromLatin1(data).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last CR LF
    // One first line, then 36 groups of 4 lines plus 36 tags of 7 lines: 1 + 36 * (4 + 252) =
    // 9217.
    QCOMPARE(lines.size(), 9217);
    // As many LFs as lines, and below as many CRs: together with the split at CR LF this leaves no
    // room for a lone one.
    QCOMPARE(data.count('\n'), 9217);
    QCOMPARE(data.count('\r'), 9217);
    QCOMPARE(lines.last(), QStringLiteral("Z.Z.C=1"));
    // Group 0 takes up indexes 1 to 256, so group 1 begins at 1 + 4 + 252 = 257.
    QCOMPARE(lines[1 + 4 + 36 * 7], QStringLiteral("1.N="));
}

// Saves and reloads a library with content in its slots, then reduces the original to what a file
// can hold before comparing the two.
void tst_TagFile::fullLibraryRoundTrip()
{
    TTags library;
    FillSampleLibrary(library, 3);
    // Fields of the mode a tag is not in are not stored.
    for (const auto &group : library.GroupList) {
        for (const auto &tag : group->TagList) {
            tag->HtmlTag += QStringLiteral("X");
            // The added text ends in CR LF on purpose: a stored block comes back with a line end
            // after its last line, so one without it would differ after loading.
            tag->TextBefore += QStringLiteral("Y\r\n");
        }
    }
    TTags loaded;
    QVERIFY(loaded.LoadFromData(library.SaveToData()));

    // The saved bytes are already loaded, so the original can now serve as the expectation once
    // the fields its tags did not store are emptied.
    for (const auto &group : library.GroupList) {
        for (const auto &tag : group->TagList) {
            if (tag->Mode == tmTag) {
                tag->TextBefore.clear();
                tag->TextAfter.clear();
            } else {
                tag->HtmlTag.clear();
                tag->Params.clear();
                // A text mode tag has no C line, and the reader leaves Closed false for it.
                tag->Closed = false;
            }
        }
    }
    for (int g = 0; g < SlotCount; ++g) {
        const TTagGroup &expected = *library.GroupList[g];
        const TTagGroup &actual = *loaded.GroupList[g];
        QCOMPARE(actual.Name, expected.Name);
        QCOMPARE(actual.Hint, expected.Hint);
        QCOMPARE(actual.HotKey, expected.HotKey);
        QCOMPARE(actual.SelectedTag, expected.SelectedTag);
        for (int t = 0; t < SlotCount; ++t)
            QCOMPARE(*actual.TagList[t], *expected.TagList[t]);
    }
}

// The stored column lists the block's lines without their "A.3.B." prefix, separated by "|". CR
// LF, lone CR and lone LF all split a block into lines when saving; reading gives each line a CR
// LF, so "abc" comes back as "abc\r\n".
void tst_TagFile::blocksComeBackWithCrLf_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("one line") << "abc"
                              << "C=1|0=abc"
                              << "abc\r\n";
    QTest::newRow("final break makes no line") << "a\r\nb\r\nc\r\n"
                                               << "C=3|0=a|1=b|2=c"
                                               << "a\r\nb\r\nc\r\n";
    QTest::newRow("lone LF") << "a\nb"
                             << "C=2|0=a|1=b"
                             << "a\r\nb\r\n";
    QTest::newRow("lone CR") << "a\rb\r"
                             << "C=2|0=a|1=b"
                             << "a\r\nb\r\n";
    // A lone break is one empty line, C=1, and differs from an empty block, which is C=0 with no
    // lines. Both must come back as they were.
    QTest::newRow("one empty line") << "\r\n"
                                    << "C=1|0="
                                    << "\r\n";
    QTest::newRow("inner empty line") << "a\r\n\r\nb"
                                      << "C=3|0=a|1=|2=b"
                                      << "a\r\n\r\nb\r\n";
    QTest::newRow("empty") << ""
                           << "C=0"
                           << "";
}

void tst_TagFile::blocksComeBackWithCrLf()
{
    QFETCH(QString, block);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);

    TTags library;
    TTag &tag = *library.TagByKey(u'A', u'3');
    tag.Mode = tmText;
    tag.TextBefore = block;
    const QString text = QString::fromLatin1(library.SaveToData());
    QStringList storedLines;
    // For example, "C=2|0=a|1=b" becomes the lines A.3.B.C=2, A.3.B.0=a and A.3.B.1=b.
    for (const QString &line : stored.split(u'|'))
        storedLines << QStringLiteral("A.3.B.") + line;
    // The count line of the following block is part of the searched text, so a surplus line at the
    // end of the first block would break the match.
    QVERIFY2(text.contains(JoinTextLines(storedLines) + QStringLiteral("A.3.A.C=0\r\n")),
             qPrintable(stored));

    TTags loaded;
    QVERIFY(loaded.LoadFromData(library.SaveToData()));
    QCOMPARE(loaded.TagByKey(u'A', u'3')->TextBefore, readBack);
}

// Three outcomes are told apart: "loaded" returns true, "refused" returns false because the file
// does not start with the magic, and "invalid" throws because the magic is there but no number
// follows it directly.
void tst_TagFile::firstLine_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QString>("outcome"); // loaded, refused or invalid
    QTest::addColumn<int>("version");

    QTest::newRow("current") << QByteArray("KMTF02") << "loaded" << 2;
    QTest::newRow("single digit") << QByteArray("KMTF2") << "loaded" << 2;
    // The number ends at the first character that is not a digit; what follows on the line is
    // ignored.
    QTest::newRow("characters after the version")
        << QByteArray("KMTF02 saved by hand") << "loaded" << 2;
    QTest::newRow("previous version") << QByteArray("KMTF01") << "loaded" << 1;
    // A minus sign is read as part of the number, so this is version -5 and not an invalid file.
    QTest::newRow("negative version") << QByteArray("KMTF-5") << "loaded" << -5;
    QTest::newRow("version 99") << QByteArray("KMTF99") << "loaded" << 99;
    QTest::newRow("magic only") << QByteArray("KMTF") << "invalid" << 0;
    QTest::newRow("letters after the magic") << QByteArray("KMTFxx") << "invalid" << 0;
    QTest::newRow("blank before the version") << QByteArray("KMTF 2") << "invalid" << 0;
    QTest::newRow("lower-case magic") << QByteArray("kmtf02") << "refused" << 0;
    // The magic must be the very first bytes, so a byte-order mark in front of it makes the file
    // count as foreign.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFKMTF02") << "refused" << 0;
    QTest::newRow("empty file") << QByteArray("") << "refused" << 0;
}

void tst_TagFile::firstLine()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QString, outcome);
    QFETCH(int, version);

    // FileHead's empty first entry supplies the line end: "KMTF02" is followed by "\r\n0.N=Name"
    // and so on. The empty row must stay without a single byte, so it gets no lines.
    const QByteArray data =
        firstLine.isEmpty() ? QByteArray() : firstLine + Lines(FileHead(QString()));
    TTags library;
    int readVersion = 0;
    if (outcome == QLatin1String("invalid")) {
        // QFAIL leaves the function when nothing is thrown, so the return below is reached only
        // after the expected error.
        try {
            library.LoadFromData(data, &readVersion);
            QFAIL("no error raised");
        } catch (const FileFormatError &error) {
            QCOMPARE(error.Message, QStringLiteral("Invalid file format."));
        }
        return;
    }
    QCOMPARE(library.LoadFromData(data, &readVersion), outcome == QLatin1String("loaded"));
    if (outcome != QLatin1String("loaded"))
        return;
    QCOMPARE(readVersion, version);
    const TTagGroup &group = *library.GroupByKey(u'0');
    QCOMPARE(group.Name, QStringLiteral("Name"));
    QCOMPARE(group.SelectedTag, QChar(u'5'));
    // Hot key lines are read for version 2 alone. The rows with 1, -5 and 99 are all read as files
    // without them.
    if (version == 2) {
        QCOMPARE(group.HotKey, TShortCut(65));
        QCOMPARE(group.TagList[0]->HotKey, TShortCut(66));
        QCOMPARE(group.TagList[0]->HtmlTag, QStringLiteral("EM"));
    } else {
        // Without K lines every later value moves up one line.
        QCOMPARE(group.HotKey, TShortCut(0));
        // The line "0.K=65" stands where the first tag's mode is expected, so 65 becomes its mode.
        // The hot keys stay 0, since no line is read for them.
        QCOMPARE(group.TagList[0]->Mode, TTagMode(65 & 0xFF));
        QCOMPARE(group.TagList[0]->HotKey, TShortCut(0));
    }
}

// The two rows fail in different ways: the first makes the loader return false, the second makes
// it throw.
void tst_TagFile::refusedFileLeavesLibraryUnchanged_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("not a tag file") << QByteArray("Hello\r\n0.N=x\r\n");
    QTest::newRow("invalid format") << QByteArray("KMTF?\r\n0.N=x\r\n");
}

void tst_TagFile::refusedFileLeavesLibraryUnchanged()
{
    QFETCH(QByteArray, data);
    TTags library;
    FillExample(library);
    const QByteArray before = library.SaveToData();
    try {
        QVERIFY(!library.LoadFromData(data));
    } catch (const FileFormatError &) {
    }
    // The saved bytes stand for the library's state. The refused data carries a line "0.N=x", so a
    // loader that began to fill slots before judging the first line would change the name "Text".
    QCOMPARE(library.SaveToData(), before);
}

// Values are assigned by the order of the lines; what stands before the first "=" is not checked.
// A line without "=" is taken whole as the value.
void tst_TagFile::readerIsPositional()
{
    QStringList lines = FileHead(QStringLiteral("KMTF02"));
    // Only the first "=" separates, so the value is "Name=with=signs".
    lines[1] = QStringLiteral("whatever=Name=with=signs");
    lines[2] = QStringLiteral("no equals sign at all");
    TTags library;
    QVERIFY(library.LoadFromData(Lines(lines)));
    QCOMPARE(library.GroupByKey(u'0')->Name, QStringLiteral("Name=with=signs"));
    QCOMPARE(library.GroupByKey(u'0')->Hint, QStringLiteral("no equals sign at all"));

    // A name holding "=" survives a save and a load.
    TTags again;
    QVERIFY(again.LoadFromData(library.SaveToData()));
    QCOMPARE(again.GroupByKey(u'0')->Name, QStringLiteral("Name=with=signs"));
}

void tst_TagFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");

    QTest::newRow("lone CR ends a line") << QByteArray("KMTF02\r0.N=a\r0.H=b\r") << "a"
                                         << "b";
    // Only CR or CR LF ends a line when reading. A lone LF remains in the value, so the name comes
    // back as two lines of text.
    QTest::newRow("lone LF stays in the line")
        << QByteArray("KMTF02\r\n0.N=a\nb\r\n0.H=c\r\n") << "a\nb"
        << "c";
    // After the CR LF of the first line, the second LF opens the next line. That line, "\nx", has
    // no "=" and becomes the name whole; no line is left for the hint.
    QTest::newRow("CR LF LF") << QByteArray("KMTF02\r\n\nx\r\n") << "\nx"
                              << "";
    // The byte 0x1A stops the reading at once: the name keeps "Te", and the hint line behind it is
    // never seen. The escape ends at 1A because the following x is not a hexadecimal digit.
    QTest::newRow("Ctrl+Z ends the input")
        << QByteArray("KMTF02\r\n0.N=Te\x1Axt\r\n0.H=lost\r\n") << "Te"
        << "";
    QTest::newRow("no final line end") << QByteArray("KMTF02\r\n0.N=end") << "end"
                                       << "";
}

void tst_TagFile::lineEnds()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    QFETCH(QString, hint);
    TTags library;
    QVERIFY(library.LoadFromData(data));
    QCOMPARE(library.GroupByKey(u'0')->Name, name);
    QCOMPARE(library.GroupByKey(u'0')->Hint, hint);
}

void tst_TagFile::numbers_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("hotKey");
    QTest::addColumn<int>("expectedMode");
    QTest::addColumn<int>("expectedHotKey");

    QTest::newRow("plain") << "1"
                           << "16450" << 1 << 16450;
    // A sign is accepted. The hot key is kept in 16 bits, so -1 becomes 0xFFFF.
    QTest::newRow("sign") << "+1"
                          << "-1" << 1 << 0xFFFF;
    // The mode keeps its low 8 bits, 257 - 256 = 1, and the hot key its low 16, 70000 - 65536 =
    // 4464.
    QTest::newRow("low bits kept") << "257"
                                   << "70000" << 1 << (70000 & 0xFFFF);
    QTest::newRow("other mode kept") << "7"
                                     << "0" << 7 << 0;
    // Only decimal numbers count. A hexadecimal spelling gives 0, as do letters and, in the next
    // row, a blank before or after the digits.
    QTest::newRow("not numbers") << "x"
                                 << "0x41" << 0 << 0;
    QTest::newRow("blank") << " 1"
                           << "65 " << 0 << 0;
    // 4294967297 is 2 to the power of 32 plus 1. Cut to 32 bits it would read as 1, so the
    // expected 0 shows that a number out of range is rejected and not wrapped.
    QTest::newRow("too big for 32 bits") << "4294967297"
                                         << "99999999999" << 0 << 0;
    QTest::newRow("empty") << ""
                           << "" << 0 << 0;
}

void tst_TagFile::numbers()
{
    QFETCH(QString, mode);
    QFETCH(QString, hotKey);
    QFETCH(int, expectedMode);
    QFETCH(int, expectedHotKey);

    QStringList lines = FileHead(QStringLiteral("KMTF02"));
    lines[5] = QStringLiteral("0.0.M=") + mode;
    lines[8] = QStringLiteral("0.0.K=") + hotKey;
    TTags library;
    QVERIFY(library.LoadFromData(Lines(lines)));
    QCOMPARE(int(library.TagByKey(u'0', u'0')->Mode), expectedMode);
    QCOMPARE(int(library.TagByKey(u'0', u'0')->HotKey), expectedHotKey);
}

void tst_TagFile::selectedTagOutsideTheBasicPlane()
{
    QStringList lines = FileHead(QStringLiteral("KMTF02"));
    lines[1] = QStringLiteral("0.N=Überschrift");
    // The selected tag is a single QChar, but this character needs a surrogate pair. Keeping one
    // half would leave text that has no UTF-8 form, so the replacement character is stored
    // instead.
    lines[3] = QStringLiteral("0.S=\U0001F600");
    TTags library;
    QVERIFY(library.LoadFromData(Lines(lines)));
    QCOMPARE(library.GroupByKey(u'0')->SelectedTag, QChar(QChar::ReplacementCharacter));
    // Saved and loaded again, the file stays the same.
    const QByteArray saved = library.SaveToData();
    TTags again;
    QVERIFY(again.LoadFromData(saved));
    QCOMPARE(again.SaveToData(), saved);
}

void tst_TagFile::shortFileGivesEmptySlots()
{
    TTags full;
    FillSampleLibrary(full, 2);
    // The cut below finds the CR LF in front of group 1's first line and keeps those two bytes, so
    // group 0 ends with a complete line.
    QByteArray data = full.SaveToData();
    // Cut after the last line of group 0.
    data.truncate(data.indexOf("\r\n1.N=") + 2);

    TTags library;
    QVERIFY(library.LoadFromData(data));
    // Group 0 is compared with a library that was loaded in full, not with the original, because a
    // save and a load drop the fields of the mode a tag is not in.
    TTags whole;
    QVERIFY(whole.LoadFromData(full.SaveToData()));
    QCOMPARE(*library.GroupByKey(u'0'), *whole.GroupByKey(u'0'));
    for (int g = 1; g < SlotCount; ++g) {
        const TTagGroup &group = *library.GroupList[g];
        QVERIFY(group.Name.isEmpty());
        QCOMPARE(group.SelectedTag, QChar(u'0'));
        QCOMPARE(group.HotKey, TShortCut(0));
        for (const auto &tag : group.TagList) {
            QCOMPARE(tag->Mode, tmTag);
            QVERIFY(tag->IsEmpty());
            // A missing C line reads as not closed. A slot of a newly built library differs here,
            // as it is saved with C=1.
            QVERIFY(!tag->Closed);
        }
    }
}

void tst_TagFile::absurdLineCountEndsWithTheFile()
{
    // Keeps entries 0 to 8, that is up to the tag's hot key line, so that block lines can follow
    // in place of the element, parameter and end tag lines.
    QStringList lines = FileHead(QStringLiteral("KMTF02")).mid(0, 9);
    lines[5] = QStringLiteral("0.0.M=1");
    // The count is the largest signed 32-bit number while a single line follows. The reader must
    // stop at the end of the data, without looping or reserving memory for the announced count.
    lines << QStringLiteral("0.0.B.C=2147483647") << QStringLiteral("0.0.B.0=only");
    TTags library;
    QVERIFY(library.LoadFromData(Lines(lines)));
    QCOMPARE(library.TagByKey(u'0', u'0')->TextBefore, QStringLiteral("only\r\n"));
    QCOMPARE(library.TagByKey(u'0', u'0')->TextAfter, QString());
}

// The writer uses Windows-1252 as long as the text fits and UTF-8 otherwise. No mark in the file
// says which, so the choice must be one that the reader can work out from the bytes.
void tst_TagFile::encoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ASCII") << "Bold" << QByteArray("Bold");
    QTest::newRow("Windows-1252") << "Café € “quoted”" << QByteArray("Caf\xE9 \x80 \x93quoted\x94");
    QTest::newRow("beyond Windows-1252: UTF-8")
        << "Häkchen ✓" << QByteArray("H\xC3\xA4kchen \xE2\x9C\x93");
    // In Windows-1252 these two characters would be the bytes C3 A9, which are also valid UTF-8
    // for "é". Such a text is therefore written as UTF-8, so that it reads back as itself.
    QTest::newRow("single bytes that look like UTF-8") << "Ã©" << QByteArray("\xC3\x83\xC2\xA9");
}

void tst_TagFile::encoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    TTags library;
    library.GroupByKey(u'0')->Name = name;
    const QByteArray data = library.SaveToData();
    // The CR LF after the bytes is part of the comparison, so nothing may follow the name on its
    // line.
    QVERIFY(data.startsWith("KMTF02\r\n0.N=" + bytes + "\r\n"));

    TTags loaded;
    QVERIFY(loaded.LoadFromData(data));
    QCOMPARE(loaded.GroupByKey(u'0')->Name, name);
}

// The reader takes bytes that form valid UTF-8 as UTF-8 and falls back to Windows-1252 for the
// rest.
void tst_TagFile::textsSurviveWhateverTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    // The "e" is written as \x65 because a plain e after \xDF would be read as another hexadecimal
    // digit of that escape.
    QTest::newRow("Windows-1252 file") << QByteArray("Gr\xFC\xDF\x65 \x85") << "Grüße …";
    // Windows-1252 assigns no character to these bytes. They become the control characters with
    // the same numbers, so they are not lost.
    QTest::newRow("undefined Windows-1252 bytes") << QByteArray("\x81\x8D") << "\u0081\u008D";
    QTest::newRow("UTF-8 file") << QByteArray("Gr\xC3\xBC\xC3\x9F\x65") << "Grüße";
    // C3 announces a two-byte sequence, but the data ends there, so it is not valid UTF-8 and the
    // byte is read as "Ã".
    QTest::newRow("UTF-8 cut short reads as Windows-1252") << QByteArray("ab\xC3") << "abÃ";
}

void tst_TagFile::textsSurviveWhateverTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    TTags library;
    // No line end follows the name, so in the cut-short row the incomplete sequence really is the
    // end of the data.
    QVERIFY(library.LoadFromData("KMTF02\r\n0.N=" + bytes));
    QCOMPARE(library.GroupByKey(u'0')->Name, name);
}

void tst_TagFile::unreadableFileIsAnError()
{
    QTemporaryDir folder;
    TTags library;
    const QString missing = folder.filePath(QStringLiteral("missing.tag"));
    try {
        library.LoadFromFile(missing);
        QFAIL("no error raised");
    } catch (const FileAccessError &error) {
        QVERIFY2(error.Message.contains(QStringLiteral("missing.tag")), qPrintable(error.Message));
    }
    // A folder exists but cannot be read as a file; it must raise the same kind of error as a
    // missing file and not count as an empty one.
    QVERIFY_THROWS_EXCEPTION(FileAccessError, library.LoadFromFile(folder.path()));
}

void tst_TagFile::failedSaveKeepsPreviousFile()
{
#ifndef Q_OS_UNIX
    QSKIP("a file size limit of the process, to fill the disk, is POSIX's");
#else
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("library.tag"));
    TTags small;
    FillExample(small);
    // This save has to come before the limit is set. Even an empty library exceeds 64 KB: its 36 *
    // 36 = 1296 tags take at least 59 bytes each, which is 76464 bytes.
    small.SaveToFile(fileName);

    TTags big;
    FillSampleLibrary(big);
    {
        // The disk is full once the file would pass 64 KB.
        FileSizeLimit limit(64 * 1024);
        // The limit ends with the surrounding block, after the error has been caught, so the
        // checks below read the folder under normal conditions.
        try {
            big.SaveToFile(fileName);
            QFAIL("no error raised");
        } catch (const FileAccessError &error) {
            QVERIFY2(error.Message.contains(QStringLiteral("library.tag")),
                     qPrintable(error.Message));
        }
    }
    TTags loaded;
    QVERIFY(loaded.LoadFromFile(fileName));
    // The file must still hold the small library in full, which shows that the failed save did not
    // write over it in place.
    QCOMPARE(loaded.SaveToData(), small.SaveToData());
    // Only the one file may be in the folder: a partly written temporary file left beside it would
    // appear in this list.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("library.tag")});

    // A folder that does not exist is refused with the file's name.
    QVERIFY_THROWS_EXCEPTION(FileAccessError,
                             big.SaveToFile(folder.filePath(QStringLiteral("no/such.tag"))));
#endif
}

QTEST_GUILESS_MAIN(tst_TagFile)
#include "tst_tagfile.moc"
