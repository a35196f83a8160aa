// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"

#include <QStringList>

// A desktop's clipboard for the swap's tests: one content and who owns it, other programs whose
// moves the test scripts, and a log of what the swap asked.
class ScriptedClipboardBackend : public ClipboardBackend
{
    Q_OBJECT

public:
    enum class Owner
    {
        Nobody,
        Program,
        Other
    };

    std::optional<Content> ReadContent() override;
    std::optional<QString> ForeignText() override;
    bool TakeEmpty() override;
    bool OfferText(const QString &Text, const Content &Extra, WindowId Reader) override;
    void GiveBack(const Content &Saved) override;
    QString LineBreak() const override { return QStringLiteral("\n"); }
    bool CopyNeedsFocus() const override { return NeedsFocus; }

    // Another program puts Data on the clipboard, and the swap is told.
    void OtherCopies(const Content &Data, bool Answers = true);
    // A program asks for the offered text.
    void Ask(Requester From, bool ForContent = true);

    static Content Text(const QString &Text);

    Owner HeldBy = Owner::Nobody;
    Content Held;
    // The other owner does not hand its content over.
    bool Silent = false;
    // The desktop takes no copy from a window without the focus.
    bool NeedsFocus = false;
    // The composed text's formats as last offered, and its reader.
    Content Offered;
    WindowId Reader = 0;
    QStringList Log;
};
