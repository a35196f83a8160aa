// SPDX-License-Identifier: GPL-3.0-or-later
// quilltag-tool as scripts use it: a real process, real files, exit codes and standard streams.
#include "IsolatedStore.h"
#include "SampleLibrary.h"
#include "TestFiles.h"
#include "core/InstanceLock.h"
#include "core/ListingLines.h"
#include "core/SettingsStore.h"
#include "core/SlotKey.h"
#include "core/TTags.h"
#include "core/TagInsertion.h"
#include "core/TextUtil.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// Starts the tool as a script does, its standard streams this suite's to write and read.
void StartTool(QProcess &Process, const QStringList &Arguments)
{
#ifdef Q_OS_WIN
    // Without a console: under Wine the console host of a tool killed midway can outlive it,
    // holding this suite's output open, and ctest then waits for it.
    Process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *Created) {
        // DETACHED_PROCESS gives the child no console at all, so CREATE_NO_WINDOW, which asks for
        // a hidden one, is cleared; the other flags Qt has set stay as they are.
        Created->flags = (Created->flags & ~DWORD(CREATE_NO_WINDOW)) | DETACHED_PROCESS;
    });
#endif
    Process.start(QStringLiteral(QUILLTAG_TOOL), Arguments);
}

// What one run of the tool left behind. ExitCode is -1 when the tool did not start or crashed, a
// value that none of the tests expects, so such a run cannot pass for a refusal.
struct Run
{
    int ExitCode = -1;
    QByteArray Output;
    QByteArray Errors;
};

// Runs the tool with Input on its standard input and collects both output streams separately, so
// that a test can tell a result from a message. The wait has a limit of 30 seconds.
Run Tool(const QStringList &Arguments, const QByteArray &Input = QByteArray())
{
    QProcess process;
    StartTool(process, Arguments);
    if (!process.waitForStarted())
        return {};
    process.write(Input);
    // Ends the tool's standard input once Input is written. A command that reads the selection up
    // to its end would otherwise wait for more.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Joins lines in the form the tool prints them: UTF-8 with an LF after each, the last one
// included. No lines give an empty text.
QByteArray LfLines(const QStringList &Lines)
{
    QByteArray text;
    for (const QString &line : Lines)
        text += line.toUtf8() + '\n';
    return text;
}

// Random text drawn from letters, quotes, "=", blanks and characters beyond Windows-1252.
QString RandomText(QRandomGenerator &Random, int MaxLength)
{
    // The quote and "=" also occur in the tag file's own lines, where "=" parts key from value.
    // The last piece lies outside the Basic Multilingual Plane and takes two QChars, so MaxLength
    // counts pieces, not QChars.
    static const QStringList pieces = {
        QStringLiteral("a"),          QStringLiteral("X"),  QStringLiteral("0"),
        QStringLiteral(" "),          QStringLiteral("\""), QStringLiteral("="),
        QStringLiteral("<"),          QStringLiteral("/"),  QStringLiteral("é"),
        QStringLiteral("€"),          QStringLiteral("✓"),  QStringLiteral("\t"),
        QStringLiteral("\U0001F600"),
    };
    QString text;
    // bounded() leaves out its upper limit, so the + 1 lets MaxLength itself come up; 0 gives an
    // empty text.
    const int length = Random.bounded(MaxLength + 1);
    for (int i = 0; i < length; ++i)
        text += pieces[Random.bounded(int(pieces.size()))];
    return text;
}

// A library never seen before: random slots filled with random texts.
void FillRandomLibrary(TTags &Library, QRandomGenerator &Random)
{
    // Slots are drawn with repetition: a later draw overwrites an earlier one, and at most 200 of
    // the 1,296 tags are filled, so empty slots are tested along with full ones.
    for (int i = 0; i < 200; ++i) {
        TTagGroup &group = *Library.GroupList[Random.bounded(SlotCount)];
        group.Name = RandomText(Random, 30);
        TTag &tag = *group.TagList[Random.bounded(SlotCount)];
        // bounded(3) gives 0, 1 or 2, so about two tags in three are HTML tags and the rest text
        // blocks.
        tag.Mode = Random.bounded(3) ? tmTag : tmText;
        tag.Name = RandomText(Random, 120);
        tag.Hint = RandomText(Random, 20);
        // Any 16-bit value from 0 to 0xFFFF, whether or not it stands for a key that exists.
        tag.HotKey = static_cast<TShortCut>(Random.bounded(0x10000));
        tag.HtmlTag = RandomText(Random, 8);
        tag.Params = RandomText(Random, 90);
        tag.Closed = Random.bounded(2);
        // CR LF here and bare LF in TextAfter, so both kinds of line break go through the file,
        // the listing and the composition.
        tag.TextBefore = RandomText(Random, 10) + QStringLiteral("\r\n") + RandomText(Random, 100);
        tag.TextAfter = RandomText(Random, 10) + QStringLiteral("\n\n");
    }
}

} // namespace

