// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clipboard.h"
#include "platform/ClipboardBackend.h"

#include <QElapsedTimer>
#include <QObject>

#include <optional>

// The clipboard borrowed for an activation and given back, on any desktop's backend: the user's
// content saved in every format (an owner that does not answer is not robbed), the target's
// copy taken only once the copy keys have been played, the composed text offered with the
// clipboard managers' marks and kept until the target has read it, and the user's content given
// back only while the clipboard still holds the composed text (or a manager's copy of it).
class ClipboardSwap : public QObject, public Clipboard
{
    Q_OBJECT

public:
    explicit ClipboardSwap(ClipboardBackend &Backend, QObject *Parent = nullptr);

    bool SaveAndClear() override;
    void CopyKeysPlaying() override;
    std::optional<QString> CapturedText() override;
    std::optional<QString> CapturedTextSoFar() const override;
    void AwaitCopyBeforeFocusMoves() override;
    std::optional<QString> SavedText() const override;
    bool SetText(const QString &Text, WindowId Reader) override;
    void PasteKeysPlaying() override;
    bool TellsReader() const override { return Offering && Backend.TellsReader(); }
    bool AwaitRead() override;
    void Restore() override;
    QString LineBreak() const override { return Backend.LineBreak(); }

    // How long after the last SetText the target first asked for the text, -1 if never.
    qint64 MillisecondsUntilRead() const { return FirstRead; }

    // What marks the composed text for clipboard managers: KDE's mark for passwords (Klipper,
    // CopyQ from 7.1) and CopyQ's own (CopyQ 6) keep it out of their history.
    static ClipboardBackend::Content ManagerMarks();

private:
    void OnForeignContent();
    void OnOfferRequested(ClipboardBackend::Requester From, bool ForContent);
    // Waits, looking at the backend too, until Done or the time is up.
    bool Wait(const std::function<bool()> &Done, int Milliseconds);

    ClipboardBackend &Backend;
    // The user's content while it is borrowed.
    std::optional<ClipboardBackend::Content> Saved;

    // The capture: from SaveAndClear until the target's copy has been taken.
    bool AwaitingCopy = false;
    bool CopyKeysPlayed = false;
    bool CopyTaken = false;
    std::optional<QString> CopiedText;

    // The offer: from SetText until Restore.
    bool Offering = false;
    QString Offered;
    bool PasteKeysPlayed = false;
    bool TextRequested = false;
    // The wait for the read is over: a second one (Restore after the cursor keys) does not wait
    // the ceiling again.
    bool ReadAwaited = false;
    QElapsedTimer SinceLastRequest;
    QElapsedTimer SinceOffer;
    qint64 FirstRead = -1;
    // Another program put content on the clipboard after the offer; TakenOver when that
    // content is the composed text (a clipboard manager keeping it alive).
    bool Replaced = false;
    bool TakenOver = false;
};
