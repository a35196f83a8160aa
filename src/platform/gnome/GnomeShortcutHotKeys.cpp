// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gnome/GnomeShortcutHotKeys.h"

#include "platform/PlatformLog.h"
#include "platform/gnome/GtkAccelerator.h"
#include "platform/wayland/CompositorBinding.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {

// Keeps GNOME's custom shortcuts in step with the program's hot keys. Registering, unregistering
// and starting hot keys only update Activation, ActivationRegistered and Watched and then call
// Write, which does nothing until AllowShortcutWriting has given consent. Wanted works out the
// full list from that state each time, so no caller has to track single entries. Clashes are
// looked up apart from writing, so they are reported without consent too.
constexpr int ActivationId = 1;

// The running settings daemon's media keys, which run the custom shortcuts.
bool MediaKeysRunning()
{
    // The tests run in this order because a bus that is not connected may have no interface object
    // to ask.
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(
               QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"));
}

} // namespace

GnomeShortcutHotKeys::GnomeShortcutHotKeys(const QString &ProgramPath, QObject *Parent)
    : HotKeys(Parent), Program(ProgramForBinding(ProgramPath))
{}

bool GnomeShortcutHotKeys::Available(QString &Why)
{
    // The schemas are checked first; whichever check fails fills Why, so the user is told of one
    // cause at a time.
    if (!GnomeCustomShortcuts::Available(Why))
        return false;
    if (!MediaKeysRunning()) {
        Why = QStringLiteral("GNOME's settings daemon (gsd-media-keys), which runs the custom "
                             "keyboard shortcuts, is not running");
        return false;
    }
    return true;
}

// False means that GNOME already uses the combination. The hot key is remembered even then, while
// Wanted leaves it out of what is written.
bool GnomeShortcutHotKeys::RegisterShortCut(int Id, TShortCut ShortCut)
{
    if (Id != ActivationId)
        return false;
    Activation = ShortCut;
    ActivationRegistered = true;
    Write();
    return Clashing({ShortCut}).isEmpty();
}

void GnomeShortcutHotKeys::UnregisterShortCut(int Id)
{
    if (Id != ActivationId)
        return;
    // Kept for the list of what is written: the properties take it away while they are open.
    ActivationRegistered = false;
    Write();
}

QList<TShortCut> GnomeShortcutHotKeys::StartHotKeys(const QList<TShortCut> &ShortCuts)
{
    // Every closing of the picker starts the hot keys: the settings are written only when the
    // hot keys changed.
    if (ShortCuts != Watched) {
        Watched = ShortCuts;
        Write();
    }
    return Clashing(Watched);
}

QList<TShortCut> GnomeShortcutHotKeys::Clashing(const QList<TShortCut> &ShortCuts) const
{
    QList<TShortCut> clashing;
    for (const TShortCut shortCut : ShortCuts) {
        const QString binding = GtkAccelerator(shortCut);
        if (!binding.isEmpty() && !Shortcuts.Clashes(binding).isEmpty())
            clashing << shortCut;
    }
    return clashing;
}

