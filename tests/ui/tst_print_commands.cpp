// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the listing: the print dialog and its remembered choice, the three scopes on the
// printer and in a text file, cancelling on the way, overwriting, and printers that refuse.
#include "ModalDriver.h"
#include "PickerFixture.h"
#include "PickerParts.h"
#include "ScriptedAnswers.h"
#include "core/FileText.h"
#include "core/ListingLines.h"
#include "core/TextUtil.h"
#include "ui/commands/ListingPrinter.h"
#include "ui/commands/PickerEditing.h"
#include "ui/commands/PrintCommands.h"
#include "ui/dialogs/TfrmPrint.h"
#include "ui/picker/TfrmTags.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the picker's print command from the toolbar or menu through to its end, and compares the
// lines that a recording printer received, or the bytes of a file in a temporary folder, with a
// listing made directly from Library. A test shows the picker, selects a slot, queues its answers
// with AnswerPrint or OnNextModal and then triggers the action. The order matters, because
// triggering opens a modal dialog that the queued answers have to close. Output then reads the
// result from either destination in the same form, while ScriptedAnswers collects the questions,
// messages and errors put to the user.
enum Destination
{
    ToPrinter,
    ToFile
};

QByteArray ReadFile(const QString &FileName)
{
    QFile file(FileName);
    // A missing file gives a text of its own, so that a test expecting an empty file cannot pass
    // when no file was written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void WriteFile(const QString &FileName, const QByteArray &Bytes)
{
    QFile file(FileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

} // namespace

// QObject has to be the first base class, as moc requires; the fixture comes second.
class tst_PrintCommands : public QObject, public PickerFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    // Runs after each test, also after one that failed, so that an answer nobody used does not
    // meet a dialog of the next test.
    void cleanup() { CancelModalActs(); }
    void dialogOpensOnTheLastChoice();
    void helpButtonOpensThePrintTopic();
    void scopeKeyThenEnterAtOnce();
    void scopes_data();
    void scopes();
    void tagBlockReadsAsInTheWholeListing();
    void nothingToListGivesAnEmptyOutput_data();
    void nothingToListGivesAnEmptyOutput();
    void scopeWithoutItsRow_data();
    void scopeWithoutItsRow();
    void cancelledOnTheWay_data();
    void cancelledOnTheWay();
    void overwriteAskedWithTheFullPath();
    void fileDialogAddsTxtAndKeepsTheName();
    void printerThatFails_data();
    void printerThatFails();
    void fileThatCannotBeWritten();
    void noDefaultPrinter();
    void printerBreaksPagesInTheListingFont();

private:
    // Answers the print dialog: chooses Action, then presses the button of Result. For "Print to
    // file..." the save dialog that follows is answered with FileName (cancelled when empty).
    void AnswerPrint(int Action, int Result, const QString &FileName = QString());
    // The lines that the printer received, or the lines of the file in the folder.
    QStringList Output(Destination Where) const;
    QString ListingFileName() const { return Folder->filePath(u"listing.txt"_s); }
};

void tst_PrintCommands::initTestCase()
{
    // The test's printing system has no server and so no printer; only the test of the real
    // printer output reaches it.
    qputenv("CUPS_SERVER", QFile::encodeName(QDir::temp().filePath(u"no-cups-here.sock"_s)));
    // Both variables can name a default printer, which would spoil the test that expects none.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void tst_PrintCommands::init()
{
    SetUp();
    QVERIFY(Folder->isValid());
    // A text-mode tag with a line break and a long line, and a wrapped name.
    TTag &quote = *Library.TagByKey(u'0', u'Q');
    // Longer than the listing's rule of 80 underscores, so the name cannot fit on one line of that
    // width.
    quote.Name = QString(90, u'q');
    quote.Mode = tmText;
    quote.TextBefore = u"<blockquote>\r\n  <p>"_s;
    quote.TextAfter = u"</p>\r\n</blockquote>"_s;
    // The scopes test passes tcLower when it builds the expected group and tag listings, so the
    // two have to agree.
    Options.TagCase = tcLower;
}

// Has to be called before the action is triggered. The lambda runs later, when this function has
// already returned, so it takes its arguments by value.
void tst_PrintCommands::AnswerPrint(int Action, int Result, const QString &FileName)
{
    OnNextModal([this, Action, Result, FileName](QDialog *) {
        PrintDialog->ActionButtons->button(Action)->click();
        if (Result == TfrmPrint::prPrintToFile) {
            // Queued from inside the print dialog and before the click, since the click is what
            // brings up the save dialog.
            AnswerFileDialog(FileName);
            PrintDialog->btnPrintToFile->click();
        } else if (Result == TfrmPrint::prPrint) {
            PrintDialog->btnPrint->click();
        } else {
            // Any other Result, such as QDialog::Rejected, cancels the print dialog.
            PrintDialog->btnCancel->click();
        }
    });
}

QStringList tst_PrintCommands::Output(Destination Where) const
{
    if (Where == ToPrinter) {
        // Where there is not exactly one finished job, the returned text says so. It equals no
        // expected listing, so the comparison in the test fails and shows the reason.
        if (Printed.Jobs.size() != 1)
            return {u"(%1 print jobs)"_s.arg(Printed.Jobs.size())};
        const PrintJob &job = Printed.Jobs.constFirst();
        return job.Opened && job.Closed ? job.Lines : QStringList{u"(job not ended)"_s};
    }
    const QByteArray bytes = ReadFile(ListingFileName());
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        return {u"(last line without CR LF)"_s};
    // As the last line ends in CR LF too, the split leaves an empty piece at the end: "a", "b" and
    // "" for two lines. Removing it gives the two lines, and for an empty file it gives an empty
    // list.
    QStringList lines = DecodeFileText(bytes).split(u"\r\n"_s);
    lines.removeLast();
    return lines;
}

void tst_PrintCommands::dialogOpensOnTheLastChoice()
{
    Show();
    ScriptedAnswers user;
    int chosenAtFirst = -1;
    bool firstFocused = false;
    OnNextModal([&](QDialog *) {
        // Recorded here and compared after the command returns. The focus has to be read in here
        // as well, since it is gone once the dialog closes.
        chosenAtFirst = PrintDialog->ChosenAction();
        firstFocused = PrintDialog->ActionButtons->button(chosenAtFirst)->hasFocus();
        PrintDialog->ActionButtons->button(TfrmPrint::paCurrentTag)->click();
        PrintDialog->btnPrint->click();
    });
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(chosenAtFirst, int(TfrmPrint::paAllTags));
    QVERIFY(firstFocused);

    // Cancelling keeps the choice too; the menu item runs the same command.
    int chosenNext = -1;
    bool nextFocused = false;
    OnNextModal([&](QDialog *Dialog) {
        chosenNext = PrintDialog->ChosenAction();
        nextFocused = PrintDialog->ActionButtons->button(TfrmPrint::paCurrentTag)->hasFocus();
        // Chooses another scope and then leaves with Escape; the third dialog shows whether that
        // choice was kept.
        PrintDialog->ActionButtons->button(TfrmPrint::paGroupTags)->click();
        QTest::keyClick(Dialog, Qt::Key_Escape);
    });
    PickerAction(*Picker, u"mniPrint"_s)->trigger();
    QCOMPARE(chosenNext, int(TfrmPrint::paCurrentTag));
    QVERIFY(nextFocused);
    OnNextModal([&](QDialog *Dialog) {
        chosenNext = PrintDialog->ChosenAction();
        Dialog->reject();
    });
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(chosenNext, int(TfrmPrint::paGroupTags));
    // Three dialogs were opened, but just the first was confirmed with Print.
    QCOMPARE(Printed.Jobs.size(), 1);
    QVERIFY(user.Errors.isEmpty());
}

void tst_PrintCommands::helpButtonOpensThePrintTopic()
{
    QList<int> opened;
    TfrmPrint dialog([&](int Context) { opened << Context; });
    QCOMPARE(dialog.windowTitle(), u"Print"_s);
    QVERIFY(dialog.btnPrint->isDefault());
    // Execute blocks until the dialog closes, so what happens in it is queued first.
    OnNextModal([&](QDialog *) {
        dialog.btnHelp->click();
        // Help leaves the dialog open; F1 tells the topic of the focused control.
        QVERIFY(dialog.isVisible());
        dialog.btnPrintToFile->setFocus();
        // The key goes to the dialog as a whole; the topic still has to be that of the focused
        // button.
        QTest::keyClick(&dialog, Qt::Key_F1);
        dialog.btnCancel->click();
    });
    QCOMPARE(dialog.Execute(), int(QDialog::Rejected));
    QCOMPARE(opened, QList<int>({TfrmPrint::hcForm, TfrmPrint::hcPrintToFile}));
}

void tst_PrintCommands::scopeKeyThenEnterAtOnce()
{
    Show();
    SelectSlot(u'0', u'B');
    ScriptedAnswers user;
    // A fast typist's Alt+T and Enter, with no time between them.
    OnNextModal([&](QDialog *Dialog) {
        // Keys reach the dialog's controls only once it is the active window; a slow machine
        // shows it a moment before that, and an Enter sent then would leave it open for good.
        if (!QTest::qWaitForWindowActive(Dialog)) {
            Dialog->reject();
            QFAIL("the print dialog did not become the active window");
        }
        // Alt+T chooses the current tag, and Return goes to whichever control has the focus after
        // that, without waiting in between.
        QTest::keyClick(Dialog, Qt::Key_T, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    // A tag's block opens with a rule of 80 underscores and a line with its group and tag keys.
    // Seeing "0 B" there proves that the new scope was already in force when Enter arrived.
    QCOMPARE(Output(ToPrinter).mid(0, 2), QStringList({QString(80, u'_'), u"0 B"_s}));
}

void tst_PrintCommands::scopes_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("destination");
    // Three scopes for each of two destinations make six rows.
    for (const auto &[where, name] : {std::pair{ToPrinter, "printer"}, {ToFile, "file"}}) {
        QTest::addRow("all tags, %s", name) << int(TfrmPrint::paAllTags) << int(where);
        QTest::addRow("current group, %s", name) << int(TfrmPrint::paGroupTags) << int(where);
        QTest::addRow("current tag, %s", name) << int(TfrmPrint::paCurrentTag) << int(where);
    }
}

void tst_PrintCommands::scopes()
{
    QFETCH(int, action);
    QFETCH(int, destination);
    Show();
    SelectSlot(u'0', u'Q');
    // Built by calling Print on the library, the group or the tag itself, so the test checks that
    // the command picks the right scope and passes it on unchanged, not how a listing looks. A tag
    // printed alone is also given its group's key, which its heading line needs.
    ListingLines expected;
    if (action == TfrmPrint::paAllTags)
        Library.Print(expected);
    else if (action == TfrmPrint::paGroupTags)
        Library.GroupByKey(u'0')->Print(expected, tcLower);
    else
        Library.TagByKey(u'0', u'Q')->Print(expected, u'0', tcLower);
    // Shows that the expected listing really holds the text-mode tag from init, so two empty
    // listings cannot pass as equal.
    QVERIFY(expected.Lines.contains(u"BEFORE:"_s));

    ScriptedAnswers user;
    AnswerPrint(action,
                destination == ToPrinter ? int(TfrmPrint::prPrint) : int(TfrmPrint::prPrintToFile),
                ListingFileName());
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(Output(Destination(destination)), expected.Lines);
    // Printing to a file must not start a print job as well.
    if (destination == ToFile)
        QVERIFY(Printed.Jobs.isEmpty());
    QVERIFY(user.Questions.isEmpty());
    QVERIFY(user.Errors.isEmpty());
}

void tst_PrintCommands::tagBlockReadsAsInTheWholeListing()
{
    Show();
    ListingLines whole;
    Library.Print(whole);
    SelectSlot(u'F', u'3');
    ScriptedAnswers user;
    AnswerPrint(TfrmPrint::paCurrentTag, TfrmPrint::prPrint);
    PickerAction(*Picker, u"mniPrint"_s)->trigger();
    const QStringList block = Output(ToPrinter);
    QCOMPARE(block.mid(0, 2), QStringList({QString(80, u'_'), u"F 3"_s}));
    // The block starts one line above its key line, with the rule. If "F 3" were not found,
    // indexOf would give -1 and this -2, which the next check catches.
    const qsizetype at = whole.Lines.indexOf(u"F 3"_s) - 1;
    QVERIFY(at > 0);
    QCOMPARE(whole.Lines.mid(at, block.size()), block);
}

void tst_PrintCommands::nothingToListGivesAnEmptyOutput_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QChar>("group");
    QTest::addColumn<QChar>("tag");
    QTest::addColumn<bool>("emptyLibrary");
    QTest::newRow("empty tag") << int(TfrmPrint::paCurrentTag) << QChar(u'0') << QChar(u'A')
                               << false;
    QTest::newRow("named group without tags")
        << int(TfrmPrint::paGroupTags) << QChar(u'5') << QChar(u'0') << false;
    QTest::newRow("empty library")
        << int(TfrmPrint::paAllTags) << QChar(u'0') << QChar(u'0') << true;
}

void tst_PrintCommands::nothingToListGivesAnEmptyOutput()
{
    QFETCH(int, action);
    QFETCH(QChar, group);
    QFETCH(QChar, tag);
    QFETCH(bool, emptyLibrary);
    if (emptyLibrary)
        Library.ClearAll();
    Show();
    SelectSlot(group, tag);
    ScriptedAnswers user;
    AnswerPrint(action, TfrmPrint::prPrint);
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    // Output accepts no missing job, so the empty list means that one job was opened and closed
    // without a line.
    QCOMPARE(Output(ToPrinter), QStringList());
    AnswerPrint(action, TfrmPrint::prPrintToFile, ListingFileName());
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QVERIFY(QFileInfo::exists(ListingFileName()));
    // The file is written even with nothing to list, and holds no bytes, not even a line end.
    QCOMPARE(ReadFile(ListingFileName()), QByteArray());
    QVERIFY(user.Errors.isEmpty());
}

void tst_PrintCommands::scopeWithoutItsRow_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("group, to the printer") << int(TfrmPrint::paGroupTags) << int(TfrmPrint::prPrint)
                                           << u"There is no current group to print."_s;
    QTest::newRow("tag, to a file") << int(TfrmPrint::paCurrentTag) << int(TfrmPrint::prPrintToFile)
                                    << u"There is no current tag to print."_s;
}

void tst_PrintCommands::scopeWithoutItsRow()
{
    QFETCH(int, action);
    QFETCH(int, result);
    QFETCH(QString, message);
    // Empty items hidden in an empty library: neither list has a row.
    Library.ClearAll();
    Show(false);
    QCOMPARE(Picker->CurrentGroupKey(), QChar());
    ScriptedAnswers user;
    // For the file row this queues an answer to a save dialog that must never open.
    AnswerPrint(action, result, ListingFileName());
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(user.Messages, QStringList{message});
    // Neither a blank page nor an empty file, and no save dialog on the way.
    QVERIFY(Printed.Jobs.isEmpty());
    QVERIFY(!QFileInfo::exists(ListingFileName()));
    // Leaves time for a dialog that would open with a delay.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    // Drops the save dialog answer that was left unused.
    CancelModalActs();
}

void tst_PrintCommands::cancelledOnTheWay_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("cancel in the print dialog")
        << int(QDialog::Rejected) << u"listing.txt"_s << QList<bool>();
    QTest::newRow("cancel in the save dialog")
        << int(TfrmPrint::prPrintToFile) << QString() << QList<bool>();
    QTest::newRow("no to overwriting")
        << int(TfrmPrint::prPrintToFile) << u"listing.txt"_s << QList<bool>{false};
}

void tst_PrintCommands::cancelledOnTheWay()
{
    QFETCH(int, result);
    QFETCH(QString, fileName);
    QFETCH(QList<bool>, answers);
    // The file exists in all three cases, so that any writing after a cancel would show as changed
    // bytes.
    WriteFile(ListingFileName(), "kept\r\n");
    Show();
    ScriptedAnswers user(answers);
    AnswerPrint(TfrmPrint::paAllTags, result,
                fileName.isEmpty() ? QString() : Folder->filePath(fileName));
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    // One question for each scripted answer: none for the two early cancels, one for the refused
    // overwriting.
    QCOMPARE(user.Questions.size(), answers.size());
    // The save dialog is not shown again after No.
    QVERIFY(!QApplication::activeModalWidget());
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(ReadFile(ListingFileName()), QByteArray("kept\r\n"));
    QVERIFY(Printed.Jobs.isEmpty());
    QVERIFY(user.Errors.isEmpty());
}

void tst_PrintCommands::overwriteAskedWithTheFullPath()
{
    WriteFile(ListingFileName(), "older\r\n");
    Show();
    ScriptedAnswers user({true});
    AnswerPrint(TfrmPrint::paAllTags, TfrmPrint::prPrintToFile, ListingFileName());
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(user.Questions,
             QStringList({u"File \"%1\" already exists.\rOverwrite?"_s.arg(
                 QDir::toNativeSeparators(QFileInfo(ListingFileName()).absoluteFilePath()))}));
    ListingLines expected;
    Library.Print(expected);
    // The whole file has to equal the new listing, so the old line must be gone and not merely
    // followed by the new ones.
    QCOMPARE(Output(ToFile), expected.Lines);
}

void tst_PrintCommands::fileDialogAddsTxtAndKeepsTheName()
{
    // Its settings are checked first, as the default suffix is what turns "tags" into "tags.txt"
    // below.
    QFileDialog *dialog = Prints->PrintFileDialog();
    QCOMPARE(dialog->nameFilters(), QStringList({u"Text Files (*.txt)"_s}));
    QCOMPARE(dialog->defaultSuffix(), u"txt"_s);
    Show();
    ScriptedAnswers user;
    AnswerPrint(TfrmPrint::paAllTags, TfrmPrint::prPrintToFile, Folder->filePath(u"tags"_s));
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QVERIFY(QFileInfo::exists(Folder->filePath(u"tags.txt"_s)));
    QVERIFY(user.Questions.isEmpty());

    QString offered;
    QString folder;
    OnNextModal([&](QDialog *) {
        // The inner act is queued while the print dialog is open, before the click that opens the
        // save dialog.
        OnNextModal([&](QDialog *Files) {
            auto *files = static_cast<QFileDialog *>(Files);
            // This is the name of the line in Qt's own file dialog; a native system dialog has no
            // such child.
            offered = files->findChild<QLineEdit *>(u"fileNameEdit"_s)->text();
            folder = files->directory().absolutePath();
            Files->reject();
        });
        PrintDialog->btnPrintToFile->click();
    });
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(offered, u"tags.txt"_s);
    QCOMPARE(folder, QDir(Folder->path()).absolutePath());
}

void tst_PrintCommands::printerThatFails_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("jobs");
    // A failAfter of -1 means that no line fails. The job is refused before it starts, so none is
    // recorded.
    QTest::newRow("refuses the job")
        << u"The printer \"Office\" cannot start the print job."_s << -1
        << u"The printer \"Office\" cannot start the print job."_s << 0;
    QTest::newRow("fails while printing")
        << QString() << 5 << u"The printer ran out of paper."_s << 1;
}

