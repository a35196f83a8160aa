// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program as a user meets it, under Wine on a private X desktop
// (run-wine-desktop.sh): keys pressed on the X server that Wine draws on, so the hot keys that
// quilltag.exe registers are really pressed; Wine's notepad (an Edit control) and wordpad (a
// RichEdit) as the targets; the Windows build's wine_probe reads their text, the foreground
// window and the clipboard as a Windows program sees them; wine's reg reads the registry.
// The Windows build is the folder that QUILLTAG_WINDOWS_BUILD names (scripts/windows-build.sh).
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Desktop;

namespace {

// Wine shows the Unix root as the drive Z:.
QString WindowsPath(const QString &UnixPath)
{
    return u"Z:"_s + QString(UnixPath).replace(u'/', u'\\');
}

struct Ran
{
    bool Finished = false;
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs a Windows program (the build's, or one of Wine's own such as reg) to its end, with Qt for
// Windows on its DLL path.
Ran RunWindows(const QStringList &Command, const QByteArray &Input = QByteArray(),
               int Milliseconds = 30000)
{
    Ran ran;
    QProcess process;
    process.start(QStringLiteral(QUILLTAG_WINE_RUN), Command);
    if (!process.waitForStarted())
        return ran;
    process.write(Input);
    process.closeWriteChannel();
    ran.Finished = process.waitForFinished(Milliseconds);
    if (!ran.Finished) {
        process.kill();
        process.waitForFinished();
    }
    ran.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.Out = process.readAllStandardOutput();
    ran.Err = process.readAllStandardError();
    return ran;
}

Ran RunLinux(const QString &Program, const QStringList &Arguments, const QByteArray &Input)
{
    Ran ran;
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted())
        return ran;
    process.write(Input);
    process.closeWriteChannel();
    ran.Finished = process.waitForFinished(30000);
    ran.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.Out = process.readAllStandardOutput();
    ran.Err = process.readAllStandardError();
    return ran;
}

// The window in front as Windows sees it.
struct Front
{
    QString Class;
    QString FocusClass;
    QString Program;
    QString Title;
};

struct WindowsWindow
{
    QString Class;
    QString Program;
    bool Shown = false;
    QRect Place;
    QString Title;
};

// The user's copy and paste keys for wordpad, which takes Ctrl+Shift+C and Ctrl+Shift+V but
// not the Insert keys, under its top-level window's class.
const QString WordpadClass = QStringLiteral("WORDPADTOP");
const QString StoreKey = QStringLiteral("HKCU\\Software\\Velmora\\Quilltag");
const QString RunKey = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString RunValue = QStringLiteral("Velmora Quilltag");

// A registry listing of "reg query /s": key -> value name -> (type, data).
using RegistryValues = QMap<QString, QMap<QString, QPair<QString, QString>>>;

RegistryValues ParseRegQuery(const QByteArray &Output)
{
    RegistryValues values;
    QString key;
    for (QString line : QString::fromUtf8(Output).split(u'\n')) {
        line.remove(u'\r');
        if (line.startsWith(u"HKEY_")) {
            key = line.trimmed();
            values[key];
        } else if (line.startsWith(u"    ") && !key.isEmpty()) {
            // "    NAME    TYPE    DATA": four spaces apart, and names may hold single spaces.
            const QStringList parts = line.mid(4).split(QStringLiteral("    "));
            if (parts.size() >= 2)
                values[key][parts[0]] = {parts[1], parts.mid(2).join(QStringLiteral("    "))};
        }
    }
    return values;
}

} // namespace

class tst_E2EWine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void f12PicksAndInserts_data();
    void f12PicksAndInserts();
    void tagHotKeyWrapsAtOnce_data();
    void tagHotKeyWrapsAtOnce();
    void escapeInThePickerChangesNothing();
    void wordpadWithItsApplicationKeys_data();
    void wordpadWithItsApplicationKeys();
    void runIsStoredInTheRegistryAsStrings_data();
    void runIsStoredInTheRegistryAsStrings();
    void libraryInTheRegistryIsLoaded();
    void startupEntryFollowsTheOption_data();
    void startupEntryFollowsTheOption();
    void secondStartSaysItRunsAndEnds();
    void toolPrintsWhatTheLinuxToolPrints_data();
    void toolPrintsWhatTheLinuxToolPrints();
    // Last: under Wine it leaves a queue of activations behind when it fails.
    void heldHotKeyWrapsOnce();

