// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QHash>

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

    // Acts as a press of a combination would.
    void Press(TShortCut ShortCut);

    QHash<int, TShortCut> Registered;
    QList<TShortCut> Watched;
    bool Watching = false;
    // Combinations that another program holds.
    QList<TShortCut> HeldElsewhere;
    // What a desktop's shortcuts service says of combinations.
    QHash<TShortCut, QString> Assignments;
};
