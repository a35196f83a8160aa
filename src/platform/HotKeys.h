// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShortCut.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Key combinations pressed in any application: the activation hot key, registered under an id,
// and the group and tag hot keys, watched between StartHotKeys and StopHotKeys.
class HotKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes the combination for this program; false when another program holds it or the
    // keyboard has no such key.
    virtual bool RegisterShortCut(int Id, TShortCut ShortCut) = 0;
    virtual void UnregisterShortCut(int Id) = 0;
    // Watches every one of the combinations, and each with Shift added. Gives the combinations
    // that could not be taken (another program holds them, or the keyboard lacks the key).
    virtual QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) = 0;
    virtual void StopHotKeys() = 0;

    // Where the compositor and not the program takes hot keys, the lines of its configuration
    // that make the combination run "quilltag --trigger Trigger" (and, WithShift, the same
    // combination with Shift added run it with --shift); none where the program takes them.
    virtual QStringList CompositorBindings(TShortCut ShortCut, const QString &Trigger,
                                           bool WithShift) const
    {
        Q_UNUSED(ShortCut)
        Q_UNUSED(Trigger)
        Q_UNUSED(WithShift)
        return {};
    }

    // Where a service of the desktop assigns hot keys to programs, what it has done with the
    // combination, for the dialogs to show; empty where the program takes its hot keys itself.
    virtual QString Assignment(TShortCut ShortCut) const
    {
        Q_UNUSED(ShortCut)
        return {};
    }

    // Where the program writes its hot keys into the desktop's own keyboard shortcuts, which it
    // does only with the user's consent: what to ask (with its mnemonic), and the shortcuts it
    // writes for the hot keys it has now, one line each; empty where the program takes its hot keys
    // itself.
    virtual QString ShortcutConsentQuestion() const { return {}; }
    virtual QStringList ShortcutsToWrite() const { return {}; }
    // The user's answer: given, the shortcuts are written and kept in step with the hot keys;
    // withdrawn, every shortcut the program wrote is removed. The first answer of a run also
    // removes what an earlier run left without the consent.
    virtual void AllowShortcutWriting(bool Allowed) { Q_UNUSED(Allowed) }
    // The program ends: the shortcuts it wrote go with it, written again at its next start.
    virtual void RemoveWrittenShortcuts() {}

Q_SIGNALS:
    // A registered combination was pressed.
    void HotKeyPressed(int Id);
    // A watched combination was pressed; 0x2000 is added when Shift was held too.
    void TagHotKeyPressed(TShortCut ShortCut);
};