private:
    QString Probe(const QStringList &Arguments, int *ExitCode = nullptr) const;
    Front Foreground() const;
    QList<WindowsWindow> Windows(bool Hidden = false) const;
    QString ControlText(const QString &Class) const;
    bool ActivateTarget(const QString &XWindow, const QString &Class) const;
    bool ReplaceTextAndSelectAll(const QString &XWindow, const QString &Class,
                                 const QString &ControlClass, const QString &Text) const;
    bool SelectInNotepad(const QString &Text) const;
    // A window of quilltag.exe titled Quilltag (the picker, or a message box) has the keys.
    bool QuilltagInFront(int Milliseconds) const;
    bool WaitForPicker() const;
    // A first run reads the default library at the first showing of the picker; its tag hot
    // keys are taken once the picker closes.
    bool ShowPickerOnce();
    bool PickerShown() const;
    QString ClipboardText() const;
    bool SetClipboardText(const QString &Text) const;
    // Saves what the clipboard holds now into the test's folder; the file's Windows path.
    QString SaveClipboard(const QString &Name) const;
    // Empty when the clipboard holds what Saved holds, byte for byte; else what differs.
    QString ClipboardDifferences(const QString &Saved) const;
    bool Reg(const QStringList &Arguments) const;
    RegistryValues RegQuery(const QString &Key) const;
    bool StoreValue(const QString &Key, const QString &Name, const QString &Value) const;

    bool StartApp();
    // Ends the program the orderly way: Exit in its tray menu, in Wine's own tray window.
    bool ExitFromTray();
    // Ends the program as a logoff does.
    bool EndSession();
    bool WaitForAppEnd();
    void StopApp();
    bool StartWordpad();

    QString Build;
    QString AppPath;
    QString ToolPath;
    QString ProbePath;
    QTemporaryDir Folder;
    std::unique_ptr<QProcess> Notepad;
    std::unique_ptr<QProcess> Wordpad;
    std::unique_ptr<QProcess> App;
    QString NotepadWindow;
    QString WordpadWindow;
};

QString tst_E2EWine::Probe(const QStringList &Arguments, int *ExitCode) const
{
    const Ran ran = RunWindows(QStringList{ProbePath} + Arguments);
    if (ExitCode)
        *ExitCode = ran.ExitCode;
    if (ran.ExitCode != 0 && !ExitCode)
        return QString();
    return QString::fromUtf8(ran.Out + (ran.ExitCode != 0 ? ran.Err : QByteArray()));
}

Front tst_E2EWine::Foreground() const
{
    int exitCode = -1;
    QString line = Probe({QStringLiteral("focus")}, &exitCode);
    if (exitCode != 0) {
        qWarning("wine_probe focus failed (%d): %s", exitCode, qPrintable(line));
        return {};
    }
    if (line.endsWith(u'\n'))
        line.chop(1);
    const QStringList fields = line.split(u'\t');
    if (fields.size() < 4)
        return {};
    return {fields[0], fields[1], fields[2], fields[3]};
}

QList<WindowsWindow> tst_E2EWine::Windows(bool Hidden) const
{
    QList<WindowsWindow> windows;
    const QString listing =
        Probe({Hidden ? QStringLiteral("all-windows") : QStringLiteral("windows")});
    for (const QString &line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 6)
            continue;
        // "WxH+X+Y", with signed places.
        QRect place;
        const qsizetype cross = fields[4].indexOf(u'x');
        const qsizetype sign = fields[4].indexOf(QRegularExpression(QStringLiteral("[+-]")));
        const qsizetype second =
            fields[4].indexOf(QRegularExpression(QStringLiteral("[+-]")), sign + 1);
        if (cross > 0 && sign > cross && second > sign)
            place = QRect(fields[4].mid(sign, second - sign).toInt(), fields[4].mid(second).toInt(),
                          fields[4].left(cross).toInt(),
                          fields[4].mid(cross + 1, sign - cross - 1).toInt());
        windows << WindowsWindow{fields[1], fields[2], fields[3] == u"shown", place, fields[5]};
    }
    return windows;
}

QString tst_E2EWine::ControlText(const QString &Class) const
{
    return Probe({QStringLiteral("text"), Class});
}

bool tst_E2EWine::ActivateTarget(const QString &XWindow, const QString &Class) const
{
    // The keys go where the X focus is, which Wine turns into the foreground window. A request
    // that arrives while Wine moves its own windows can be lost, so it is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), XWindow});
        if (QTest::qWaitFor(
                [&] { return ActiveWindow() == XWindow && Foreground().Class == Class; }, 3000))
            return true;
    }
    const Front front = Foreground();
    qWarning("%s did not come to the front: the X server's active window is %s, Windows' "
             "foreground is %s (%s, focus on %s)",
             qPrintable(Class), qPrintable(ActiveWindow()), qPrintable(front.Class),
             qPrintable(front.Program), qPrintable(front.FocusClass));
    return false;
}

