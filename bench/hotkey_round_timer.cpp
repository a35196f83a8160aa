// SPDX-License-Identifier: GPL-3.0-or-later
// The editor of the desktops benchmark and its stopwatch in one: a plain Qt text window that
// selects its own text, has a tag hot key pressed (xdotool on X11, wayland_hands on Wayland, a
// remote-desktop session of mutter's on GNOME, whose settings daemon runs the shortcut),
// and times from the key to the wrapped text in itself and on to the user's clipboard given
// back. With a program named last, the hot keys run "PROGRAM --trigger ..." instead, as a
// wlroots compositor's bindings do. Prints one line per round: "<ms to the text> <ms to the
// clipboard>", -1 when it never came.
// Under Wine ("relay") the keys are pressed on the Linux side: it asks for each on its standard
// output ("key ctrl+alt+b") and times from the answer on its standard input, sent once xdotool
// has given the key to the X server.
// Usage: hotkey_round_timer ROUNDS xdotool|gnome|relay|HANDS_PROGRAM [TRIGGER_PROGRAM]

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

// The remote-desktop session that presses GNOME's keys exists on Linux only.
#ifdef Q_OS_LINUX
#include "platform/gnome/MutterRemoteDesktop.h"
#endif

namespace {

const QString UsersClipboard = QStringLiteral("the user's clipboard");

// The answers read from the relay so far: one a key pressed.
std::atomic<int> RelayAnswers = 0;

// Presses key combinations as the user would, and returns once the display server has them.
class Hands
{
public:
    Hands(const QString &Program, const QString &Trigger)
        : UseXdotool(Program == u"xdotool"), UseRelay(Program == u"relay"), TriggerProgram(Trigger)
    {
        if (UseXdotool)
            return;
        if (UseRelay) {
            // Read on a thread of its own, so that this window keeps answering the program
            // meanwhile.
            std::thread([] {
                char line[64];
                while (std::fgets(line, sizeof line, stdin))
                    ++RelayAnswers;
            }).detach();
            return;
        }
#ifdef Q_OS_LINUX
        if (Program == u"gnome") {
            Gnome = std::make_unique<MutterRemoteDesktop>();
            Gnome->Open();
            // The shell starts in its overview, where keys go to its search.
            Chord({0xFF1B});
            return;
        }
#endif
        Process.start(Program, {});
        Process.waitForStarted();
        Answer(); // "ready"
    }
    ~Hands()
    {
        // The end of its input lets go of every key and ends it.
        Process.closeWriteChannel();
        Process.waitForFinished(3000);
    }
    Hands(const Hands &) = delete;
    Hands &operator=(const Hands &) = delete;
    void Key(const QString &Combination)
    {
        const QStringList trigger =
            Combination == u"F12" ? QStringList{QStringLiteral("activate")}
            : Combination == u"ctrl+alt+b"
                ? QStringList{QStringLiteral("tag"), QStringLiteral("0"), QStringLiteral("0")}
                : QStringList();
        // Started and left to run, as the compositor does: waiting for it here would keep
        // this window from handing its clipboard to the program meanwhile.
        if (!TriggerProgram.isEmpty() && !trigger.isEmpty()) {
            QProcess::startDetached(TriggerProgram,
                                    QStringList{QStringLiteral("--trigger")} + trigger);
            return;
        }
        if (UseXdotool) {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), Combination});
            return;
        }
        if (UseRelay) {
            const int before = RelayAnswers;
            std::printf("key %s\n", qPrintable(Combination));
            std::fflush(stdout);
            QElapsedTimer waited;
            waited.start();
            while (RelayAnswers == before && waited.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            return;
        }
#ifdef Q_OS_LINUX
        if (Gnome) {
            // Control_L, Alt_L and b; Return.
            Chord(Combination == u"ctrl+alt+b" ? QList<quint32>{0xFFE3, 0xFFE9, 'b'}
                                               : QList<quint32>{0xFF0D});
            return;
        }
#endif
        Process.write(QStringLiteral("key %1\n").arg(Combination).toUtf8());
        Answer();
    }