// Qt Test runs the slots in the order declared here, after initTestCase. They share one folder,
// one example file and one isolated store. exportAndImport fills that store,
// importRefusedWhileProgramRuns checks that it stays as found, and
// importKilledMidwayLeavesStoreWhole writes its own starting content before each kill.
class tst_Tool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void listing();
    void listingScopes();
    void compose_data();
    void compose();
    void check_data();
    void check();
    void upgrade();
    void upgradeKilledMidwayLeavesOutputWhole();
    void unseenLibraries();
    void exportAndImport();
    void importRefusedWhileProgramRuns();
    void importKilledMidwayLeavesStoreWhole();
    void wrongUsage_data();
    void wrongUsage();
    void helpAndVersion();

private:
    // Holds the isolated store and the files the tests write; it is deleted with its content when
    // the suite object goes.
    QTemporaryDir Folder;
    // Name of the small tag file that initTestCase writes. Several tests compare against its exact
    // content, so they must not write to it.
    QString Example;
};

void tst_Tool::initTestCase()
{
    QVERIFY(Folder.isValid());
    // Must come before the first start of the tool and the first SettingsStore: the tool inherits
    // these environment variables, and this process then looks at the same store as the tool.
    IsolateUserStore(Folder.filePath(QStringLiteral("config")));
    Example = Folder.filePath(QStringLiteral("example.tag"));
    TTags library;
    TTagGroup &group = *library.GroupByKey(u'A');
    group.Name = QStringLiteral("Text");
    TTag &bold = *group.TagByKey(u'3');
    bold.Name = QStringLiteral("Bold");
    // 16450 is 16384 for Ctrl plus 66, the code of "B"; the listing must show it as Ctrl+B.
    bold.HotKey = 16450;
    // Entered in upper case so that the case options show: by default the tool prints b, with
    // "upper" or "as-entered" B.
    bold.HtmlTag = QStringLiteral("B");
    bold.Params = QStringLiteral("class=\"Big\"");
    TTag &para = *group.TagByKey(u'4');
    para.Mode = tmText;
    para.Name = QStringLiteral("Para");
    // The CR LF at the end adds no blank line under BEFORE in the listing, and the composition
    // without --shift drops it.
    para.TextBefore = QStringLiteral("<P>\r\n");
    para.TextAfter = QStringLiteral("</P>");
    library.SaveToFile(Example);
}

