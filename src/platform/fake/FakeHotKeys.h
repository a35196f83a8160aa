// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QHash>
#include <QStringList>

#include <optional>

// Hot keys for tests: what is registered and watched, and presses the test makes up.
class FakeHotKeys : public HotKeys
{
    Q_OBJECT

public:
    using HotKeys::HotKeys;

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override { Registered.remove(Id); }
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;
    QString Assignment(TShortCut ShortCut) const override { return Assignments.value(ShortCut); }
    QString ShortcutConsentQuestion() const override { return ConsentQuestion; }
    QStringList ShortcutsToWrite() const override { return ToWrite; }
    void AllowShortcutWriting(bool Allowed) override { WritingAllowed = Allowed; }

    // Acts as a press of a combination would.
    void Press(TShortCut ShortCut);

    QHash<int, TShortCut> Registered;
    QList<TShortCut> Watched;
    bool Watching = false;
    // Combinations that another program holds.
    QList<TShortCut> HeldElsewhere;
    // What a desktop's shortcuts service says of combinations.
    QHash<TShortCut, QString> Assignments;
    // A desktop that runs the hot keys as its own shortcuts once the user consents.
    QString ConsentQuestion;
    QStringList ToWrite;
    std::optional<bool> WritingAllowed;
};
