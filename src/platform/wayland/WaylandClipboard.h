#pragma once

#include "Clipboard.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>
#include <optional>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;
class WaylandConnection;

// The seat's clipboard through the compositor's data control, which works without the focus
// that Qt's own clipboard needs. The compositor's requests for the composed text play the part
// of X's selection requests: "read" means a request for the text itself after the paste keys,
// and no further request for a while. Every source the program offers carries a format of its
// own, so the program knows its own content when the compositor announces it.
class WaylandClipboard : public Clipboard
{
public:
    explicit WaylandClipboard(WaylandConnection &Connection);
    ~WaylandClipboard() override;
    WaylandClipboard(const WaylandClipboard &) = delete;
    WaylandClipboard &operator=(const WaylandClipboard &) = delete;

    bool Ready() const { return Device != nullptr; }

    bool SaveAndClear() override;
    std::optional<QString> CapturedText() override;
    // Reader is not used: the compositor does not say who asks. Requests that come before the
    // paste keys (a clipboard manager reading each new content) do not count.
    bool SetText(const QString &Text, WindowId Reader) override;
    void Restore() override;
    QString LineBreak() const override { return QStringLiteral("\n"); }

    // The paste keys are about to be played: requests for the composed text count from now on.
    void PasteKeysPlaying();

    // The format that marks the program's own content.
    static QString OwnFormat() { return QStringLiteral("application/x-quilltag-owner"); }

private:
    using Content = QList<QPair<QString, QByteArray>>;
    struct Offer
    {
        zwlr_data_control_offer_v1 *Handle = nullptr;
        QStringList Formats;
    };
    struct Source
    {
        zwlr_data_control_source_v1 *Handle = nullptr;
        Content Data;
        bool Composed = false;
    };

    static void OnDataOffer(void *Data, zwlr_data_control_device_v1 *Device,
                            zwlr_data_control_offer_v1 *Offer);
    static void OnSelection(void *Data, zwlr_data_control_device_v1 *Device,
                            zwlr_data_control_offer_v1 *Offer);
    static void OnFinished(void *Data, zwlr_data_control_device_v1 *Device);
    static void OnSend(void *Data, zwlr_data_control_source_v1 *Source, const char *Format,
                       int32_t Fd);
    static void OnCancelled(void *Data, zwlr_data_control_source_v1 *Source);

    // Puts the content on the clipboard as the program's own; an empty content too, so the
    // clipboard is not left empty for a manager to fill.
    Source *OfferContent(const Content &Data, bool Composed);
    // The content of another program's offer in one format; nothing when it did not answer.
    std::optional<QByteArray> Receive(const Offer &From, const QString &Format, int Milliseconds);
    // The text of another program's offer, empty when it has none, nothing when it does not
    // answer.
    std::optional<QString> TextOf(const Offer &From);
    void ForgetOffer(zwlr_data_control_offer_v1 *Handle);
    Offer *FindOffer(zwlr_data_control_offer_v1 *Handle);

    WaylandConnection &Connection;
    zwlr_data_control_device_v1 *Device = nullptr;
    QList<Offer> Offers;
    // The clipboard's current content as the compositor announced it; null when empty.
    zwlr_data_control_offer_v1 *Current = nullptr;
    QList<Source *> Sources;
    std::optional<Content> Saved;
    QString Offered;
    // The composed text's source while the clipboard holds it.
    Source *ComposedSource = nullptr;
    bool Offering = false;
    bool CountReads = false;
    bool TextRequested = false;
    bool TakenOver = false;
    QElapsedTimer SinceLastRequest;
    // From SaveAndClear until the target's copy has been taken.
    bool AwaitingCopy = false;
    bool CopyTaken = false;
    std::optional<QString> CopiedText;
};
