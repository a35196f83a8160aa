// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the library from the picker on a real desktop, to a real printer: a private CUPS
// daemon with Debian's PDF printer as the default (run-printer.sh), whose PDF files are read
// back with poppler's tools; and "Print to file..." through the real save dialog.
#include "Desktop.h"
#include "PickerActions.h"
#include "QuilltagSession.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace Desktop;
using namespace PickerActions;

namespace {

// The listing lines as they appear in text taken from a page: without their trailing blanks.
QStringList TrimmedLines(const QString &Text)
{
    QStringList lines = Text.split(u'\n');
    for (QString &line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines of the companion's listing of a tag file (one scope of it, with Options).
QStringList ExpectedLines(const QString &FileName, const QStringList &Options = {})
{
    return TrimmedLines(QString::fromUtf8(Listing(FileName, Options)));
}

// A printed PDF's text, page by page, each page without the margin that all its lines share.
QList<QStringList> PdfPages(const QString &Pdf)
{
    // Laid out in columns of 6 points, the advance of a 10-point fixed-pitch character; the
    // columns that pdftotext guesses otherwise stray by a blank here and there.
    const QString text = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                          QStringLiteral("6"), Pdf, QStringLiteral("-")}));
    QList<QStringList> pages;
    QStringList sheets = text.split(u'\f');
    if (!sheets.isEmpty() && sheets.constLast().trimmed().isEmpty())
        sheets.removeLast();
    for (const QString &sheet : std::as_const(sheets)) {
        QStringList lines = TrimmedLines(sheet);
        qsizetype margin = -1;
        for (const QString &line : std::as_const(lines)) {
            if (line.isEmpty())
                continue;
            qsizetype indent = 0;
            while (line.at(indent) == u' ')
                ++indent;
            margin = margin < 0 ? indent : std::min(margin, indent);
        }
        for (QString &line : lines)
            line.remove(0, std::max<qsizetype>(margin, 0));
        pages << lines;
    }
    return pages;
}

} // namespace

class tst_E2EPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { Session.EndTest(); }
    void cleanupTestCase() { Session.EndSuite(); }
    void eachScopeOnThePdfPrinter_data();
    void eachScopeOnThePdfPrinter();
    void printToFileAsTheCompanionListsIt();

private:
    // Opens the picker over the editor's text and moves to group 1 in the group list.
    QString OpenPickerOnGroup1();
    // Clicks Print in the picker and chooses the scope by its key (a, g or t) in the dialog.
    void OpenPrintDialog(const QString &Picker, const QString &ScopeKey);
    // Waits for the PDF of the next print job and gives its name; empty when none came.
    QString NextPdf(int Milliseconds = 60000);

    QuilltagSession Session;
    QString PdfFolder;
    QSet<QString> SeenPdfs;
    QString Reference;
};

void tst_E2EPrint::initTestCase()
{
    QVERIFY2(Session.BeginSuite(), "run under tests/e2e/run-desktop.sh");
    PdfFolder = qEnvironmentVariable("QUILLTAG_E2E_PDF_DIR");
    QVERIFY2(!PdfFolder.isEmpty() && qEnvironmentVariableIsSet("CUPS_SERVER"),
             "run under tests/e2e/run-printer.sh");
    const QStringList known = QDir(PdfFolder).entryList(QDir::Files);
    SeenPdfs = QSet<QString>(known.begin(), known.end());
    Reference = QStringLiteral(QUILLTAG_DEFAULT_TAG_FILE);
    // The default library is long enough to fill many pages.
    QVERIFY(ExpectedLines(Reference).size() > 300);
}

void tst_E2EPrint::init()
{
    // Each test starts on the default library, the picker on its first group.
    Run(QStringLiteral(QUILLTAG_TOOL), {QStringLiteral("import"), Reference});
    QVERIFY(Session.BeginTest());
}

QString tst_E2EPrint::OpenPickerOnGroup1()
{
    Session.SelectText(QStringLiteral("kept"));
    Key(QStringLiteral("F12"));
    const QString picker = Session.WaitForPicker();
    if (picker.isEmpty())
        return {};
    // The picker opens with the group list in focus, on the first group.
    Key(QStringLiteral("Down"));
    QThread::msleep(200);
    return picker;
}

void tst_E2EPrint::OpenPrintDialog(const QString &Picker, const QString &ScopeKey)
{
    ClickToolButton(Picker, Print);
    const QString dialog = WaitForWindow(QStringLiteral("^Print$"), QStringLiteral("--name"));
    QVERIFY2(!dialog.isEmpty(), "the print button did not open the print dialog");
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), dialog, 5000);
    Key(QStringLiteral("alt+") + ScopeKey);
}