bool tst_E2EWine::ReplaceTextAndSelectAll(const QString &XWindow, const QString &Class,
                                          const QString &ControlClass, const QString &Text) const
{
    if (!ActivateTarget(XWindow, Class))
        return false;
    Key(QStringLiteral("ctrl+a"));
    // Typing replaces what Ctrl+A selected.
    Type(Text);
    if (!QTest::qWaitFor([&] { return ControlText(ControlClass) == Text; }, 5000)) {
        qWarning("typed \"%s\", but %s holds \"%s\"", qPrintable(Text), qPrintable(ControlClass),
                 qPrintable(ControlText(ControlClass)));
        return false;
    }
    Key(QStringLiteral("ctrl+a"));
    // RichEdit counts the end of its last paragraph in a whole selection.
    QString selection;
    if (QTest::qWaitFor(
            [&] {
                selection = Probe({QStringLiteral("selection"), ControlClass}).trimmed();
                const QStringList ends = selection.split(u' ');
                return ends.size() == 2 && ends[0] == u"0" && ends[1].toInt() >= Text.size();
            },
            5000))
        return true;
    qWarning("Ctrl+A selected %s of \"%s\"", qPrintable(selection), qPrintable(Text));
    return false;
}

bool tst_E2EWine::SelectInNotepad(const QString &Text) const
{
    return ReplaceTextAndSelectAll(NotepadWindow, QStringLiteral("Notepad"), QStringLiteral("Edit"),
                                   Text);
}

bool tst_E2EWine::QuilltagInFront(int Milliseconds) const
{
    // In front for Windows, and for the X server too, where the keys are pressed: Wine moves
    // the X focus after the foreground.
    return QTest::qWaitFor(
        [&] {
            const Front front = Foreground();
            return front.Program == u"quilltag.exe" && front.Title == u"Quilltag" &&
                   Run(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s}).trimmed() ==
                       "Quilltag";
        },
        Milliseconds);
}

bool tst_E2EWine::WaitForPicker() const
{
    return QuilltagInFront(10000);
}

bool tst_E2EWine::ShowPickerOnce()
{
    if (!SelectInNotepad(u"first"_s))
        return false;
    Key(u"F12"_s);
    if (!WaitForPicker())
        return false;
    Key(u"Escape"_s);
    return QTest::qWaitFor([&] { return !PickerShown(); }, 5000) &&
           ActivateTarget(NotepadWindow, u"Notepad"_s);
}

bool tst_E2EWine::PickerShown() const
{
    for (const WindowsWindow &window : Windows()) {
        if (window.Program == u"quilltag.exe" && window.Title == u"Quilltag")
            return true;
    }
    return false;
}

QString tst_E2EWine::ClipboardText() const
{
    return Probe({QStringLiteral("clip-get")});
}

bool tst_E2EWine::SetClipboardText(const QString &Text) const
{
    int exitCode = -1;
    Probe({QStringLiteral("clip-text"), Text}, &exitCode);
    return exitCode == 0 && ClipboardText() == Text;
}

QString tst_E2EWine::SaveClipboard(const QString &Name) const
{
    const QString file = WindowsPath(Folder.filePath(Name));
    int exitCode = -1;
    Probe({QStringLiteral("clip-save"), file}, &exitCode);
    return exitCode == 0 ? file : QString();
}

QString tst_E2EWine::ClipboardDifferences(const QString &Saved) const
{
    int exitCode = -1;
    const QString differences = Probe({QStringLiteral("clip-compare"), Saved}, &exitCode);
    return exitCode == 0 ? QString() : differences.trimmed();
}

bool tst_E2EWine::Reg(const QStringList &Arguments) const
{
    return RunWindows(QStringList{QStringLiteral("reg")} + Arguments).ExitCode == 0;
}

RegistryValues tst_E2EWine::RegQuery(const QString &Key) const
{
    const Ran ran =
        RunWindows({QStringLiteral("reg"), QStringLiteral("query"), Key, QStringLiteral("/s")});
    return ran.ExitCode == 0 ? ParseRegQuery(ran.Out) : RegistryValues();
}

bool tst_E2EWine::StoreValue(const QString &Key, const QString &Name, const QString &Value) const
{
    // Every value of the store is a string, as the program writes them.
    return Reg({QStringLiteral("add"), Key.isEmpty() ? StoreKey : StoreKey + u'\\' + Key,
                QStringLiteral("/v"), Name, QStringLiteral("/t"), QStringLiteral("REG_SZ"),
                QStringLiteral("/d"), Value, QStringLiteral("/f")});
}

bool tst_E2EWine::StartApp()
{
    App = std::make_unique<QProcess>();
    App->start(QStringLiteral(QUILLTAG_WINE_RUN), {AppPath});
    if (!App->waitForStarted())
        return false;
    // Its tray icon's window is made once the hot keys are taken.
    return QTest::qWaitFor(
               [&] {
                   if (App->state() != QProcess::Running)
                       return true;
                   for (const WindowsWindow &window : Windows(true)) {
                       if (window.Program == u"quilltag.exe" &&
                           window.Class.endsWith(u"TrayIconMessageWindowClass"))
                           return true;
                   }
                   return false;
               },
               30000) &&
           App->state() == QProcess::Running;
}

