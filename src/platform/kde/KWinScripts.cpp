// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KWinScripts.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin");
const QString ReportPath = QStringLiteral("/com/velmora/Quilltag/KWinReport");

// A call to KWin, answered within a second or not at all.
QDBusMessage CallKWin(const QString &Path, const QString &Interface, const QString &Method,
                      const QVariantList &Arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(KWinService, Path, Interface, Method);
    call.setArguments(Arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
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
    const QString token =
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++Runs);
    const QString plugin = QStringLiteral("quilltag-") + token;
    const QString path = Folder.filePath(plugin + QStringLiteral(".js"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCWarning(lcPlatform, "a KWin script could not be written: %s",
                      qPrintable(file.errorString()));
            return std::nullopt;
        }
        const QString prelude =
            QStringLiteral("function report(text) { callDBus(%1, %2, %3, \"Report\", %4, "
                           "String(text)); }\n")
                .arg(Quoted(QDBusConnection::sessionBus().baseService()), Quoted(ReportPath),
                     Quoted(QStringLiteral("com.velmora.Quilltag.KWinReport")), Quoted(token));
        file.write((prelude + Body).toUtf8());
    }
    const QDBusMessage loaded =
        CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                 QStringLiteral("loadScript"), {path, plugin});
    const int id = loaded.type() == QDBusMessage::ReplyMessage && !loaded.arguments().isEmpty()
                       ? loaded.arguments().constFirst().toInt()
                       : -1;
    std::optional<QString> answer;
    if (id < 0) {
        qCWarning(lcPlatform, "KWin did not load a script: %s", qPrintable(loaded.errorMessage()));
    } else {
        // KWin 5 puts a loaded script at /<id>, KWin 6 under /Scripting.
        QDBusMessage ran;
        for (const QString &at :
             {QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id)}) {
            ran = CallKWin(at, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run"));
            if (ran.type() == QDBusMessage::ReplyMessage)
                break;
        }
        if (ran.type() != QDBusMessage::ReplyMessage)
            qCWarning(lcPlatform, "KWin did not run a script: %s", qPrintable(ran.errorMessage()));
        else if (WaitUntil([&] { return Reports.contains(token); }, Milliseconds))
            answer = Reports.take(token);
        else
            qCWarning(lcPlatform, "a KWin script did not answer within %d ms", Milliseconds);
    }
    CallKWin(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
             QStringLiteral("unloadScript"), {plugin});
    QFile::remove(path);
    // An answer that comes after its wait is over is not kept.
    Reports.remove(token);
    return answer;
}
