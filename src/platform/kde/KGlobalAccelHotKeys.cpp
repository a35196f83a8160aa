// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kde/KGlobalAccelHotKeys.h"

#include "platform/PlatformLog.h"
#include "platform/kde/QtKeyOfShortCut.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {

const QString Service = QStringLiteral("org.kde.kglobalaccel");
// The component's name goes into every action id, and Assignment and OnPressed compare with it to
// tell the program's own actions from others.
const QString Component = QStringLiteral("quilltag");
const QString ComponentName = QStringLiteral("Quilltag");

// The service's own: set the keys now and use them, rather than keys stored from before.
constexpr uint SetPresent = 0x2;
constexpr uint NoAutoloading = 0x4;

QDBusMessage Message(const QString &Method, const QVariantList &Arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), Method);
    call.setArguments(Arguments);
    return call;
}

// Blocks for up to 2000 ms. A failure comes back as a message of another type than ReplyMessage,
// so a caller that needs the answer checks the type before it reads the arguments.
QDBusMessage Call(const QString &Method, const QVariantList &Arguments)
{
    return QDBusConnection::sessionBus().call(Message(Method, Arguments), QDBus::Block, 2000);
}

// A call whose answer is known already: sent without waiting, in order with the others.
void Send(const QString &Method, const QVariantList &Arguments)
{
    QDBusConnection::sessionBus().send(Message(Method, Arguments));
}

// Id 1 gives "show-picker", id 2 gives "show-picker-2".
QString ActivationAction(int Id)
{
    return Id == 1 ? QStringLiteral("show-picker") : QStringLiteral("show-picker-%1").arg(Id);
}

// The name follows from the combination alone, in four hexadecimal digits: 0x0041 becomes
// "hot-key-0041". The same keys thus find the same action again, and StartHotKeys can compare two
// requests by these names.
QString HotKeyAction(TShortCut ShortCut)
{
    return QStringLiteral("hot-key-%1").arg(ShortCut, 4, 16, QChar(u'0'));
}

} // namespace

KGlobalAccelHotKeys::KGlobalAccelHotKeys(std::function<quint32(quint16)> ShiftedKeySymOf,
                                         QObject *Parent)
    : HotKeys(Parent), ShiftedKeySymOfKey(std::move(ShiftedKeySymOf))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(Service)) {
        qCWarning(lcPlatform, "KDE's global shortcuts service is not on the session bus");
        // Listening stays false, and with it Ready, Assign and Assignment give up at once instead
        // of calling a service that is not there.
        return;
    }
    const QDBusMessage component = Call(QStringLiteral("getComponent"), {Component});
    // The component exists once an action of it is registered; its path is known before.
    QString path = QStringLiteral("/component/") + Component;
    if (component.type() == QDBusMessage::ReplyMessage && !component.arguments().isEmpty())
        path = component.arguments().constFirst().value<QDBusObjectPath>().path();
    // One connection hears the presses of all the component's actions, including those registered
    // later; OnPressed sorts them by name.
    Listening = bus.connect(Service, path, QStringLiteral("org.kde.kglobalaccel.Component"),
                            QStringLiteral("globalShortcutPressed"), this,
                            SLOT(OnPressed(QString, QString, qlonglong)));
    if (!Listening)
        qCWarning(lcPlatform, "the global shortcuts cannot be heard: %s",
                  qPrintable(bus.lastError().message()));
}

KGlobalAccelHotKeys::~KGlobalAccelHotKeys()
{
    // The keys go back to the other programs; the actions stay known to System Settings. The
    // calls are waited for: the program is about to end.
    for (const QString &action : std::as_const(Known))
        Call(QStringLiteral("setInactive"), {ActionId(action)});
}

// The four strings the service expects: the first two identify the action, the last two are for
// display. Calls that only need to find an action leave out the friendly name, and the action's
// own name fills the place.
QStringList KGlobalAccelHotKeys::ActionId(const QString &Action, const QString &FriendlyName) const
{
    return {Component, Action, ComponentName, FriendlyName.isEmpty() ? Action : FriendlyName};
}

int KGlobalAccelHotKeys::ServiceKey(TShortCut ShortCut) const
{
    // The layout is asked only for a combination with Shift, and only for its key, the low byte.
    // Without Shift, or without a function to ask, QtKeyOfShortCut gets 0 for the shifted symbol.
    const quint32 shifted =
        (ShortCut & scShift) && ShiftedKeySymOfKey ? ShiftedKeySymOfKey(ShortCut & 0xFF) : 0;
    return QtKeyOfShortCut(ShortCut, shifted);
}