bool tst_E2EWine::WaitForAppEnd()
{
    if (!App->waitForFinished(20000))
        return false;
    return App->exitStatus() == QProcess::NormalExit && App->exitCode() == 0;
}

bool tst_E2EWine::ExitFromTray()
{
    if (!App || App->state() != QProcess::Running)
        return false;
    // Without a tray host on the X server, Wine's explorer shows the icons in a window of its own.
    const QString tray =
        WaitForWindow(QStringLiteral("^Wine System Tray$"), QStringLiteral("--name"));
    if (tray.isEmpty())
        return false;
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), tray});
    const QRect inside = WindowGeometry(tray);
    // The program's icon is the first and only one.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(inside.left() + 10),
         QString::number(inside.top() + 10), QStringLiteral("click"), QStringLiteral("3")});
    QRect menu;
    const bool opened = QTest::qWaitFor(
        [&] {
            for (const WindowsWindow &window : Windows()) {
                if (window.Program == u"quilltag.exe" && window.Class.contains(u"Popup"))
                    menu = window.Place;
            }
            return !menu.isNull();
        },
        5000);
    if (!opened)
        return false;
    // Exit is the menu's last item; the menu takes no keys under Wine, so it is clicked.
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(menu.center().x()),
         QString::number(menu.bottom() - 13), QStringLiteral("click"), QStringLiteral("1")});
    return WaitForAppEnd();
}

bool tst_E2EWine::EndSession()
{
    int exitCode = -1;
    const QString told =
        Probe({QStringLiteral("end-session"), QStringLiteral("quilltag.exe")}, &exitCode);
    if (exitCode != 0)
        qWarning("the end of the session: %s", qPrintable(told.trimmed()));
    return exitCode == 0 && WaitForAppEnd();
}

void tst_E2EWine::StopApp()
{
    if (!App)
        return;
    if (App->state() == QProcess::Running && !ExitFromTray()) {
        qWarning("quilltag.exe did not end from its tray menu: ended by its id");
        App->kill();
        App->waitForFinished();
    }
    const QByteArray log = App->readAllStandardError();
    if (QTest::currentTestFailed() && !log.isEmpty())
        qWarning("quilltag.exe wrote:\n%s", log.constData());
    App.reset();
}

bool tst_E2EWine::StartWordpad()
{
    if (Wordpad && Wordpad->state() == QProcess::Running && !WordpadWindow.isEmpty())
        return true;
    Wordpad = std::make_unique<QProcess>();
    Wordpad->start(QStringLiteral(QUILLTAG_WINE_RUN),
                   {QStringLiteral("C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe")});
    if (!Wordpad->waitForStarted())
        return false;
    return QTest::qWaitFor(
               [&] {
                   WordpadWindow = WaitForWindow(QStringLiteral("wordpad.exe"));
                   return !WordpadWindow.isEmpty() || Wordpad->state() != QProcess::Running;
               },
               30000) &&
           !WordpadWindow.isEmpty();
}

void tst_E2EWine::initTestCase()
{
    if (!qEnvironmentVariableIsSet("QUILLTAG_WINDOWS_BUILD"))
        QSKIP("QUILLTAG_WINDOWS_BUILD names no Windows build (scripts/windows-build.sh makes one)");
    Build = QDir::current().absoluteFilePath(qEnvironmentVariable("QUILLTAG_WINDOWS_BUILD"));
    AppPath = QDir::cleanPath(Build + u"/src/app/quilltag.exe"_s);
    ToolPath = QDir::cleanPath(Build + u"/src/tool/quilltag-tool.exe"_s);
    ProbePath = QDir::cleanPath(Build + u"/tests/windows/wine_probe.exe"_s);
    for (const QString &program : {AppPath, ToolPath, ProbePath})
        QVERIFY2(QFileInfo(program).isFile(),
                 qPrintable(u"QUILLTAG_WINDOWS_BUILD has no "_s + program));
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsSet("WINEPREFIX"),
             "run under tests/e2e/windows/run-wine-desktop.sh");
    QVERIFY(Folder.isValid());

    Notepad = std::make_unique<QProcess>();
    Notepad->start(QStringLiteral(QUILLTAG_WINE_RUN), {QStringLiteral("notepad")});
    QVERIFY(Notepad->waitForStarted());
    // A fresh prefix starts its explorer first, which can take a while.
    const bool shown = QTest::qWaitFor(
        [&] {
            NotepadWindow = WaitForWindow(QStringLiteral("notepad.exe"));
            return !NotepadWindow.isEmpty() || Notepad->state() != QProcess::Running;
        },
        30000);
    QVERIFY2(shown && !NotepadWindow.isEmpty(), "Wine's notepad did not show");
}

