// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"

#include <optional>

// The Windows clipboard through a message-only window of the program's own, which listens to
// the clipboard's changes and owns what the program puts there. The composed text is offered
// with delayed rendering: the system asks the owner for it when a program reads it, and the
// window that has the clipboard open at that moment tells whose request it is.
//
// Content names: a registered format goes by its registered name; a predefined one by its
// constant's name ("CF_UNICODETEXT", "CF_DIB"), or "#" and its number when it has none. Text
// also comes as "UTF8_STRING", its UTF-8, where the swap looks for text; that entry is not put
// back.
class WindowsClipboard : public ClipboardBackend
{
    Q_OBJECT

public:
    explicit WindowsClipboard(QObject *Parent = nullptr);
    ~WindowsClipboard() override;

    std::optional<Content> ReadContent() override;
    std::optional<QString> ForeignText() override;
    bool TakeEmpty() override;
    bool OfferText(const QString &Text, const Content &Extra, WindowId Reader) override;
    void GiveBack(const Content &Saved) override;
    void SetWatching(bool On) override;
    void Poll() override;
    void CatchUp() override;
    // CR LF: many Windows programs keep a lone LF as it is (Notepad before Windows 10 showed no
    // break for it).
    QString LineBreak() const override { return QStringLiteral("\r\n"); }

private:
    // The window procedure's side: the class that registers it reaches the members.
    struct MessageWindow;

    // A message to the window; false leaves it to the default handling.
    bool HandleMessage(unsigned Message, quintptr WParam);
    // Whether the program's window owns the clipboard.
    bool Owned() const;
    // Puts the offered text on the clipboard, which its reader holds open, and tells of the
    // request.
    void RenderText(bool Tell);
    // Forgets the content the program put on the clipboard, now another's.
    void ForgetOwnContent();

    // The HWND of the message-only window; null when it could not be made.
    void *Window = nullptr;
    bool Watching = false;
    // What the program put on the clipboard, while the clipboard holds it.
    std::optional<Content> OwnContent;
    // The composed text while it is offered, and whether it has been handed over already (the
    // system keeps it then and asks no more).
    std::optional<QString> OfferedText;
    bool OfferRendered = false;
    // The process of the window that is to read the composed text; 0 when none was named.
    quint32 ReaderProcess = 0;
};