void tst_Tool::listing()
{
    const Run run = Tool({QStringLiteral("listing"), Example});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Errors.isEmpty());
    const QByteArray rule(80, '_');
    // A is the one group with content, so the listing opens with it, although groups such as 0
    // come earlier. A group's heading has a second rule of asterisks, which a tag's heading lacks.
    QVERIFY(run.Output.startsWith(rule + '\n' + QByteArray(80, '*') + "\nA\nNAME:   Text\n"));
    QVERIFY(run.Output.contains("\nA 3\nNAME:   Bold\nHINT:   \nHOTKEY: Ctrl+B\nMODE:   TAG\n"
                                "TAG:    b\nPARAMS: class=\"Big\"\nCLOSED: YES\n"));
    // The streams are read as raw bytes, so a CR added by Windows' text mode would show up here.
    QVERIFY(!run.Output.contains('\r'));

    const Run upper = Tool(
        {QStringLiteral("listing"), Example, QStringLiteral("--case"), QStringLiteral("upper")});
    // The option changes the parameter's name, class to CLASS, but leaves the quoted value "Big"
    // as entered.
    QVERIFY(upper.Output.contains("TAG:    B\nPARAMS: CLASS=\"Big\"\n"));
}

void tst_Tool::listingScopes()
{
    const Run group =
        Tool({QStringLiteral("listing"), Example, QStringLiteral("--group"), QStringLiteral("A")});
    QCOMPARE(group.ExitCode, 0);
    // Since A is the only group with content, its listing must equal that of the whole file byte
    // for byte.
    QCOMPARE(group.Output, Tool({QStringLiteral("listing"), Example}).Output);

    // The group key is given in lower case, yet the heading below reads "A 4": keys are accepted
    // in either case.
    const Run tag = Tool({QStringLiteral("listing"), Example, QStringLiteral("--tag"),
                          QStringLiteral("a"), QStringLiteral("4")});
    QCOMPARE(tag.ExitCode, 0);
    // A single tag comes without its group's heading, and a text-mode tag shows its two blocks in
    // place of TAG, PARAMS and CLOSED.
    QCOMPARE(tag.Output, QByteArray(80, '_') + "\nA 4\nNAME:   Para\nHINT:   \nHOTKEY: \n"
                                               "MODE:   TEXT\nBEFORE:\n<P>\nAFTER:\n</P>\n");

    // An empty slot is not an error: exit code 0 and no output, not even a rule.
    const Run empty = Tool({QStringLiteral("listing"), Example, QStringLiteral("--tag"),
                            QStringLiteral("B"), QStringLiteral("0")});
    QCOMPARE(empty.ExitCode, 0);
    QVERIFY(empty.Output.isEmpty());
}

// The arguments follow the command and the file name, the selection goes to standard input, and
// the expected bytes are those of standard output.
void tst_Tool::compose_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("selection");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QStringList{QStringLiteral("A"), QStringLiteral("3")}
                           << QByteArray("x") << QByteArray("<b class=\"Big\">x</b>");
    // The selection's outer line breaks stay outside the tag, as in the paste.
    QTest::newRow("outer line breaks")
        << QStringList{QStringLiteral("A"), QStringLiteral("3")} << QByteArray("\r\nx\n")
        << QByteArray("\r\n<b class=\"Big\">x</b>\n");
    // What would be pasted here: LF, the tag's own CR LF included; CR LF when asked.
    QTest::newRow("shift") << QStringList{QStringLiteral("A"), QStringLiteral("3"),
                                          QStringLiteral("--shift")}
                           << QByteArray("x") << QByteArray("<b class=\"Big\">\nx\n</b>\n");
    // The same composition as the row above, with all three of its line breaks turned into CR LF.
    QTest::newRow("shift, CR LF") << QStringList{QStringLiteral("A"), QStringLiteral("3"),
                                                 QStringLiteral("--shift"),
                                                 QStringLiteral("--crlf")}
                                  << QByteArray("x")
                                  << QByteArray("<b class=\"Big\">\r\nx\r\n</b>\r\n");
    // Options may follow the keys, and letters outside ASCII must come through both streams
    // unchanged.
    QTest::newRow("case option after the keys")
        << QStringList{QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("--case"),
                       QStringLiteral("as-entered")}
        << QByteArray("ünïcödé") << QByteArray("<B class=\"Big\">ünïcödé</B>");
    // With an empty selection the two blocks meet: "<P>" has lost its line break and "</P>"
    // follows at once.
    QTest::newRow("text mode") << QStringList{QStringLiteral("A"), QStringLiteral("4")}
                               << QByteArray("") << QByteArray("<P></P>");
    // compose does not refuse an empty slot. It acts as a closed HTML tag without a name, which
    // gives "<>" and "</>" around the selection.
    QTest::newRow("empty slot") << QStringList{QStringLiteral("Z"), QStringLiteral("Z")}
                                << QByteArray("sel") << QByteArray("<>sel</>");
}