private:
#ifdef Q_OS_LINUX
    void Chord(const QList<quint32> &KeySyms)
    {
        for (const quint32 keySym : KeySyms)
            Gnome->Key(keySym, true);
        for (auto key = KeySyms.crbegin(); key != KeySyms.crend(); ++key)
            Gnome->Key(*key, false);
    }
#endif
    QByteArray Answer()
    {
        while (!Process.canReadLine() && Process.waitForReadyRead(5000)) {
        }
        return Process.readLine();
    }

    bool UseXdotool;
    bool UseRelay;
    QString TriggerProgram;
    QProcess Process;
#ifdef Q_OS_LINUX
    std::unique_ptr<MutterRemoteDesktop> Gnome;
#endif
};

bool WaitFor(const std::function<bool()> &Done, int Milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!Done()) {
        if (waited.elapsed() > Milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fputs("usage: hotkey_round_timer ROUNDS xdotool|gnome|relay|HANDS_PROGRAM "
                   "[TRIGGER_PROGRAM]\n",
                   stderr);
        return 2;
    }
    const int rounds = QString::fromLocal8Bit(argv[1]).toInt();
    Hands hands(QString::fromLocal8Bit(argv[2]),
                argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Quilltag benchmark editor"));
    editor.resize(600, 300);
    editor.show();
    if (!QTest::qWaitForWindowExposed(&editor, 10000)) {
        std::fputs("hotkey_round_timer: the editor was not shown\n", stderr);
        return 1;
    }
    // Without a tray the program says so in a window of its own a moment after it starts,
    // which Enter closes: the rounds begin once this window has kept the focus a while.
    int keptFor = 0;
    for (int look = 0; look < 40 && keptFor < 6; ++look) {
        QTest::qWait(250);
        keptFor = editor.isActiveWindow() ? keptFor + 1 : 0;
        if (!editor.isActiveWindow() && look % 4 == 3)
            hands.Key(QStringLiteral("Return"));
    }
    if (!editor.isActiveWindow()) {
        std::fputs("hotkey_round_timer: the editor did not get the focus\n", stderr);
        return 1;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    bool givenBack = false;
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        const QMimeData *data = clipboard->mimeData();
        if (!data || clipboard->ownsClipboard())
            return;
        // The composed text's marks: Linux's for clipboard managers, Windows' for its history.
        for (const QString &format : data->formats()) {
            if (format.contains(QLatin1String("passwordManagerHint")) ||
                format.contains(QLatin1String("ExcludeClipboardContentFromMonitorProcessing")))
                return;
        }
        givenBack = data->text() == UsersClipboard;
    });
    // One round more than asked, the first not counted: it is the program's first activation.
    for (int round = -1; round < rounds; ++round) {
        const QString word = QStringLiteral("round%1").arg(round);
        const QString wrapped = QStringLiteral("<strong>%1</strong>").arg(word);
        editor.setPlainText(word);
        editor.selectAll();
        clipboard->setText(UsersClipboard);
        QTest::qWait(100);
        givenBack = false;
        QElapsedTimer timer;
        hands.Key(QStringLiteral("ctrl+alt+b"));
        timer.start();
        const bool wrappedIn = WaitFor([&] { return editor.toPlainText() == wrapped; }, 5000);
        const qint64 text = wrappedIn ? timer.elapsed() : -1;
        // Looked at only when the clipboard changes hands: reading it while the composed text
        // is on it would count as the target reading it again. The program marks the composed
        // text for clipboard managers; the user's text is back when another program than this
        // one offers it again.
        const bool back = WaitFor([&] { return givenBack; }, 5000);
        const qint64 given = back ? timer.elapsed() : -1;
        if (round >= 0 && (text < 0 || given < 0))
            std::fprintf(stderr,
                         "hotkey_round_timer: round %d: the editor %s the focus and holds \"%s\"\n",
                         round, editor.isActiveWindow() ? "has" : "has not",
                         qPrintable(editor.toPlainText()));
        if (round >= 0) {
            std::printf("%lld %lld\n", static_cast<long long>(text), static_cast<long long>(given));
            std::fflush(stdout);
        }
        QTest::qWait(200);
    }
    return 0;
}
