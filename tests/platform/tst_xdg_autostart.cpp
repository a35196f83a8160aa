// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up entry: written and removed in the user's config folder, and quoted so that no
// path can change what it runs.
#include "platform/xdg/XdgAutostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Tests the Exec quoting on its own, from path to value, and then the whole life of the entry on
// disk: absent, written, read back, removed. XDG_CONFIG_HOME points into a temporary folder
// throughout, so the real start-up entries of the user stay untouched.
class tst_XdgAutostart : public QObject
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

void tst_XdgAutostart::init()
{
    // Runs before each test, data rows included. The new folder replaces and deletes the last one.
    Folder = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", Folder->path().toUtf8());
}

void tst_XdgAutostart::execValue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "/usr/bin/quilltag"
                           << "\"/usr/bin/quilltag\"";
    QTest::newRow("blanks") << "/opt/my apps/quilltag"
                            << "\"/opt/my apps/quilltag\"";
    // Two layers of escaping add up: quoting puts one backslash before the quote or dollar, and
    // the file's string format doubles it. The value thus holds two backslashes there, and four
    // for the single backslash of the next row.
    QTest::newRow("quote and dollar") << "/tmp/a\"b$c/q"
                                      << "\"/tmp/a\\\\\"b\\\\$c/q\"";
    QTest::newRow("backquote and backslash") << "/x`y\\z"
                                             << "\"/x\\\\`y\\\\\\\\z\"";
    // A single percent sign would start a field code in Exec.
    QTest::newRow("percent") << "/tmp/100%/q"
                             << "\"/tmp/100%%/q\"";
    QTest::newRow("semicolon and ampersand") << "/t;rm -rf ~&/q"
                                             << "\"/t;rm -rf ~&/q\"";
}

void tst_XdgAutostart::execValue()
{
    QFETCH(QString, path);
    QFETCH(QString, value);
    QCOMPARE(XdgAutostart::ExecValue(path), value);
}

void tst_XdgAutostart::writtenAndRemoved()
{
    const QString fileName = XdgAutostart::EntryFileName();
    QCOMPARE(fileName, Folder->filePath(QStringLiteral("autostart/Velmora Quilltag.desktop")));
    XdgAutostart().Apply(false, QStringLiteral("/usr/bin/quilltag")); // nothing there: no error
    QVERIFY(!QFile::exists(fileName));

    XdgAutostart().Apply(true, QStringLiteral("/opt/my apps/quilltag"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    // Exec holds the quoted form, TryExec below the bare path.
    QVERIFY(entry.contains("\nExec=\"/opt/my apps/quilltag\"\n"));
    // Once the program is removed, the session skips the entry instead of running nothing.
    QVERIFY(entry.contains("\nTryExec=/opt/my apps/quilltag\n"));
    QVERIFY(entry.contains("\nType=Application\n"));
    file.close();

    XdgAutostart().Apply(false, QStringLiteral("/opt/my apps/quilltag"));
    QVERIFY(!QFile::exists(fileName));
}

QTEST_GUILESS_MAIN(tst_XdgAutostart)
#include "tst_xdg_autostart.moc"
