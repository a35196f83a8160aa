// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"

#include <QElapsedTimer>

class MutterRemoteDesktop;

// The clipboard through the selection calls of mutter's remote-desktop session, which work
// without the focus. The session lives for one activation: GNOME shows an indicator in its top
// bar while one does. Once the session stops, mutter keeps only one plain-text format of the
// content the session offered, up to 4 MiB, so a session that gave back more than that (a
// picture, rich text, a longer text) stays until another program takes the clipboard.
class GnomeClipboard : public ClipboardBackend
{
    Q_OBJECT

public:
    explicit GnomeClipboard(MutterRemoteDesktop &Session, QObject *Parent = nullptr);

    std::optional<Content> ReadContent() override;
    std::optional<QString> ForeignText() override;
    [[nodiscard]] bool TakeEmpty() override;
    [[nodiscard]] bool OfferText(const QString &Text, const Content &Extra,
                                 WindowId Reader) override;
    void GiveBack(const Content &Saved) override;
    void SetWatching(bool On) override;
    void CatchUp() override;
    // Mutter ignores a copy made by a window that has lost the keyboard focus.
    bool CopyNeedsFocus() const override { return true; }
    QString LineBreak() const override { return QStringLiteral("\n"); }

private:
    bool Offer(const Content &Offered, bool Text);
    // Lets mutter's own copy of the text take the clipboard; false when it did not keep one.
    bool HandOverToMutter(const Content &Saved);
    void OnOwnerChanged(const QStringList &Types, bool Own, bool Initial);
    void OnTransfer(const QString &Type, quint32 Serial);
    // Stops the session once no activation and no content of the user's needs it.
    void CloseWhenIdle();

    MutterRemoteDesktop &Session;
    Content Offered;
    bool OfferedText = false;
    bool Watching = false;
    // From the first read of an activation to its end.
    bool InUse = false;
    bool Holding = false;
    bool GivingBack = false;
    int Served = 0;
    QElapsedTimer SinceServed;
};