void tst_PrintCommands::printerThatFails()
{
    QFETCH(QString, refusal);
    QFETCH(int, failAfter);
    QFETCH(QString, error);
    QFETCH(int, jobs);
    Printed.RefuseJob = refusal;
    Printed.FailAfterLines = failAfter;
    Show();
    SelectSlot(u'0', u'B');
    // The group rows and the saved library are recorded beforehand, to show that a failed print
    // changes neither.
    const QStringList groups = Lines(GroupList(*Picker));
    const QByteArray before = Library.SaveToData();
    ScriptedAnswers user;
    AnswerPrint(TfrmPrint::paAllTags, TfrmPrint::prPrint);
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(user.Errors, QStringList{error});
    QCOMPARE(Printed.Jobs.size(), jobs);
    // A started job is ended before the error is shown.
    if (jobs == 1) {
        QVERIFY(Printed.Jobs.constFirst().Closed);
        // The five lines accepted before the failure stay in the job.
        QCOMPARE(Printed.Jobs.constFirst().Lines.size(), failAfter);
    }
    QCOMPARE(Library.SaveToData(), before);
    QCOMPARE(Lines(GroupList(*Picker)), groups);
    QCOMPARE(Picker->CurrentTagKey(), QChar(u'B'));
}

void tst_PrintCommands::fileThatCannotBeWritten()
{
    Show();
    ScriptedAnswers user;
    // The folder "missing" does not exist, so the file cannot be created, and the command must not
    // create the folder to get round that.
    const QString fileName = Folder->filePath(u"missing/listing.txt"_s);
    AnswerPrint(TfrmPrint::paAllTags, TfrmPrint::prPrintToFile, fileName);
    PickerAction(*Picker, u"tbtPrint"_s)->trigger();
    QCOMPARE(user.Errors.size(), 1);
    QVERIFY2(user.Errors.constFirst().contains(QDir::toNativeSeparators(fileName)),
             qPrintable(user.Errors.constFirst()));
    QVERIFY(!QFileInfo::exists(fileName));
}