void tst_Tool::compose()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, selection);
    QFETCH(QByteArray, expected);
    const Run run = Tool(QStringList{QStringLiteral("compose"), Example} + arguments, selection);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Output, expected);
}

// The content column also selects the file: empty means the example, "missing" a name that no test
// writes, and other bytes are written to a file of their own.
void tst_Tool::check_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("version 2") << QByteArray() << 0
                               << QByteArray(
                                      "version: 2\nnon-empty groups: 1\nnon-empty tags: 2\n");
    // The group's own name is empty, yet it counts as non-empty because its tag 0 is named x.
    QTest::newRow("previous version") << QByteArray("KMTF01\r\n0.N=\r\n0.H=\r\n0.S=0\r\n"
                                                    "0.0.M=0\r\n0.0.N=x\r\n")
                                      << 0
                                      << QByteArray("version: 1\nnon-empty groups: 1\n"
                                                    "non-empty tags: 1\n");
    // The three failures have separate exit codes: 1 when the content does not begin as a tag
    // file, 2 when KMTF is there but no valid version follows, 3 when the file cannot be read.
    QTest::newRow("no magic") << QByteArray("hello") << 1 << QByteArray();
    QTest::newRow("invalid format") << QByteArray("KMTFzz\r\n") << 2 << QByteArray();
    QTest::newRow("unreadable") << QByteArray("missing") << 3 << QByteArray();
}

void tst_Tool::check()
{
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);

    QString fileName = Example;
    if (content == "missing") {
        fileName = Folder.filePath(QStringLiteral("missing.tag"));
    } else if (!content.isEmpty()) {
        fileName = Folder.filePath(QStringLiteral("check.tag"));
        QVERIFY(WriteTestFile(fileName, content));
    }
    const Run run = Tool({QStringLiteral("check"), fileName});
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Output, output);
    if (exitCode != 0) {
        // Looks for the bare file name, so the test does not depend on how the tool writes the
        // folder's path.
        QVERIFY2(run.Errors.contains(QFileInfo(fileName).fileName().toUtf8()), run.Errors);
        if (exitCode == 2)
            QVERIFY(run.Errors.contains("Invalid file format."));
    }
}

void tst_Tool::upgrade()
{
    TTags library;
    FillSampleLibrary(library, 2);
    // The same library in the previous version: no K lines.
    QByteArrayList lines = library.SaveToData().split('\n');
    // Drops the lines whose key ends in K, the hot keys. Only the part before the first "=" is
    // tested, so a line such as "0.0.N=OK" stays although its value ends in K.
    lines.removeIf([](const QByteArray &line) { return line.split('=').first().endsWith('K'); });
    // Splitting at LF left a CR at the end of each line. The new first line needs its own, so that
    // the join with LF gives CR LF again.
    lines[0] = "KMTF01\r";
    const QString old = Folder.filePath(QStringLiteral("old.tag"));
    const QString upgraded = Folder.filePath(QStringLiteral("new.tag"));
    QVERIFY(WriteTestFile(old, lines.join('\n')));

    const Run run = Tool({QStringLiteral("upgrade"), old, upgraded});
    QCOMPARE(run.ExitCode, 0);
    const QByteArray result = ReadTestFile(upgraded);
    QVERIFY(result.startsWith("KMTF02\r\n"));
    // Everything but the hot keys, which the previous version did not store.
    for (const auto &group : library.GroupList) {
        // Cleared only now, after the old file was made from the library: a file without K lines
        // loads with hot keys of 0, and the upgraded file must match that.
        group->HotKey = 0;
        for (const auto &tag : group->TagList)
            tag->HotKey = 0;
    }
    QCOMPARE(result, library.SaveToData());

    // The tool does not create a missing folder for its output: it exits with 3 and names the file
    // it could not write.
    const Run refused = Tool(
        {QStringLiteral("upgrade"), old, Folder.filePath(QStringLiteral("no/such/folder.tag"))});
    QCOMPARE(refused.ExitCode, 3);
    QVERIFY2(refused.Errors.contains("folder.tag"), refused.Errors);
}

