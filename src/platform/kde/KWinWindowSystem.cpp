// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KWinWindowSystem.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUuid>
#include <QWindow>

#include <algorithm>

namespace {

// A look older than this is taken again for the listing and the foreground.
constexpr int LookReuse = 100;
// KWin gives the focus back by itself within some 20 ms of the picker's closing.
constexpr int OwnFocusReturn = 200;

// KWin 6 renamed its scripts' windows: clientList() is windowList(), activeClient is
// activeWindow. Every script begins with these, so that it runs on either.
const QString Generations = QStringLiteral(R"(
var kwin6 = typeof workspace.windowList === "function";
function allWindows() { return kwin6 ? workspace.windowList() : workspace.clientList(); }
function activeWindow() { return kwin6 ? workspace.activeWindow : workspace.activeClient; }
function activate(w) { if (kwin6) workspace.activeWindow = w; else workspace.activeClient = w; }
)");

// The active window and every window that a user works in or that is part of the desktop, as
// JSON. Notifications, tooltips and menus are left out.
const QString LookScript = Generations + QStringLiteral(R"(
var active = activeWindow();
var windows = [];
var all = allWindows();
for (var i = 0; i < all.length; ++i) {
    var w = all[i];
    if (!w.normalWindow && !w.dialog && !w.dock && !w.desktopWindow)
        continue;
    windows.push({id: w.internalId.toString(), pid: w.pid, cls: String(w.resourceClass),
                  stack: w.stackingOrder, minimized: w.minimized, dock: w.dock,
                  desktop: w.desktopWindow});
}
report(JSON.stringify({active: active ? active.internalId.toString() : "", windows: windows}));
)");

} // namespace

KWinWindowSystem::KWinWindowSystem()
{
    LastTaken.invalidate();
}

WindowId KWinWindowSystem::IdOf(const QString &KWinId) const
{
    // KWin's ids are UUIDs; anything else in an answer is no window (an id goes back into the
    // script that activates the window, so it must be nothing but an id).
    if (QUuid::fromString(KWinId).isNull())
        return 0;
    if (const auto known = Ids.constFind(KWinId); known != Ids.cend())
        return *known;
    const WindowId id = static_cast<WindowId>(Ids.size()) + 1;
    Ids.insert(KWinId, id);
    KWinIds.insert(id, KWinId);
    return id;
}

const KWinWindowSystem::Look &KWinWindowSystem::LookAt(int MaxAge) const
{
    if (LastTaken.isValid() && LastTaken.elapsed() <= MaxAge)
        return Last;
    Last = Look();
    LastTaken.start();
    const std::optional<QString> answer = Scripts.Run(LookScript);
    if (!answer)
        return Last;
    const QJsonObject seen = QJsonDocument::fromJson(answer->toUtf8()).object();
    const qint64 ownPid = QCoreApplication::applicationPid();
    QList<QPair<int, TopLevelWindow>> stacked;
    for (const QJsonValue &value : seen.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject window = value.toObject();
        TopLevelWindow listed;
        listed.Id = IdOf(window.value(QStringLiteral("id")).toString());
        listed.ClassName = window.value(QStringLiteral("cls")).toString();
        listed.Visible = !window.value(QStringLiteral("minimized")).toBool();
        listed.Dock = window.value(QStringLiteral("dock")).toBool();
        listed.Desktop = window.value(QStringLiteral("desktop")).toBool();
        listed.Own = window.value(QStringLiteral("pid")).toInteger() == ownPid;
        stacked.append({window.value(QStringLiteral("stack")).toInt(), listed});
    }
    // KWin counts the stacking order from the bottom.
    std::stable_sort(stacked.begin(), stacked.end(),
                     [](const auto &A, const auto &B) { return A.first > B.first; });
    for (const auto &[stack, window] : stacked)
        Last.Windows << window;
    Last.Active = IdOf(seen.value(QStringLiteral("active")).toString());
    return Last;
}

WindowId KWinWindowSystem::ForegroundWindow() const
{
    return LookAt(LookReuse).Active;
}

void KWinWindowSystem::SetForegroundWindow(WindowId Window)
{
    const QString kwinId = KWinIds.value(Window);
    if (kwinId.isEmpty())
        return;
    // Activating the window while KWin gives it the focus back on its own would tell it of
    // the focus twice over: the script is only for a window that KWin did not bring back.
    const QDeadlineTimer ownReturn(OwnFocusReturn);
    while (LookAt(0).Active != Window) {
        if (ownReturn.hasExpired())
            break;
        QThread::msleep(10);
    }
    if (Last.Active == Window)
        return;
    const QString script = Generations + QStringLiteral(R"(
var wanted = "%1";
var found = false;
var all = allWindows();
for (var i = 0; i < all.length; ++i) {
    if (all[i].internalId.toString() == wanted) {
        activate(all[i]);
        found = true;
        break;
    }
}
report(found ? "activated" : "gone");
)")
                                             .arg(kwinId);
    const std::optional<QString> answer = Scripts.Run(script);
    LastTaken.invalidate();
    if (answer && *answer != u"activated")
        qCInfo(lcPlatform, "the window to activate is gone");
}

void KWinWindowSystem::SetInputFocus(WindowId Window)
{
    Q_UNUSED(Window)
}

bool KWinWindowSystem::HasInputFocus(WindowId Window) const
{
    return Window != 0 && LookAt(0).Active == Window;
}

QList<TopLevelWindow> KWinWindowSystem::TopLevelWindows() const
{
    return LookAt(LookReuse).Windows;
}

void KWinWindowSystem::Beep()
{
    // KWin rings no bell for a client; a wrong key in a key field is shown by the field
    // staying as it was.
    qCDebug(lcPlatform, "no bell on this compositor");
}
