// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KWinScripts.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin");
const QString ReportPath = QStringLiteral("/com/velmora/Quilltag/KWinReport");
// KWin answers a script's run within some 20 ms.
constexpr int QuickAnswer = 150;

// A call to KWin, answered within a second or not at all.
QDBusMessage CallKWin(const QString &Path, const QString &Interface, const QString &Method,
                      const QVariantList &Arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(KWinService, Path, Interface, Method);
    call.setArguments(Arguments);
    QElapsedTimer took;
    took.start();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
    qCDebug(lcPlatform, "KWin answered %s %s in %lld ms", qPrintable(Method), qPrintable(Path),
            took.elapsed());
    return reply;
}

// A JavaScript string literal of the text.
QString Quoted(const QString &Text)
{
    QString quoted = Text;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

} // namespace

KWinScripts::KWinScripts(QObject *Parent) : QObject(Parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(KWinService)) {
        qCWarning(lcPlatform, "KWin is not on the session bus: its scripts cannot be run");
        return;
    }
    if (!Folder.isValid()) {
        qCWarning(lcPlatform, "no folder for KWin's scripts: %s", qPrintable(Folder.errorString()));
        return;
    }
    Listening = bus.registerObject(ReportPath, this, QDBusConnection::ExportScriptableSlots);
    if (!Listening)
        qCWarning(lcPlatform, "the answers of KWin's scripts cannot be heard: %s",
                  qPrintable(bus.lastError().message()));
}

KWinScripts::~KWinScripts()
{
    if (Listening)
        QDBusConnection::sessionBus().unregisterObject(ReportPath);
}

void KWinScripts::Report(const QString &Token, const QString &Text)
{
    Reports.insert(Token, Text);
}

std::optional<QString> KWinScripts::Run(const QString &Body, int Milliseconds)
{
    if (!Listening)
        return std::nullopt;
    // KWin numbers a loaded script by how many scripts it holds, so a script that another
    // program loads and unloads at the same moment can take the same number, and then the
    // run reaches the other script or none: a script that does not answer is loaded again.
    constexpr int Attempts = 3;
    QStringList tokens;
    std::optional<QString> answer;
    for (int attempt = 0; attempt < Attempts && !answer; ++attempt) {
        const QString token =
            QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++Runs);
        tokens << token;
        const QString plugin = QStringLiteral("quilltag-") + token;
        const QString path = Folder.filePath(plugin + QStringLiteral(".js"));
        if (!WriteScript(path, token, Body))
            return std::nullopt;
        const QDBusMessage loaded =
            CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                     QStringLiteral("loadScript"), {path, plugin});
        const int id = loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty()
                           ? loaded.arguments().constFirst().toInt()
                           : -1;
        if (id < 0) {
            qCWarning(lcPlatform, "KWin did not load a script: %s",
                      qPrintable(loaded.errorMessage()));
        } else {
            // KWin 5 puts a loaded script at /<id>, KWin 6 under /Scripting: the place that
            // answered last is asked first.
            QStringList places = {QStringLiteral("/%1").arg(id),
                                  QStringLiteral("/Scripting/Script%1").arg(id)};
            if (UnderScripting)
                places.swapItemsAt(0, 1);
            QDBusMessage ran;
            for (const QString &at : std::as_const(places)) {
                ran = CallKWin(at, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
                if (ran.type() == QDBusMessage::ReplyMessage) {
                    UnderScripting = at.startsWith(QLatin1String("/Scripting/"));
                    break;
                }
            }
            const auto answered = [&] {
                for (const QString &asked : std::as_const(tokens)) {
                    if (Reports.contains(asked)) {
                        answer = Reports.take(asked);
                        return true;
                    }
                }
                return false;
            };
            // A script loaded right after another one was unloaded can share its number with
            // it while the other is still going away, and the run reaches that one: KWin's
            // start runs every loaded script that has not run, this one with them.
            if (ran.type() != QDBusMessage::ReplyMessage || !WaitUntil(answered, QuickAnswer)) {
                CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                         QStringLiteral("start"));
                if (!WaitUntil(answered, Milliseconds / Attempts))
                    qCInfo(lcPlatform, "a KWin script did not answer within %d ms",
                           Milliseconds / Attempts);
            }
        }
        CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                 QStringLiteral("unloadScript"), {plugin});
        QFile::remove(path);
    }
    // An answer that comes after its wait is over is not kept.
    for (const QString &asked : std::as_const(tokens))
        Reports.remove(asked);
    if (!answer)
        qCWarning(lcPlatform, "KWin's scripts did not answer");
    return answer;
}

bool KWinScripts::WriteScript(const QString &Path, const QString &Token, const QString &Body)
{
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcPlatform, "a KWin script could not be written: %s",
                  qPrintable(file.errorString()));
        return false;
    }
    const QString prelude =
        QStringLiteral("function report(text) { callDBus(%1, %2, %3, \"Report\", %4, "
                       "String(text)); }\n")
            .arg(Quoted(QDBusConnection::sessionBus().baseService()), Quoted(ReportPath),
                 Quoted(QStringLiteral("com.velmora.Quilltag.KWinReport")), Quoted(Token));
    return file.write((prelude + Body).toUtf8()) >= 0 && file.flush();
}