QString tst_E2EPrint::NextPdf(int Milliseconds)
{
    // The PDF printer writes the file once the job has been through its filters; a fresh
    // machine's first PDF can take many seconds.
    for (int waited = 0; waited <= Milliseconds; waited += 250) {
        const QStringList files = QDir(PdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        const bool jobsLeft = !Run(QStringLiteral("lpstat"), {QStringLiteral("-o")}).isEmpty();
        for (const QString &file : files) {
            if (SeenPdfs.contains(file) || jobsLeft)
                continue;
            SeenPdfs.insert(file);
            return QDir(PdfFolder).filePath(file);
        }
        QThread::msleep(250);
    }
    return {};
}

void tst_E2EPrint::eachScopeOnThePdfPrinter_data()
{
    QTest::addColumn<QString>("scopeKey");
    QTest::addColumn<QStringList>("scope");
    QTest::addColumn<bool>("severalPages");
    // Group 1 remembers its tag 0.
    QTest::newRow("all tags") << QStringLiteral("a") << QStringList() << true;
    QTest::newRow("current group")
        << QStringLiteral("g") << QStringList{QStringLiteral("--group"), QStringLiteral("1")}
        << false;
    QTest::newRow("current tag") << QStringLiteral("t")
                                 << QStringList{QStringLiteral("--tag"), QStringLiteral("1"),
                                                QStringLiteral("0")}
                                 << false;
}

void tst_E2EPrint::eachScopeOnThePdfPrinter()
{
    QFETCH(QString, scopeKey);
    QFETCH(QStringList, scope);
    const QStringList expected = ExpectedLines(Reference, scope);
    QVERIFY(!expected.isEmpty());

    const QString picker = OpenPickerOnGroup1();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");
    OpenPrintDialog(picker, scopeKey);
    // Print is the default button.
    Key(QStringLiteral("Return"));
    const QString pdf = NextPdf();
    QVERIFY2(!pdf.isEmpty(), "no PDF came out of the printer");
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);

    const QList<QStringList> pages = PdfPages(pdf);
    QStringList printed;
    for (const QStringList &page : pages)
        printed << page;
    QCOMPARE(printed, expected);
    // Every page but the last is full, and holds as many lines as the first.
    const qsizetype pageLines = pages.constFirst().size();
    if (pages.size() > 1)
        QVERIFY2(pageLines > 40, qPrintable(QString::number(pageLines)));
    QCOMPARE(pages.size(), (expected.size() + pageLines - 1) / pageLines);
    for (qsizetype page = 1; page + 1 < pages.size(); ++page)
        QCOMPARE(pages[page].size(), pageLines);
    if (scope.isEmpty())
        QVERIFY2(pages.size() > 5, qPrintable(QString::number(pages.size())));

    // The text is set in a bold fixed-pitch face (Courier, or the system's fixed-pitch font).
    const QString fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf}));
    static const QRegularExpression boldFixed(QStringLiteral("^\\S*(Courier|Mono)\\S*Bold"),
                                              QRegularExpression::MultilineOption |
                                                  QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(fonts.contains(boldFixed), qPrintable(fonts));
    QFile::remove(pdf);

    // The picker is where it was, and the editor's text untouched.
    Key(QStringLiteral("Escape"));
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), Session.EditorWindow, 5000);
    QCOMPARE(EditorText(), QStringLiteral("kept"));
}

void tst_E2EPrint::printToFileAsTheCompanionListsIt()
{
    const QString picker = OpenPickerOnGroup1();
    QVERIFY2(!picker.isEmpty(), "the picker did not open");
    OpenPrintDialog(picker, QStringLiteral("a"));
    // From the chosen item, past Print, to "Print to file...".
    Key(QStringLiteral("Tab"));
    Key(QStringLiteral("Tab"));
    Key(QStringLiteral("space"));
    // The save dialog's title is the system's own; a name without extension gets ".txt".
    const QString listing = Session.Folder.filePath(QStringLiteral("listing.txt"));
    QVERIFY2(
        ChooseFile(QStringLiteral("Save As"), Session.Folder.filePath(QStringLiteral("listing"))),
        "no save dialog");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(listing), 5000);
    QFile file(listing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray expected = Listing(Reference);
    expected.replace("\n", "\r\n");
    QCOMPARE(file.readAll(), expected);
    file.close();
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);

    // The same file again, with the current tag: the overwrite question first.
    OpenPrintDialog(picker, QStringLiteral("t"));
    Key(QStringLiteral("Tab"));
    Key(QStringLiteral("Tab"));
    Key(QStringLiteral("space"));
    QVERIFY2(ChooseFile(QStringLiteral("Save As"), listing), "no save dialog");
    AnswerYes(picker);
    QByteArray tag =
        Listing(Reference, {QStringLiteral("--tag"), QStringLiteral("1"), QStringLiteral("0")});
    tag.replace("\n", "\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(ActiveWindow(), picker, 5000);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), tag);

    // Nothing went to the printer.
    QCOMPARE(NextPdf(1000), QString());
}

QTEST_MAIN(tst_E2EPrint)
#include "tst_e2e_print.moc"
