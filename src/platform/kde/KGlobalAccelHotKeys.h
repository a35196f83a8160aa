// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>

// Hot keys through KDE's global shortcuts service (part of KWin on Wayland), over D-Bus: each
// combination is an action of the program's component, which the user also sees in System
// Settings. A combination that the service gives to another program, or changes, is refused.
// Hot keys stopped for a while (the picker is open) are only made inactive; those no longer
// wanted are unregistered.
class KGlobalAccelHotKeys : public HotKeys
{
    Q_OBJECT

public:
    // ShiftedKeySymOf tells what a key types with Shift in the user's layout, which is how
    // the service names a hot key with Shift on a key that is no letter.
    explicit KGlobalAccelHotKeys(std::function<quint32(quint16 VirtualKey)> ShiftedKeySymOf = {},
                                 QObject *Parent = nullptr);
    ~KGlobalAccelHotKeys() override;

    // False when the service is not on the session bus.
    bool Ready() const { return Listening; }

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;
    QString Assignment(TShortCut ShortCut) const override;

private Q_SLOTS:
    void OnPressed(const QString &Component, const QString &Action, qlonglong Timestamp);

private:
    // Gives the action the combination; false when the service assigned it otherwise.
    bool Assign(const QString &Action, const QString &FriendlyName, TShortCut ShortCut);
    void Deactivate(const QString &Action);
    // Gives an inactive action its keys again, without waiting for the answer.
    void Reactivate(const QString &Action, TShortCut ShortCut);
    void Unregister(const QString &Action);
    QStringList ActionId(const QString &Action, const QString &FriendlyName = QString()) const;
    // The combination as the service names it; 0 when it has no name there.
    int ServiceKey(TShortCut ShortCut) const;

    std::function<quint32(quint16 VirtualKey)> ShiftedKeySymOfKey;
    bool Listening = false;
    // The activation hot key's action by id, and the watched combinations by action.
    QHash<int, QString> RegisteredActions;
    QMap<QString, TShortCut> Watched;
    // What the last full start was asked for, and what of it the service gave otherwise.
    QMap<QString, TShortCut> WantedLast;
    QList<TShortCut> Refused;
    // Stopped for a while, with every action kept.
    bool Resting = false;
    // Every action this run gave keys to, so that none is left behind unregistered.
    QSet<QString> Known;
};