// Kills the tool at random moments while it replaces an existing file, and requires the old bytes
// or the new ones, never a mixture or a shortened file. The fixed seed repeats the delays, though
// what the tool has reached by then still depends on the machine.
void tst_Tool::upgradeKilledMidwayLeavesOutputWhole()
{
    TTags big;
    FillSampleLibrary(big);
    const QString source = Folder.filePath(QStringLiteral("big.tag"));
    big.SaveToFile(source);
    const QString target = Folder.filePath(QStringLiteral("target.tag"));
    TTags small;
    small.GroupByKey(u'0')->Name = QStringLiteral("previous");
    const QByteArray previous = small.SaveToData();
    const QByteArray next = big.SaveToData();

    QRandomGenerator random(20261215);
    for (int round = 0; round < 20; ++round) {
        // Put back in each round, because a tool that finished before the kill has left the new
        // content, and the next round would then prove nothing.
        QVERIFY(WriteTestFile(target, previous));
        QProcess process;
        StartTool(process, {QStringLiteral("upgrade"), source, target});
        QVERIFY(process.waitForStarted());
        // From 0 up to just under 40 milliseconds, so a kill may come before, during or after the
        // write.
        QThread::usleep(random.bounded(40000));
        process.kill();
        // The file is read only once the process is gone; until then it could still be changing.
        process.waitForFinished();
        const QByteArray now = ReadTestFile(target);
        QVERIFY2(now == previous || now == next,
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
    }
}

void tst_Tool::unseenLibraries()
{
    // A new seed in each run brings new libraries. The context text names the seed and the round,
    // so a failure can be repeated by putting that seed in here.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < 5; ++round) {
        TTags library;
        FillRandomLibrary(library, random);
        const QString fileName = Folder.filePath(QStringLiteral("random.tag"));
        library.SaveToFile(fileName);
        TTags stored; // as the file keeps it
        // The expected results below are taken from the library as loaded, since that is what the
        // tool sees too; library itself has not been through the file.
        QVERIFY(stored.LoadFromFile(fileName));
        const QString context = QStringLiteral("seed %1, round %2").arg(seed).arg(round);

        ListingLines listing;
        stored.Print(listing);
        QVERIFY(!listing.Lines.isEmpty());
        // Counts code points, not QChars: a line of 80 characters outside the Basic Multilingual
        // Plane has a size() of 160 and still fits.
        for (const QString &line : listing.Lines)
            QVERIFY2(line.toUcs4().size() <= 80, qPrintable(context));
        QCOMPARE(Tool({QStringLiteral("listing"), fileName}).Output, LfLines(listing.Lines));

        // The slot may well be an empty one; the tool and the direct call must agree there too.
        const QChar g = SlotKeyAt(random.bounded(SlotCount));
        const QChar t = SlotKeyAt(random.bounded(SlotCount));
        const QString selection = RandomText(random, 50);
        const Run composed =
            Tool({QStringLiteral("compose"), fileName, g, t, QStringLiteral("--shift")},
                 selection.toUtf8());
        // The arguments mirror the command line: true stands for --shift, and LF is what the tool
        // writes without --crlf.
        QCOMPARE(composed.Output,
                 ComposeTagInsertion(stored, g, t, selection, true, QStringLiteral("\n")).toUtf8());

        const QString copy = Folder.filePath(QStringLiteral("copy.tag"));
        // Upgrading a file that already has the current version must reproduce it byte for byte.
        QCOMPARE(Tool({QStringLiteral("upgrade"), fileName, copy}).ExitCode, 0);
        QVERIFY2(ReadTestFile(copy) == ReadTestFile(fileName), qPrintable(context));
    }
}

