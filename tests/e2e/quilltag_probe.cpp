// SPDX-License-Identifier: GPL-3.0-or-later
// A small program on the platform layer for the end-to-end tests: it takes commands on standard
// input, one a line, and reports on standard output, one line each.
//   grab CODE        take the activation hot key CODE: "grab ok" or "grab refused"
//   ungrab           give the activation hot key back: "ungrabbed"
//   watch CODE...    watch group and tag hot keys
//   modifiers        "modifiers" and the names of the held Ctrl, Shift and Alt keys
//   keycodes         "keycodes" and the keycodes of Ctrl, Shift, Alt and Insert
//   capture          capture the selection of the window in front: "captured" and the text
//   insert TEXT      insert TEXT into the window in front: "inserted"
//   quit
// When the activation hot key is pressed it runs one round as an activation does: capture the
// selection of the window in front, insert it between "<b>" and "</b>", give the clipboard back,
// and report "round " and the selection, percent-encoded. A watched key reports "tag CODE".
// Started with --timings, each round line ends with three times in milliseconds: from the hot
// key's release to the selection read, from the insertion's start to the target fetching the
// text, and how long the composed text stayed on the clipboard.
#include "platform/ClipUtil.h"
#include "platform/x11/X11Desktop.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QUrl>

#include <cstdio>

#include <unistd.h>

namespace {

void Report(const QString &Line)
{
    std::fputs(qPrintable(Line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QString error;
    const std::unique_ptr<X11Desktop> desktop = X11Desktop::Create(error);
    if (!desktop) {
        std::fputs(qPrintable(error + u'\n'), stderr);
        return 1;
    }
    ClipUtil clip(desktop->Keys, desktop->Windows, desktop->Board);
    TShortCut activation = 0;
    const bool timings = application.arguments().contains(QStringLiteral("--timings"));

    QObject::connect(&desktop->HotKeyGrabs, &HotKeys::HotKeyPressed, [&](int) {
        const WindowId target = desktop->Windows.ForegroundWindow();
        WaitUntil([&] { return !clip.IsKeyDown(activation & 0xFF); }, 1500);
        QElapsedTimer timer;
        timer.start();
        if (!desktop->Board.SaveAndClear()) {
            Report(QStringLiteral("clipboard unreadable"));
            return;
        }
        if (!clip.CaptureSelection(target)) {
            desktop->Board.Restore();
            Report(QStringLiteral("no focus"));
            return;
        }
        const QString selection = desktop->Board.CapturedText().value_or(QString());
        const qint64 captured = timer.restart();
        const bool inserted =
            clip.InsertText(target, 0,
                            QStringLiteral("<b>") + selection + QStringLiteral("</b>")) ==
            ClipUtil::InsertResult::Inserted;
        desktop->Board.Restore();
        if (!inserted) {
            Report(QStringLiteral("clipboard unwritable"));
            return;
        }
        const qint64 offered = timer.elapsed();
        QString line =
            QStringLiteral("round ") + QString::fromLatin1(QUrl::toPercentEncoding(selection));
        if (timings) {
            line += QStringLiteral(" %1 %2 %3")
                        .arg(captured)
                        .arg(desktop->Board.MillisecondsUntilRead())
                        .arg(offered);
        }
        Report(line);
    });
    QObject::connect(&desktop->HotKeyGrabs, &HotKeys::TagHotKeyPressed,
                     [](TShortCut code) { Report(QStringLiteral("tag %1").arg(code)); });

    const auto run = [&](const QStringList &words) {
        const QString &command = words.first();
        if (command == QLatin1String("grab")) {
            activation = static_cast<TShortCut>(words.value(1).toUInt());
            const bool taken = desktop->HotKeyGrabs.RegisterShortCut(1, activation);
            Report(taken ? QStringLiteral("grab ok") : QStringLiteral("grab refused"));
        } else if (command == QLatin1String("ungrab")) {
            desktop->HotKeyGrabs.UnregisterShortCut(1);
            Report(QStringLiteral("ungrabbed"));
        } else if (command == QLatin1String("watch")) {
            QList<TShortCut> codes;
            for (const QString &word : words.mid(1))
                codes << static_cast<TShortCut>(word.toUInt());
            desktop->HotKeyGrabs.StartHotKeys(codes);
            Report(QStringLiteral("watching"));
        } else if (command == QLatin1String("modifiers")) {
            QStringList held = {QStringLiteral("modifiers")};
            const std::pair<quint8, const char *> modifiers[] = {
                {VK_CONTROL, "ctrl"}, {VK_SHIFT, "shift"}, {VK_MENU, "alt"}};
            for (const auto &[key, name] : modifiers) {
                if (clip.IsKeyDown(key))
                    held << QString::fromLatin1(name);
            }
            Report(held.join(u' '));
        } else if (command == QLatin1String("keycodes")) {
            QStringList codes = {QStringLiteral("keycodes")};
            for (const quint16 key : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_INSERT})
                codes << QString::number(desktop->Keys.ScanCode(key));
            Report(codes.join(u' '));
        } else if (command == QLatin1String("capture")) {
            if (!desktop->Board.SaveAndClear()) {
                Report(QStringLiteral("clipboard unreadable"));
                return;
            }
            if (!clip.CaptureSelection(desktop->Windows.ForegroundWindow())) {
                desktop->Board.Restore();
                Report(QStringLiteral("no focus"));
                return;
            }
            const QString selection = desktop->Board.CapturedText().value_or(QString());
            desktop->Board.Restore();
            Report(QStringLiteral("captured ") +
                   QString::fromLatin1(QUrl::toPercentEncoding(selection)));
        } else if (command == QLatin1String("insert")) {
            if (!desktop->Board.SaveAndClear()) {
                Report(QStringLiteral("clipboard unreadable"));
                return;
            }
            const bool inserted =
                clip.InsertText(desktop->Windows.ForegroundWindow(), 0, words.mid(1).join(u' ')) ==
                ClipUtil::InsertResult::Inserted;
            desktop->Board.Restore();
            Report(inserted ? QStringLiteral("inserted") : QStringLiteral("clipboard unwritable"));
        } else if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
        }
    };

    // Standard input is read as it comes, and split into lines here.
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t count = ::read(fileno(stdin), buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.first(end)).simplified();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                run(line.split(u' '));
        }
    });
    Report(QStringLiteral("ready"));
    return application.exec();
}