// Registers the action, asks for the key and compares what the service says it assigned with what
// was asked. Nothing but exactly that one key counts as success.
bool KGlobalAccelHotKeys::Assign(const QString &Action, const QString &FriendlyName,
                                 TShortCut ShortCut)
{
    const int key = ServiceKey(ShortCut);
    if (!Listening || key == 0)
        return false;
    Call(QStringLiteral("doRegister"), {ActionId(Action, FriendlyName)});
    // Noted before the key is requested, so the destructor also covers an action whose request got
    // no answer. Unregister takes it out again.
    Known << Action;
    const QDBusMessage reply =
        Call(QStringLiteral("setShortcut"),
             {ActionId(Action, FriendlyName), QVariant::fromValue(QList<int>{key}),
              SetPresent | NoAutoloading});
    const QList<int> assigned =
        reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? qdbus_cast<QList<int>>(reply.arguments().constFirst())
            : QList<int>();
    // Asked for one key, the service may answer with an empty list or a different key when the
    // combination is taken. Either differs from the list of the one key and leads to the refusal
    // below.
    if (assigned == QList<int>{key})
        return true;
    if (reply.type() != QDBusMessage::ReplyMessage)
        qCWarning(lcPlatform, "the global shortcuts service did not answer: %s",
                  qPrintable(reply.errorMessage()));
    else
        qCWarning(lcPlatform, "hot key 0x%04x: the global shortcuts service gave it otherwise",
                  ShortCut);
    // A refused action is removed again, so that it does not stay among the user's shortcuts
    // without its key.
    Unregister(Action);
    return false;
}

void KGlobalAccelHotKeys::Deactivate(const QString &Action)
{
    Send(QStringLiteral("setInactive"), {ActionId(Action)});
}

// Uses the same flags as Assign, but the answer is not looked at. It is therefore only for actions
// that Assign has already got through, which is what Watched holds.
void KGlobalAccelHotKeys::Reactivate(const QString &Action, TShortCut ShortCut)
{
    Send(QStringLiteral("setShortcut"),
         {ActionId(Action), QVariant::fromValue(QList<int>{ServiceKey(ShortCut)}),
          SetPresent | NoAutoloading});
}

void KGlobalAccelHotKeys::Unregister(const QString &Action)
{
    Call(QStringLiteral("unRegister"), {ActionId(Action)});
    Known.remove(Action);
}

bool KGlobalAccelHotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    // The old action goes first because the new one has the same name: unregistering it later
    // would remove the new keys. A ShortCut of 0 therefore just clears the id, and the result is
    // false.
    UnregisterShortCut(Id);
    const QString action = ActivationAction(Id);
    if (ShortCut == 0 || !Assign(action, QStringLiteral("Show the tag picker"), ShortCut))
        return false;
    RegisteredActions.insert(Id, action);
    return true;
}

void KGlobalAccelHotKeys::UnregisterShortCut(int Id)
{
    // For an unknown id take gives an empty string, so a second call does nothing.
    const QString action = RegisteredActions.take(Id);
    if (!action.isEmpty())
        Unregister(action);
}

