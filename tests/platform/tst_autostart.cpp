// The start-up entry: written and removed in the user's config folder, and quoted so that no
// path can change what it runs.
#include "Autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the entry in a throwaway folder: init points XDG_CONFIG_HOME at a fresh one before each
// test function and data row, so no entry carries over. The table covers the quoting of single
// paths, and writtenAndRemoved takes one entry from absent to written to removed.
class tst_Autostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void execValue_data();
    void execValue();
    void writtenAndRemoved();

private:
    std::unique_ptr<QTemporaryDir> Folder;
};

void tst_Autostart::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", Folder->path().toUtf8());
}

void tst_Autostart::execValue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "/usr/bin/quilltag"
                           << "\"/usr/bin/quilltag\"";
    QTest::newRow("blanks") << "/opt/my apps/quilltag"
                            << "\"/opt/my apps/quilltag\"";
    // Two levels of escaping, the quoted argument's and the file's string value's, leave two
    // backslashes before the quote and the dollar.
    QTest::newRow("quote and dollar") << "/tmp/a\"b$c/q"
                                      << "\"/tmp/a\\\\\"b\\\\$c/q\"";
    // By the same two levels, one backslash becomes two, then four.
    QTest::newRow("backquote and backslash") << "/x`y\\z"
                                             << "\"/x\\\\`y\\\\\\\\z\"";
    // A lone percent sign would start a field code in Exec, so it is doubled.
    QTest::newRow("percent") << "/tmp/100%/q"
                             << "\"/tmp/100%%/q\"";
    QTest::newRow("semicolon and ampersand") << "/t;rm -rf ~&/q"
                                             << "\"/t;rm -rf ~&/q\"";
}

void tst_Autostart::execValue()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QCOMPARE(Autostart::ExecValue(path), value);
}

void tst_Autostart::writtenAndRemoved()
{
    const QString fileName = Autostart::EntryFileName();
    // A mismatch ends the test here, before Apply touches any folder.
    QCOMPARE(fileName, Folder->filePath(QStringLiteral("autostart/Velmora Quilltag.desktop")));
    Autostart::Apply(false, QStringLiteral("/usr/bin/quilltag")); // nothing there: no error
    QVERIFY(!QFile::exists(fileName));

    Autostart::Apply(true, QStringLiteral("/opt/my apps/quilltag"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    // The newlines on both sides make this match a whole line.
    QVERIFY(entry.contains("\nExec=\"/opt/my apps/quilltag\"\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    file.close();

    Autostart::Apply(false, QStringLiteral("/opt/my apps/quilltag"));
    QVERIFY(!QFile::exists(fileName));
}

QTEST_GUILESS_MAIN(tst_Autostart)
#include "tst_autostart.moc"