// Lists the activation hot key first, then the watched ones, then their Shift twins. With Ctrl+B
// and Ctrl+Shift+B both watched, the first loop takes both, so the second adds no twin for Ctrl+B;
// with Ctrl+B alone it adds Ctrl+Shift+B.
QList<GnomeShortcut> GnomeShortcutHotKeys::Wanted(bool WithActivation) const
{
    QList<GnomeShortcut> wanted;
    const auto add = [&](const QString &Id, const QString &Name, TShortCut ShortCut,
                         const QString &Trigger) {
        const QString binding = GtkAccelerator(ShortCut);
        // GNOME's own use of a combination wins; a second shortcut on it would do nothing.
        if (binding.isEmpty() || !Shortcuts.Clashes(binding).isEmpty())
            return;
        wanted << GnomeShortcut{Id, Name, QStringLiteral("%1 --trigger %2").arg(Program, Trigger),
                                binding};
    };
    if (WithActivation && Activation != 0)
        add(QStringLiteral("activate"), QStringLiteral("Quilltag: open the picker"), Activation,
            QStringLiteral("activate"));
    // The activation combination counts as taken even when it is not written, so no watched hot
    // key or twin moves onto it while it is unregistered.
    QList<TShortCut> taken = {Activation};
    for (const TShortCut shortCut : Watched) {
        if (shortCut == 0 || taken.contains(shortCut))
            continue;
        taken << shortCut;
        const QString key = ShortCutToText(shortCut);
        // The Id comes from the combination's number, not its place in the list, so reordering the
        // hot keys renames no entry. A value of 66 gives the Id "hotkey-66" and the trigger
        // "hotkey 66", and its twin gets "hotkey-66-shift".
        add(QStringLiteral("hotkey-%1").arg(shortCut), QStringLiteral("Quilltag: %1").arg(key),
            shortCut, QStringLiteral("hotkey %1").arg(shortCut));
    }
    // A hot key with Shift added inserts the tag's text with line breaks, unless the
    // combination with Shift is a hot key of its own.
    for (const TShortCut shortCut : Watched) {
        const TShortCut twin = shortCut | scShift;
        if (shortCut == 0 || taken.contains(twin))
            continue;
        taken << twin;
        add(QStringLiteral("hotkey-%1-shift").arg(shortCut),
            QStringLiteral("Quilltag: %1, with line breaks").arg(ShortCutToText(shortCut)), twin,
            QStringLiteral("hotkey %1 --shift").arg(shortCut));
    }
    return wanted;
}

void GnomeShortcutHotKeys::Write()
{
    if (!Allowed || Ending)
        return;
    if (!Shortcuts.Write(Wanted(ActivationRegistered)))
        qCWarning(lcPlatform, "GNOME's keyboard shortcuts could not be written");
}

void GnomeShortcutHotKeys::AllowShortcutWriting(bool Allow)
{
    const bool first = !Answered;
    Answered = true;
    if (Allow == Allowed && !first)
        return;
    Allowed = Allow;
    if (Allowed) {
        Write();
        return;
    }
    // A run that ended without its exit (a crash, a kill) leaves its shortcuts behind, and
    // GNOME would go on taking their keys from every program.
    if (first && Shortcuts.Written().isEmpty())
        return;
    if (first)
        qCInfo(lcPlatform, "Quilltag's GNOME shortcuts left by an earlier run are removed: "
                           "Quilltag may not write them");
    else
        qCInfo(lcPlatform, "the user withdrew the consent: Quilltag's GNOME shortcuts are removed");
    if (!Shortcuts.RemoveAll())
        qCWarning(lcPlatform, "Quilltag's GNOME keyboard shortcuts could not be removed");
}

void GnomeShortcutHotKeys::RemoveWrittenShortcuts()
{
    Ending = true;
    if (!Allowed)
        return;
    // While Quilltag is not running, its keys belong to the other programs again.
    if (!Shortcuts.RemoveAll())
        qCWarning(lcPlatform, "Quilltag's GNOME keyboard shortcuts could not be removed at exit");
}

QString GnomeShortcutHotKeys::ShortcutConsentQuestion() const
{
    return QStringLiteral("Let Quilltag write its hot keys into GNOME's keyboard &shortcuts");
}

QStringList GnomeShortcutHotKeys::ShortcutsToWrite() const
{
    QStringList lines;
    // The activation hot key is included even while it is unregistered, so the list shown to the
    // user is what consent will lead to.
    for (const GnomeShortcut &shortcut : Wanted(true))
        lines << QStringLiteral("%1: %2").arg(shortcut.Binding, shortcut.Command);
    return lines;
}

QString GnomeShortcutHotKeys::Assignment(TShortCut ShortCut) const
{
    const QString binding = GtkAccelerator(ShortCut);
    if (binding.isEmpty())
        return QString();
    // A clash is reported before missing consent, since giving consent would not make a
    // combination work that GNOME keeps for itself.
    const QStringList clashes = Shortcuts.Clashes(binding);
    if (!clashes.isEmpty())
        return QStringLiteral("GNOME uses %1 for: %2. Choose another key.")
            .arg(ShortCutToText(ShortCut), clashes.join(QStringLiteral("; ")));
    if (!Allowed)
        return QStringLiteral("GNOME runs this key for Quilltag once Quilltag may write its "
                              "keyboard shortcuts (Properties).");
    return QStringLiteral("A GNOME keyboard shortcut runs %1 for Quilltag.")
        .arg(ShortCutToText(ShortCut));
}