void tst_E2EWine::init()
{
    QVERIFY(DesktopBeforeTest());
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift")});
    // Each test starts as a first run: no store and no start-up entry of an earlier one.
    Reg({QStringLiteral("delete"), StoreKey, QStringLiteral("/f")});
    Reg({QStringLiteral("delete"), RunKey, QStringLiteral("/v"), RunValue, QStringLiteral("/f")});
    QVERIFY(RegQuery(StoreKey).isEmpty());
}

void tst_E2EWine::cleanup()
{
    DesktopAfterTest();
    Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+shift+b")});
    StopApp();
}

void tst_E2EWine::cleanupTestCase()
{
    for (std::unique_ptr<QProcess> *target : {&Wordpad, &Notepad}) {
        if (!*target)
            continue;
        (*target)->kill();
        (*target)->waitForFinished();
    }
}

namespace {

// One format in wine_probe's clipboard file: a header line, the bytes, a line break.
QByteArray ClipFormat(unsigned Id, const QByteArray &Name, const QByteArray &Bytes)
{
    return "FORMAT " + QByteArray::number(Id) + " 1 " + QByteArray::number(Bytes.size()) + ' ' +
           Name + '\n' + Bytes + '\n';
}

// What a program that copies a picture with its caption leaves: text, a picture of 2 x 2
// pixels and a format registered under its own name.
QByteArray MixedClipboard()
{
    const QString caption = u"a caption"_s;
    QByteArray text(reinterpret_cast<const char *>(caption.utf16()), (caption.size() + 1) * 2);
    QByteArray picture(40, '\0');
    const auto put = [&picture](int At, quint32 Value, int Size) {
        for (int i = 0; i < Size; ++i)
            picture[At + i] = char((Value >> (8 * i)) & 0xFF);
    };
    put(0, 40, 4); // BITMAPINFOHEADER: its size, width, height, planes, 32 bits a pixel
    put(4, 2, 4);
    put(8, 2, 4);
    put(12, 1, 2);
    put(14, 32, 2);
    put(20, 16, 4);
    picture += QByteArray::fromHex("102030004050600070809000a0b0c000");
    return ClipFormat(13, "#13", text) + ClipFormat(8, "#8", picture) +
           ClipFormat(0xC000, "Quilltag Test Caption Format", "caption\0data");
}

} // namespace

void tst_E2EWine::f12PicksAndInserts_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");
    // The first showing of a first run brings the default library, on group 0 and its tag 0.
    QTest::newRow("Enter, text on the clipboard")
        << u"text"_s << QStringList{u"Return"_s} << u"<strong>hello</strong>"_s;
    // Group 0, then its tag 2, Bold.
    QTest::newRow("slot keys, a picture on the clipboard")
        << u"picture"_s << QStringList{u"0"_s, u"2"_s} << u"<b>hello</b>"_s;
    QTest::newRow("Enter, text, a picture and a format of a program's own")
        << u"mixed"_s << QStringList{u"Return"_s} << u"<strong>hello</strong>"_s;
}

void tst_E2EWine::f12PicksAndInserts()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    QVERIFY(StartApp());
    const QString userText = u"the user's clipboard"_s;
    int exitCode = -1;
    if (clipboard == u"picture") {
        Probe({u"clip-dib"_s, u"64"_s, u"48"_s}, &exitCode);
        QCOMPARE(exitCode, 0);
    } else if (clipboard == u"mixed") {
        QFile mixed(Folder.filePath(u"mixed.clip"_s));
        QVERIFY(mixed.open(QIODevice::WriteOnly));
        mixed.write(MixedClipboard());
        mixed.close();
        Probe({u"clip-load"_s, WindowsPath(mixed.fileName())}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(ClipboardText(), u"a caption"_s);
    } else {
        QVERIFY(SetClipboardText(userText));
    }
    // As Windows holds it, with the formats it makes of the ones put there.
    const QString saved = SaveClipboard(u"before.clip"_s);
    QVERIFY(!saved.isEmpty());
    QVERIFY(SelectInNotepad(u"hello"_s));
    Key(u"F12"_s);
    QVERIFY2(WaitForPicker(), "the picker did not come to the front");
    for (const QString &key : keys)
        Key(key);
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(u"Edit"_s), expected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Foreground().Class, u"Notepad"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardDifferences(saved), QString(), 5000);
    if (clipboard == u"text")
        QCOMPARE(ClipboardText(), userText);
}

void tst_E2EWine::tagHotKeyWrapsAtOnce_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    // The default library gives Strong the hot key Ctrl+Alt+B.
    QTest::newRow("Ctrl+Alt+B") << u"ctrl+alt+b"_s << u"<strong>direct</strong>"_s;
    // With Shift, the tag's lines; Notepad's line breaks are CR LF.
    QTest::newRow("Ctrl+Alt+Shift+B")
        << u"ctrl+alt+shift+b"_s << u"<strong>\r\ndirect\r\n</strong>\r\n"_s;
}