void tst_Tool::exportAndImport()
{
    // Fills the isolated store that the export below reads back. Matching bytes show that nothing
    // was lost on the way in or out.
    QCOMPARE(Tool({QStringLiteral("import"), Example}).ExitCode, 0);
    const QString exported = Folder.filePath(QStringLiteral("exported.tag"));
    const Run run = Tool({QStringLiteral("export"), exported});
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(ReadTestFile(exported), ReadTestFile(Example));

    // Marked as stored, so the program does not load its default tag file over it.
    SettingsStore store(SettingsStore::Access::ReadOnly);
    QVERIFY(store.ReadBool(QStringLiteral("Tags"), QStringLiteral("Saved"), false));

    // A file that is not a tag file changes nothing.
    const QString bad = Folder.filePath(QStringLiteral("bad.tag"));
    QVERIFY(WriteTestFile(bad, "not a tag file"));
    QCOMPARE(Tool({QStringLiteral("import"), bad}).ExitCode, 1);
    // The second export replaces the first, so the comparison below shows the store after the
    // refused import, not a file left from before.
    QCOMPARE(Tool({QStringLiteral("export"), exported}).ExitCode, 0);
    QCOMPARE(ReadTestFile(exported), ReadTestFile(Example));
}

void tst_Tool::importRefusedWhileProgramRuns()
{
    // The whole store file, so a change to any setting would show, not just one to the tags.
    const QByteArray before = ReadTestFile(SettingsStore::DefaultFileName());
    InstanceLock program;
    // This suite plays the running program: the lock belongs to the isolated store, where the tool
    // looks for it, and must stay held until the tool has ended.
    QVERIFY(program.TryLock());
    TTags other;
    other.GroupByKey(u'0')->Name = QStringLiteral("other");
    const QString otherFile = Folder.filePath(QStringLiteral("other.tag"));
    other.SaveToFile(otherFile);

    const Run run = Tool({QStringLiteral("import"), otherFile});
    // A code of its own, so that a script can tell a running program from a bad or unreadable
    // file.
    QCOMPARE(run.ExitCode, 4);
    QVERIFY2(run.Errors.contains("running"), run.Errors);
    QCOMPARE(ReadTestFile(SettingsStore::DefaultFileName()), before);
}

void tst_Tool::importKilledMidwayLeavesStoreWhole()
{
    TTags big;
    FillSampleLibrary(big);
    const QString source = Folder.filePath(QStringLiteral("big-import.tag"));
    big.SaveToFile(source);
    TTags small;
    small.GroupByKey(u'0')->Name = QStringLiteral("previous");
    const QString smallFile = Folder.filePath(QStringLiteral("small-import.tag"));
    small.SaveToFile(smallFile);
    const QByteArray expectedBig = big.SaveToData();
    const QByteArray expectedSmall = small.SaveToData();

    QRandomGenerator random(1215);
    for (int round = 0; round < 15; ++round) {
        // Sets the store back to the small library. From the second round on it also shows that an
        // import still works after a kill, even if the killed tool left its lock behind.
        QCOMPARE(Tool({QStringLiteral("import"), smallFile}).ExitCode, 0);
        QProcess process;
        StartTool(process, {QStringLiteral("import"), source});
        QVERIFY(process.waitForStarted());
        // The range is twice that of the upgrade test, up to just under 80 milliseconds.
        QThread::usleep(random.bounded(80000));
        process.kill();
        process.waitForFinished();

        // The store reads whole, as the old library or the new one; a lock left by the killed
        // process is taken over.
        TTags stored;
        // Reads the store directly instead of through the tool's export, so the check does not
        // depend on a further run of the tool.
        stored.LoadFromRegistry(SettingsStore(SettingsStore::Access::ReadOnly));
        const QByteArray now = stored.SaveToData();
        QVERIFY2(now == expectedSmall || now == expectedBig, qPrintable(QString::number(round)));
    }
    // The last kill has no next round to follow it, so this import checks that the store can still
    // be written.
    QCOMPARE(Tool({QStringLiteral("import"), smallFile}).ExitCode, 0);
}

