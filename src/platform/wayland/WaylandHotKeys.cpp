// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/WaylandHotKeys.h"

#include "platform/wayland/CompositorBinding.h"

// Takes no keys itself: registering always succeeds, starting reports an empty list, and
// CompositorBindings writes configuration lines that run the program with a trigger, in sway's
// form if SWAYSOCK was set at construction.
WaylandHotKeys::WaylandHotKeys(const QString &programPath, QObject *parent)
    : HotKeys(parent), Program(ProgramForBinding(programPath)),
      Sway(qEnvironmentVariableIsSet("SWAYSOCK"))
{}

bool WaylandHotKeys::RegisterShortCut(int, TShortCut)
{
    return true;
}

void WaylandHotKeys::UnregisterShortCut(int) {}

QList<TShortCut> WaylandHotKeys::StartHotKeys(const QList<TShortCut> &)
{
    return {};
}

void WaylandHotKeys::StopHotKeys() {}

QStringList WaylandHotKeys::CompositorBindings(TShortCut ShortCut, const QString &Trigger,
                                               bool WithShift) const
{
    QStringList lines;
    const QString command = QStringLiteral("%1 --trigger %2").arg(Program, Trigger);
    const QString line = CompositorBinding(ShortCut, command, Sway);
    if (line.isEmpty())
        return lines;
    lines << line;
    // A shortcut without Shift gives two lines, the second adding Shift and --shift; one that
    // already holds Shift gives one.
    if (WithShift && !(ShortCut & scShift))
        lines << CompositorBinding(ShortCut | scShift, command + QStringLiteral(" --shift"), Sway);
    return lines;
}