void tst_E2EWine::tagHotKeyWrapsAtOnce()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QVERIFY(StartApp());
    QVERIFY(ShowPickerOnce());
    QVERIFY(SetClipboardText(u"kept"_s));
    QVERIFY(SelectInNotepad(u"direct"_s));
    Key(keys);
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(u"Edit"_s), expected, 10000);
    QVERIFY2(!PickerShown(), "a tag hot key opened the picker");
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardText(), u"kept"_s, 5000);
    QCOMPARE(Foreground().Class, u"Notepad"_s);
}

void tst_E2EWine::escapeInThePickerChangesNothing()
{
    QVERIFY(StartApp());
    QVERIFY(SetClipboardText(u"kept"_s));
    const QString saved = SaveClipboard(u"kept.clip"_s);
    QVERIFY(!saved.isEmpty());
    QVERIFY(SelectInNotepad(u"untouched"_s));
    Key(u"F12"_s);
    QVERIFY2(WaitForPicker(), "the picker did not come to the front");
    Key(u"Escape"_s);
    QTRY_COMPARE_WITH_TIMEOUT(Foreground().Class, u"Notepad"_s, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardDifferences(saved), QString(), 5000);
    QCOMPARE(ClipboardText(), u"kept"_s);
    QCOMPARE(ControlText(u"Edit"_s), u"untouched"_s);
    QVERIFY(!PickerShown());
}

void tst_E2EWine::wordpadWithItsApplicationKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("tag hot key") << QStringList{u"ctrl+alt+b"_s};
    QTest::newRow("picker") << QStringList{u"F12"_s, u"Return"_s};
}

void tst_E2EWine::wordpadWithItsApplicationKeys()
{
    QFETCH(QStringList, keys);
    // Written by hand, as a user does: the program only reads this key.
    QVERIFY(StoreValue(u"Application Keys"_s, WordpadClass, u"ctrl+shift"_s));
    QVERIFY(StartApp());
    QVERIFY(ShowPickerOnce());
    QVERIFY2(StartWordpad(), "Wine's wordpad did not show");
    QVERIFY(SetClipboardText(u"kept"_s));
    const QString control = u"RichEdit20W"_s;
    QVERIFY(ReplaceTextAndSelectAll(WordpadWindow, WordpadClass, control, u"pad text"_s));
    Key(keys.first());
    if (keys.size() > 1) {
        QVERIFY2(WaitForPicker(), "the picker did not come to the front");
        Key(keys[1]);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(control), u"<strong>pad text</strong>"_s, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Foreground().Class, WordpadClass, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardText(), u"kept"_s, 5000);
}

void tst_E2EWine::runIsStoredInTheRegistryAsStrings_data()
{
    QTest::addColumn<bool>("logoff");
    QTest::newRow("Exit in the tray menu") << false;
    // Windows asks each top-level window, then tells it; the program ends afterwards.
    QTest::newRow("end of the session") << true;
}

void tst_E2EWine::runIsStoredInTheRegistryAsStrings()
{
    QFETCH(bool, logoff);
    QVERIFY(StartApp());
    // The picker shown once, as in a user's run.
    QVERIFY(SelectInNotepad(u"once"_s));
    Key(u"F12"_s);
    QVERIFY(WaitForPicker());
    Key(u"Escape"_s);
    QTRY_COMPARE_WITH_TIMEOUT(Foreground().Class, u"Notepad"_s, 5000);
    // At a logoff the store counts even where the program is not done yet: Windows ends what
    // has not ended once the session's messages are answered.
    bool ended = true;
    if (logoff)
        ended = EndSession();
    else
        QVERIFY2(ExitFromTray(), "quilltag.exe did not end from its tray menu");

    const RegistryValues store = RegQuery(StoreKey);
    const QString top = u"HKEY_CURRENT_USER\\Software\\Velmora\\Quilltag"_s;
    const auto value = [&](const QString &Key, const QString &Name) {
        return store.value(Key.isEmpty() ? top : top + u'\\' + Key).value(Name);
    };
    using Value = QPair<QString, QString>;
    QCOMPARE(value(QString(), u"@Path"_s), Value(u"REG_SZ"_s, WindowsPath(AppPath)));
    QCOMPARE(value(u"Tags"_s, u"Saved"_s), Value(u"REG_SZ"_s, u"1"_s));
    QCOMPARE(value(u"Tags\\0"_s, u"N"_s), Value(u"REG_SZ"_s, u"Text style"_s));
    QCOMPARE(value(u"Tags\\0\\0"_s, u"N"_s), Value(u"REG_SZ"_s, u"Strong"_s));
    QCOMPARE(value(u"Tags\\0\\0"_s, u"K"_s), Value(u"REG_SZ"_s, u"49218"_s)); // Ctrl+Alt+B
    QCOMPARE(value(u"Tags\\0\\0\\T"_s, u"T"_s), Value(u"REG_SZ"_s, u"strong"_s));
    QCOMPARE(value(u"Options"_s, u"Hot Keys"_s), Value(u"REG_SZ"_s, u"1"_s));
    QCOMPARE(value(u"Options"_s, u"Activate Hot Key"_s), Value(u"REG_SZ"_s, u"123"_s)); // F12
    QCOMPARE(value(u"Options"_s, u"Auto Run"_s), Value(u"REG_SZ"_s, u"1"_s));
    QVERIFY(store.contains(top + u"\\Window"_s));
    QVERIFY(store.contains(top + u"\\Find"_s));
    int values = 0;
    for (auto key = store.cbegin(); key != store.cend(); ++key) {
        for (auto entry = key->cbegin(); entry != key->cend(); ++entry, ++values)
            QVERIFY2(entry->first == u"REG_SZ",
                     qPrintable(key.key() + u'\\' + entry.key() + u" is "_s + entry->first));
    }
    // The whole default library: its groups, their tags, and the options.
    QVERIFY2(values > 300, qPrintable(QString::number(values)));
    QVERIFY2(ended, "quilltag.exe stored its run but did not end with the session");
}