// Goes one of two ways. After StopHotKeys, an unchanged request just wakes the kept actions; any
// other unregisters what is no longer wanted and assigns the rest anew, each with a blocking call.
// Returns the combinations the service refused.
QList<TShortCut> KGlobalAccelHotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    // Keyed by action name, so neither the order of ShortCuts nor a duplicate makes the request
    // look different from the last one.
    QMap<QString, TShortCut> wanted;
    for (const TShortCut shortCut : ShortCuts) {
        // With Shift too: Shift held while pressing a hot key asks for line breaks.
        for (const TShortCut variant : {shortCut, TShortCut(shortCut | scShift)}) {
            if (variant != 0)
                wanted.insert(HotKeyAction(variant), variant);
        }
    }
    // The same keys as before the picker opened: they were given then, and only come back,
    // without waiting, so that a hot key pressed right after the picker closes works.
    if (Resting && wanted == WantedLast) {
        for (auto it = Watched.cbegin(); it != Watched.cend(); ++it)
            Reactivate(it.key(), it.value());
        Resting = false;
        // The request is the same, so the refusals of the last full start are given again without
        // asking the service.
        return Refused;
    }
    Resting = false;
    // Hot keys cleared or switched off leave nothing behind in the user's shortcuts.
    for (auto it = Watched.cbegin(); it != Watched.cend(); ++it) {
        // Actions still wanted stay registered and are assigned again below. Watched is then
        // rebuilt from what the service grants this time.
        if (!wanted.contains(it.key()))
            Unregister(it.key());
    }
    Watched.clear();
    Refused.clear();
    for (const TShortCut shortCut : ShortCuts) {
        for (const TShortCut variant : {shortCut, TShortCut(shortCut | scShift)}) {
            const QString action = HotKeyAction(variant);
            // Two entries can lead to the same action. With Ctrl+A and Ctrl+Shift+A both in the
            // list, the first has already taken Ctrl+Shift+A as its variant with line breaks, and
            // the second finds it in Watched.
            if (variant == 0 || Watched.contains(action))
                continue;
            const QString friendly =
                variant == shortCut
                    ? QStringLiteral("Insert the tag of %1").arg(ShortCutToText(variant))
                    : QStringLiteral("Insert the tag of %1 with line breaks")
                          .arg(ShortCutToText(shortCut));
            // Only the combination itself is reported when refused. If just its Shift variant is
            // taken, the hot key still works without line breaks and the user is not told. The
            // check of Refused keeps a combination that is tried twice from being listed twice.
            if (Assign(action, friendly, variant))
                Watched.insert(action, variant);
            else if (variant == shortCut && !Refused.contains(shortCut))
                Refused << shortCut;
        }
    }
    // Holds the whole request, refused combinations included, since the next start is compared
    // with what was asked, not with what was given.
    WantedLast = wanted;
    return Refused;
}

void KGlobalAccelHotKeys::StopHotKeys()
{
    // Inactive, the keys reach the program's own windows (a key field in a dialog, say).
    for (auto it = Watched.cbegin(); it != Watched.cend(); ++it)
        Deactivate(it.key());
    // Watched is kept as it is, which lets the next StartHotKeys wake the same actions. The
    // activation hot keys in RegisteredActions are not touched and stay active.
    Resting = true;
}

QString KGlobalAccelHotKeys::Assignment(TShortCut ShortCut) const
{
    const int key = ServiceKey(ShortCut);
    if (!Listening || key == 0)
        return {};
    const QString name = ShortCutToText(ShortCut);
    // The service answers with the action that holds the key: its component, its name, and
    // the names the user sees.
    const QDBusMessage reply = Call(QStringLiteral("action"), {key});
    const QStringList holder =
        reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
            ? reply.arguments().constFirst().toStringList()
            : QStringList();
    if (holder.size() < 2)
        return QStringLiteral("KDE's global shortcuts: %1 is free; Quilltag takes it once the "
                              "dialog is closed with OK.")
            .arg(name);
    // A key that one of the program's own actions holds is no conflict, whichever action it is.
    if (holder.at(0) == Component)
        return QStringLiteral("KDE's global shortcuts: %1 is Quilltag's (System Settings, "
                              "Shortcuts, Quilltag).")
            .arg(name);
    // If the service leaves out the display names, the ids stand in: a holder of just "kwin" and
    // "Overview" reads as "kwin (Overview)".
    const QString program = holder.value(2, holder.at(0));
    const QString action = holder.value(3, holder.at(1));
    return QStringLiteral("KDE's global shortcuts: %1 belongs to %2 (%3), so Quilltag cannot "
                          "use it: choose another key, or free it in System Settings, Shortcuts.")
        .arg(name, program, action);
}

void KGlobalAccelHotKeys::OnPressed(const QString &PressedComponent, const QString &Action,
                                    qlonglong Timestamp)
{
    Q_UNUSED(Timestamp)
    if (PressedComponent != Component)
        return;
    qCDebug(lcPlatform, "global shortcut \"%s\" pressed", qPrintable(Action));
    // The map goes from id to action, so the action is searched among the values. The return after
    // a match keeps one press from raising both signals; a name found in neither map is ignored.
    for (auto it = RegisteredActions.cbegin(); it != RegisteredActions.cend(); ++it) {
        if (it.value() == Action) {
            Q_EMIT HotKeyPressed(it.key());
            return;
        }
    }
    if (const auto watched = Watched.constFind(Action); watched != Watched.cend())
        Q_EMIT TagHotKeyPressed(*watched);
}
