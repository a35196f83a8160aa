// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"
#include "platform/gnome/GnomeCustomShortcuts.h"

#include <QString>

// Hot keys on GNOME: a plain program may not take keys there, but GNOME's settings daemon runs
// custom keyboard shortcuts. With the user's consent the program writes one per hot key (and
// one per Shift twin of a group or tag hot key), each running "quilltag --trigger", under
// paths of its own, and keeps them in step with the hot keys; without consent, or with the
// hot keys switched off, it writes none and removes what it wrote.
class GnomeShortcutHotKeys : public HotKeys
{
    Q_OBJECT

public:
    // ProgramPath is the program that the shortcuts start.
    explicit GnomeShortcutHotKeys(const QString &ProgramPath, QObject *Parent = nullptr);

    // Whether GNOME's custom shortcuts can run the hot keys here; Why says what is missing.
    static bool Available(QString &Why);

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    // The shortcuts stay while the picker is open, as a compositor's bindings do; a tag hot key
    // pressed then is refused by the running program.
    void StopHotKeys() override {}
    QString Assignment(TShortCut ShortCut) const override;
    QString ShortcutConsentQuestion() const override;
    QStringList ShortcutsToWrite() const override;
    void AllowShortcutWriting(bool Allowed) override;
    void RemoveWrittenShortcuts() override;

private:
    // The shortcuts for the hot keys as they are, consent or not; the activation hot key's
    // only WithActivation.
    QList<GnomeShortcut> Wanted(bool WithActivation) const;
    // Writes the wanted shortcuts, or none without consent.
    void Write();
    // The combinations among these that GNOME uses itself.
    QList<TShortCut> Clashing(const QList<TShortCut> &ShortCuts) const;

    QString Program;
    GnomeCustomShortcuts Shortcuts;
    bool Allowed = false;
    // Whether this run has had the user's answer yet.
    bool Answered = false;
    // The program is ending: nothing is written any more.
    bool Ending = false;
    TShortCut Activation = 0;
    bool ActivationRegistered = false;
    QList<TShortCut> Watched;
};