void tst_E2EWine::libraryInTheRegistryIsLoaded()
{
    // A library as an earlier run stored it: group 0 with one tag, kbd on Ctrl+Alt+Q.
    QVERIFY(StoreValue(u"Tags\\0"_s, u"N"_s, u"Mine"_s));
    QVERIFY(StoreValue(u"Tags\\0\\0"_s, u"N"_s, u"Keyboard"_s));
    QVERIFY(StoreValue(u"Tags\\0\\0"_s, u"K"_s, QString::number(0x4000 | 0x8000 | 'Q')));
    QVERIFY(StoreValue(u"Tags\\0\\0\\T"_s, u"T"_s, u"kbd"_s));
    // Stored, so the default library is not read instead.
    QVERIFY(StoreValue(u"Tags"_s, u"Saved"_s, u"1"_s));
    QVERIFY(StartApp());
    QVERIFY(SelectInNotepad(u"typed"_s));
    Key(u"ctrl+alt+q"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(u"Edit"_s), u"<kbd>typed</kbd>"_s, 10000);
    // The picker shows the stored library's only group.
    QVERIFY(SelectInNotepad(u"picked"_s));
    Key(u"F12"_s);
    QVERIFY(WaitForPicker());
    Key(u"Return"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(u"Edit"_s), u"<kbd>picked</kbd>"_s, 10000);
}

void tst_E2EWine::startupEntryFollowsTheOption_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_E2EWine::startupEntryFollowsTheOption()
{
    QFETCH(bool, on);
    QVERIFY(StoreValue(u"Options"_s, u"Auto Run"_s, on ? u"1"_s : u"0"_s));
    // Off, the entry of an earlier run with the option on must go.
    if (!on)
        QVERIFY(Reg({u"add"_s, RunKey, u"/v"_s, RunValue, u"/t"_s, u"REG_SZ"_s, u"/d"_s,
                     u"\"C:\\earlier\\quilltag.exe\""_s, u"/f"_s}));
    QVERIFY(StartApp());
    QVERIFY2(ExitFromTray(), "quilltag.exe did not end from its tray menu");
    const auto entries = RegQuery(RunKey).value(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s);
    if (on) {
        QCOMPARE(entries.value(RunValue),
                 qMakePair(u"REG_SZ"_s, u'"' + WindowsPath(AppPath) + u'"'));
    } else {
        QVERIFY2(!entries.contains(RunValue), qPrintable(entries.value(RunValue).second));
    }
}

void tst_E2EWine::secondStartSaysItRunsAndEnds()
{
    QVERIFY(StartApp());
    QVERIFY(ShowPickerOnce());
    QProcess second;
    second.start(QStringLiteral(QUILLTAG_WINE_RUN), {AppPath});
    QVERIFY(second.waitForStarted());
    // A second start that did not end is ended by its id, its box with it.
    const auto endSecond = qScopeGuard([&] {
        if (second.state() == QProcess::NotRunning)
            return;
        second.kill();
        second.waitForFinished();
    });
    // It tells the user in a box of its own, in front.
    QVERIFY2(QuilltagInFront(20000), "the second start showed nothing");
    Key(u"Return"_s);
    QVERIFY2(second.waitForFinished(20000), "the second start did not end");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(second.readAllStandardError().contains("Quilltag is already running."),
             "the second start did not say why it ended");
    QCOMPARE(App->state(), QProcess::Running);
    // The first one's hot keys still work.
    QVERIFY(SelectInNotepad(u"still"_s));
    Key(u"ctrl+alt+b"_s);
    QTRY_COMPARE_WITH_TIMEOUT(ControlText(u"Edit"_s), u"<strong>still</strong>"_s, 10000);
}