// The file x.tag does not exist. The tool must find the wrong usage before it opens the file, or
// it would exit with 3 for an unreadable one instead of 64.
void tst_Tool::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString file = QStringLiteral("x.tag");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("print"), file};
    QTest::newRow("missing file") << QStringList{QStringLiteral("check")};
    QTest::newRow("extra argument") << QStringList{QStringLiteral("check"), file, file};
    QTest::newRow("compose without keys") << QStringList{QStringLiteral("compose"), file};
    QTest::newRow("bad group key")
        << QStringList{QStringLiteral("compose"), file, QStringLiteral("!"), QStringLiteral("0")};
    QTest::newRow("bad case") << QStringList{QStringLiteral("listing"), file,
                                             QStringLiteral("--case"), QStringLiteral("title")};
    // --group and --tag each choose a scope of the listing, so they exclude each other even when
    // both are well formed.
    QTest::newRow("group and tag") << QStringList{QStringLiteral("listing"), file,
                                                  QStringLiteral("--group"), QStringLiteral("0"),
                                                  QStringLiteral("--tag"),   QStringLiteral("0"),
                                                  QStringLiteral("1")};
    QTest::newRow("tag needs two keys") << QStringList{
        QStringLiteral("listing"), file, QStringLiteral("--tag"), QStringLiteral("0")};
    // --shift is a valid option of compose, but each command accepts only its own.
    QTest::newRow("option of another command")
        << QStringList{QStringLiteral("check"), file, QStringLiteral("--shift")};
}

void tst_Tool::wrongUsage()
{
    QFETCH(QStringList, arguments);
    const Run run = Tool(arguments);
    // 64 is the customary code for wrong usage, EX_USAGE in sysexits.h, and lies apart from the
    // codes 1 to 4 for files and the store.
    QCOMPARE(run.ExitCode, 64);
    // The usage text goes to the error stream, so a script that captures the output does not take
    // it for a result.
    QVERIFY(run.Output.isEmpty());
    QVERIFY(run.Errors.contains("Usage: quilltag-tool"));
}

void tst_Tool::helpAndVersion()
{
    const Run help = Tool({QStringLiteral("--help")});
    QCOMPARE(help.ExitCode, 0);
    // Help that was asked for is a result: it goes to standard output with exit code 0, unlike the
    // same usage text after a mistake.
    QVERIFY(help.Output.contains("Usage: quilltag-tool"));
    QVERIFY(help.Errors.isEmpty());
    // --help wins over the missing file name, which would otherwise be wrong usage.
    const Run commandHelp = Tool({QStringLiteral("listing"), QStringLiteral("--help")});
    QCOMPARE(commandHelp.ExitCode, 0);
    const Run version = Tool({QStringLiteral("--version")});
    QCOMPARE(version.ExitCode, 0);
    QVERIFY(version.Output.startsWith("quilltag-tool "));
    QVERIFY(version.Output.contains("License GPL-3.0-or-later"));
}

// Runs with a QCoreApplication, so the suite needs no display.
QTEST_GUILESS_MAIN(tst_Tool)
#include "tst_tool.moc"
