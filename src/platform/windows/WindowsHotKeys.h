// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeys.h"

#include <QHash>
#include <QTimer>

// Hot keys through RegisterHotKey on a message-only window of the program's own, whose
// WM_HOTKEY messages Qt's event loop hands to its window procedure. Windows refuses a
// combination that another program holds, and, registered without repeat, reports a held key
// once. The registered hot keys keep the caller's id, 0 to 0x0FFF; the watched ones are numbered
// from 0x1000 up, so the two never meet.
class WindowsHotKeys : public HotKeys
{
    Q_OBJECT

public:
    explicit WindowsHotKeys(QObject *Parent = nullptr);
    ~WindowsHotKeys() override;

    bool RegisterShortCut(int Id, TShortCut ShortCut) override;
    void UnregisterShortCut(int Id) override;
    QList<TShortCut> StartHotKeys(const QList<TShortCut> &ShortCuts) override;
    void StopHotKeys() override;

private:
    // The window procedure, which reaches the registrations.
    struct WindowProcedure;

    // RegisterHotKey for the combination under the window's id; false (and logged) when Windows
    // refuses it.
    bool Take(int HotKeyId, TShortCut ShortCut);
    void Release(int HotKeyId);
    // A WM_HOTKEY: what the id stands for now is sent on later, outside the window procedure.
    void Pressed(int HotKeyId);
    // True for a WM_HOTKEY of the combination whose press was reported and whose key is still
    // held: a repeat, not a press.
    bool Repeated(int HotKeyId, TShortCut ShortCut);
    void WatchRelease();

    // How often a held hot key's key is looked at until it is let go.
    static constexpr int ReleaseWatchInterval = 15;

    // The message-only window (an HWND).
    void *Window = nullptr;
    // The caller's id, and the combination registered under it.
    QHash<int, TShortCut> Registered;
    // The watched combinations, by their ids from 0x1000 up; Shift twins included.
    QHash<int, TShortCut> Watched;
    // The hot key whose key is held since its press was reported, -1 for none, and that key.
    int HeldId = -1;
    int HeldKey = 0;
    QTimer ReleaseWatch;
};
