// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ClipboardSwap.h"

#include "platform/ClipUtil.h"
#include "platform/PlatformLog.h"

ClipboardSwap::ClipboardSwap(ClipboardBackend &backend, QObject *Parent)
    : QObject(Parent), Backend(backend)
{
    connect(&Backend, &ClipboardBackend::ForeignContentArrived, this,
            &ClipboardSwap::OnForeignContent);
    connect(&Backend, &ClipboardBackend::OfferRequested, this, &ClipboardSwap::OnOfferRequested);
}

ClipboardBackend::Content ClipboardSwap::ManagerMarks()
{
    return {{QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")},
            {QStringLiteral("application/x-copyq-hidden"), QByteArrayLiteral("1")}};
}

bool ClipboardSwap::Wait(const std::function<bool()> &Done, int Milliseconds)
{
    return WaitUntil(
        [&] {
            Backend.Poll();
            return Done();
        },
        Milliseconds);
}

bool ClipboardSwap::SaveAndClear()
{
    // Taking the clipboard from an owner that does not answer would lose its content.
    std::optional<ClipboardBackend::Content> saved = Backend.ReadContent();
    if (!saved) {
        qCWarning(lcPlatform, "the owner of the clipboard did not hand over its content");
        return false;
    }
    qCDebug(lcPlatform, "the clipboard's content was saved: %lld formats",
            static_cast<long long>(saved->size()));
    Backend.SetWatching(true);
    // An empty clipboard of the program's own until the target copies, so a clipboard manager
    // that fills an empty clipboard has nothing to fill.
    if (!Backend.TakeEmpty()) {
        Backend.SetWatching(false);
        qCWarning(lcPlatform, "the clipboard could not be taken");
        return false;
    }
    Saved = std::move(saved);
    Offering = false;
    AwaitingCopy = true;
    CopyKeysPlayed = false;
    CopyTaken = false;
    CopiedText.reset();
    return true;
}

void ClipboardSwap::CopyKeysPlaying()
{
    if (!AwaitingCopy)
        return;
    Backend.CatchUp();
    CopyKeysPlayed = AwaitingCopy;
}

void ClipboardSwap::OnForeignContent()
{
    if (AwaitingCopy) {
        // Before the copy keys, it is not the target's copy: a clipboard manager putting its
        // last text back, say.
        if (!CopyKeysPlayed) {
            qCDebug(lcPlatform, "content arrived before the copy keys; not the selection");
            return;
        }
        // Taken the moment it arrives: a later copy (in a dialog of the program) must not
        // replace it.
        qCDebug(lcPlatform, "the target has copied");
        AwaitingCopy = false;
        CopyTaken = true;
        CopiedText = Backend.ForeignText();
        if (!CopiedText)
            qCWarning(lcPlatform, "the target's copy could not be read");
    } else if (Offering) {
        // A clipboard manager may take the composed text over to keep it alive; anything else
        // is what the user copied since.
        const std::optional<QString> text = Backend.ForeignText();
        Replaced = true;
        TakenOver = text && *text == Offered;
    }
}

std::optional<QString> ClipboardSwap::CapturedText()
{
    // A target that copies nothing gives an empty selection, never the user's old text.
    if (!CopyTaken)
        Wait([this] { return CopyTaken; }, CopyWait);
    AwaitingCopy = false;
    if (!CopyTaken) {
        qCDebug(lcPlatform, "the target copied nothing");
        return QString();
    }
    qCDebug(lcPlatform, "the target's copy holds %lld characters",
            static_cast<long long>(CopiedText ? CopiedText->size() : -1));
    return CopiedText;
}

void ClipboardSwap::AwaitCopyBeforeFocusMoves()
{
    if (!Backend.CopyNeedsFocus() || !AwaitingCopy || CopyTaken)
        return;
    if (!Wait([this] { return CopyTaken; }, CopyBeforeFocusMoves))
        qCDebug(lcPlatform, "no copy before the focus moves: nothing may be selected");
}

std::optional<QString> ClipboardSwap::CapturedTextSoFar() const
{
    return CopyTaken ? CopiedText : std::nullopt;
}

std::optional<QString> ClipboardSwap::SavedText() const
{
    if (!Saved)
        return std::nullopt;
    // UTF-8 where the owner offers it, Latin-1 in X's STRING.
    for (const char *format : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"}) {
        for (const auto &[name, value] : *Saved) {
            if (name == QLatin1String(format))
                return QString::fromUtf8(value);
        }
    }
    for (const auto &[name, value] : *Saved) {
        if (name == u"STRING")
            return QString::fromLatin1(value);
    }
    return QString();
}

bool ClipboardSwap::SetText(const QString &Text, WindowId Reader)
{
    AwaitingCopy = false;
    Offered = Text;
    TextRequested = false;
    ReadAwaited = false;
    PasteKeysPlayed = false;
    Replaced = false;
    TakenOver = false;
    FirstRead = -1;
    SinceOffer.start();
    // Offering before the text is on the clipboard: the first request may come at once.
    Offering = true;
    Offering = Backend.OfferText(Text, ManagerMarks(), Reader);
    qCDebug(lcPlatform, "the composed text is offered");
    return Offering;
}

void ClipboardSwap::PasteKeysPlaying()
{
    if (!Offering)
        return;
    Backend.CatchUp();
    PasteKeysPlayed = Offering;
}

void ClipboardSwap::OnOfferRequested(ClipboardBackend::Requester From, bool ForContent)
{
    // A clipboard manager reads the text the moment it is offered; only the reader's requests,
    // or any after the paste keys where the desktop does not say who asks, mean the paste.
    if (!Offering || From == ClipboardBackend::Requester::Other)
        return;
    if (From == ClipboardBackend::Requester::Unknown && !PasteKeysPlayed) {
        qCDebug(lcPlatform, "the composed text was read before the paste keys");
        return;
    }
    if (ForContent) {
        if (!TextRequested) {
            FirstRead = SinceOffer.elapsed();
            qCDebug(lcPlatform, "the target reads the composed text");
        }
        TextRequested = true;
    }
    SinceLastRequest.start();
}

bool ClipboardSwap::AwaitRead()
{
    if (!Offering)
        return false;
    // A clipboard manager that took the text over serves the target out of sight: read, as far
    // as anyone can tell.
    if (ReadAwaited)
        return TextRequested || TakenOver;
    // Done once the target has read the text and stayed quiet a while (GTK asks several times
    // after one paste), or once the user copied something else. Read from a clipboard manager
    // that took the text over, out of sight, only the ceiling tells.
    Wait(
        [this] {
            if (TextRequested && SinceLastRequest.elapsed() >= QuietAfterRead)
                return true;
            return Replaced && !TakenOver;
        },
        ReadCeiling);
    ReadAwaited = true;
    return TextRequested || TakenOver;
}

void ClipboardSwap::Restore()
{
    if (Offering) {
        AwaitRead();
        if (!TextRequested)
            qCInfo(lcPlatform, "the composed text was not read within %d ms", ReadCeiling);
        Offering = false;
        PasteKeysPlayed = false;
        // Something copied after the composed text was offered wins over what was saved; the
        // composed text kept by a clipboard manager does not.
        if (Replaced && !TakenOver)
            Saved.reset();
    }
    AwaitingCopy = false;
    Backend.SetWatching(false);
    if (!Saved)
        return;
    qCDebug(lcPlatform, "the clipboard's content is given back: %lld formats",
            static_cast<long long>(Saved->size()));
    Backend.GiveBack(*Saved);
    Saved.reset();
}
