// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QString>

// Hot keys on a wlroots compositor: no client may take keys from the others there, so the
// compositor's own configuration binds them to "quilltag --trigger", which reaches the running
// program. Nothing is refused here; the dialogs show the lines to bind.
class WaylandHotKeys : public HotKeys
{
    Q_OBJECT

public:
    // ProgramPath is the program that the bindings start.
    explicit WaylandHotKeys(const QString &ProgramPath, QObject *Parent = nullptr);

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;
    QStringList CompositorBindings(TShortCut ShortCut, const QString &Trigger,
                                   bool WithShift) const override;

private:
    QString Program;
    // sway reads "bindsym"; other wlroots compositors have their own words.
    bool Sway;
};