void tst_E2EWine::toolPrintsWhatTheLinuxToolPrints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // Texts for people may end their lines as a Windows console does; composed text is pasted
    // as it is, so its bytes count.
    QTest::addColumn<bool>("exact");
    const QString file = u"FILE"_s;
    QTest::newRow("check") << QStringList{u"check"_s, file} << QByteArray() << false;
    QTest::newRow("listing") << QStringList{u"listing"_s, file} << QByteArray() << false;
    QTest::newRow("listing of a group")
        << QStringList{u"listing"_s, file, u"--group"_s, u"1"_s} << QByteArray() << false;
    QTest::newRow("listing of a tag, upper case")
        << QStringList{u"listing"_s, file, u"--tag"_s, u"0"_s, u"G"_s, u"--case"_s, u"upper"_s}
        << QByteArray() << false;
    QTest::newRow("not a tag file") << QStringList{u"check"_s, u"PLAIN"_s} << QByteArray() << false;
    QTest::newRow("compose") << QStringList{u"compose"_s, file, u"0"_s, u"0"_s}
                             << QByteArray("two\nlines") << true;
    QTest::newRow("compose with Shift and CR LF")
        << QStringList{u"compose"_s, file, u"0"_s, u"0"_s, u"--shift"_s, u"--crlf"_s}
        << QByteArray("two\nlines") << true;
}

void tst_E2EWine::toolPrintsWhatTheLinuxToolPrints()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(bool, exact);
    QFile plain(Folder.filePath(u"plain.txt"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a library\n");
    plain.close();
    QStringList onLinux = arguments;
    QStringList onWindows = arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString path = arguments[i] == u"FILE"    ? QStringLiteral(QUILLTAG_DEFAULT_TAG_FILE)
                             : arguments[i] == u"PLAIN" ? plain.fileName()
                                                        : QString();
        if (path.isEmpty())
            continue;
        onLinux[i] = path;
        onWindows[i] = WindowsPath(path);
    }
    const Ran linux = RunLinux(QStringLiteral(QUILLTAG_TOOL), onLinux, input);
    const Ran windows = RunWindows(QStringList{ToolPath} + onWindows, input);
    QVERIFY(linux.Finished);
    QVERIFY(windows.Finished);
    QCOMPARE(windows.ExitCode, linux.ExitCode);
    QByteArray printed = windows.Out;
    if (!exact)
        printed.replace("\r\n", "\n");
    QCOMPARE(printed, linux.Out);
}

void tst_E2EWine::heldHotKeyWrapsOnce()
{
    QVERIFY(StartApp());
    QVERIFY(ShowPickerOnce());
    QVERIFY(SetClipboardText(u"kept"_s));
    QVERIFY(SelectInNotepad(u"held"_s));
    // The X server's own key events, to see the held key repeat.
    QProcess keys;
    keys.start(u"stdbuf"_s, {u"-oL"_s, u"xinput"_s, u"test-xi2"_s, u"--root"_s});
    QVERIFY2(keys.waitForStarted(), "xinput did not start");
    QByteArray seen;
    Run(u"xdotool"_s, {u"keydown"_s, u"ctrl+alt+b"_s});
    // The activation has begun once the program takes the clipboard from the user.
    const bool began = QTest::qWaitFor([&] { return ClipboardText() != u"kept"; }, 5000);
    // The user's hand stays on the keys until the X server repeats the key (after 660 ms), as a
    // held key does, and lets go within the program's wait for the hot key's release (1500 ms),
    // after which it plays its keys anyway, as on X11.
    const bool repeated = QTest::qWaitFor(
        [&] {
            seen += keys.readAllStandardOutput();
            return seen.contains("flags: repeat");
        },
        5000);
    keys.kill();
    keys.waitForFinished();
    // The letter first: xdotool lets go of a chord's keys in its order, 12 ms apart, and a
    // repeat of B that came after Ctrl and Alt were up would type a b in notepad, as the user's
    // own keyboard would.
    Run(u"xdotool"_s, {u"keyup"_s, u"b"_s});
    Run(u"xdotool"_s, {u"keyup"_s, u"ctrl+alt"_s});
    QVERIFY2(began, "the held hot key started nothing");
    QVERIFY2(repeated, "the X server did not repeat the held key");
    QTRY_VERIFY_WITH_TIMEOUT(ControlText(u"Edit"_s) != u"held", 10000);
    // Repeated activations would follow one another from here: the text is read until it has
    // stayed the same for 3 s.
    QString text = ControlText(u"Edit"_s);
    int changes = 0;
    const QDeadlineTimer overall(60000);
    while (!overall.hasExpired() &&
           QTest::qWaitFor([&] { return ControlText(u"Edit"_s) != text; }, 3000)) {
        text = ControlText(u"Edit"_s);
        ++changes;
    }
    QCOMPARE(text, u"<strong>held</strong>"_s);
    QCOMPARE(changes, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ClipboardText(), u"kept"_s, 5000);
}

QTEST_GUILESS_MAIN(tst_E2EWine)
#include "tst_e2e_wine.moc"
