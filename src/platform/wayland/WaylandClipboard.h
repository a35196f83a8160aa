// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"

#include <QStringList>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;
class WaylandConnection;

// The seat's clipboard through the compositor's data control, which works without the focus
// that Qt's own clipboard needs. The compositor's requests for the composed text play the part
// of X's selection requests, without saying who asks. Every source the program offers carries a
// format of its own, so the program knows its own content when the compositor announces it.
// Another program's offer is read when the swap asks for it, never inside a protocol event.
class WaylandClipboard : public ClipboardBackend
{
    Q_OBJECT

public:
    explicit WaylandClipboard(WaylandConnection &Connection);
    ~WaylandClipboard() override;
    WaylandClipboard(const WaylandClipboard &) = delete;
    WaylandClipboard &operator=(const WaylandClipboard &) = delete;

    bool Ready() const { return Device != nullptr; }

    std::optional<Content> ReadContent() override;
    std::optional<QString> ForeignText() override;
    bool TakeEmpty() override;
    bool OfferText(const QString &Text, const Content &Extra, WindowId Reader) override;
    void GiveBack(const Content &Saved) override;
    void CatchUp() override;
    QString LineBreak() const override { return QStringLiteral("\n"); }

    // The format that marks the program's own content.
    static QString OwnFormat() { return QStringLiteral("application/x-quilltag-owner"); }

private:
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
    // clipboard is not left empty for a manager to fill. False when the connection broke.
    bool OfferContent(const Content &Data, bool Composed);
    // The content of another program's offer in one format; nothing when it did not answer.
    std::optional<QByteArray> Receive(const Offer &From, const QString &Format, int Milliseconds);
    // The current offer when another program made it, else nothing.
    const Offer *ForeignOffer() const;
    void ForgetOffer(zwlr_data_control_offer_v1 *Handle);
    Offer *FindOffer(zwlr_data_control_offer_v1 *Handle);
    const Offer *FindOffer(zwlr_data_control_offer_v1 *Handle) const;

    WaylandConnection &Connection;
    zwlr_data_control_device_v1 *Device = nullptr;
    QList<Offer> Offers;
    // The clipboard's current content as the compositor announced it; null when empty.
    zwlr_data_control_offer_v1 *Current = nullptr;
    QList<Source *> Sources;
    // The program's source that the clipboard holds, while it does.
    Source *Selected = nullptr;
};