void tst_PrintCommands::noDefaultPrinter()
{
    // The program's own printer output, on a system without a printer.
    const QByteArray before = Library.SaveToData();
    // A second set of commands on the same picker, built without the recording printer, so that it
    // reaches the program's real output.
    PickerEditing editing(*Picker, Library, Options, Keys, Windows, HotKeyWatch, [](int) {});
    Show();
    ScriptedAnswers user;
    OnNextModal([&](QDialog *) { editing.frmPrint->btnPrint->click(); });
    // Called on this object directly, so that its own print dialog is the one that opens.
    editing.Prints->evePrintClick();
    QCOMPARE(user.Errors, QStringList({u"There is no default printer.\rSet one up in the system's "
                                       u"printer settings, or print to a file."_s}));
    QCOMPARE(Library.SaveToData(), before);
}

void tst_PrintCommands::printerBreaksPagesInTheListingFont()
{
    const QString pdf = Folder->filePath(u"listing.pdf"_s);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Writing to a PDF file lets the real page breaking run without a printer and leaves pages
    // that can be counted.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // Takes over the printer; the local pointer is empty from here on.
    ListingPrinter output(std::move(printer));
    output.Open();
    // A4 in 10 pt lines: some sixty lines a page.
    QVERIFY2(output.LinesPerPage() > 50 && output.LinesPerPage() < 80,
             qPrintable(QString::number(output.LinesPerPage())));
    // One line more than two full pages hold, so a third page is needed: at 60 lines a page, 121
    // lines fill 60 + 60 + 1.
    for (int line = 0; line < 2 * output.LinesPerPage() + 1; ++line)
        output.WriteLine(u"line %1"_s.arg(line));
    output.Close();
    const QByteArray bytes = ReadFile(pdf);
    // The character after "Page" must not be an "s", or the "/Type /Pages" node that groups the
    // pages would be counted as one.
    static const QRegularExpression page(u"/Type\\s*/Page[^s]"_s);
    QCOMPARE(QString::fromLatin1(bytes).count(page), 3);

    // The face embedded in the PDF is a bold one, and a fixed-pitch font was found for it.
    // The offscreen platform on Windows knows only the fonts in QT_QPA_FONTDIR, none here.
    if (QFontDatabase::families().isEmpty())
        QSKIP("this platform's font database has no fonts to choose from");
    // A PDF names its embedded face under BaseFont, so "Bold" in that name shows which face was
    // used for the lines.
    static const QRegularExpression boldFace(u"/BaseFont\\s*/\\S*Bold"_s);
    QVERIFY(QString::fromLatin1(bytes).contains(boldFace));
    QVERIFY(QFontInfo(ListingPrinter::PrinterFont()).fixedPitch());
}

QTEST_MAIN(tst_PrintCommands)
#include "tst_print_commands.moc"
