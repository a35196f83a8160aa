// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clipboard.h"

#include <QStringList>

#include <functional>

// A clipboard for tests: holds one text, logs what was asked, and fails on request.
class FakeClipboard : public Clipboard
{
public:
    bool SaveAndClear() override;
    std::optional<QString> CapturedText() override;
    std::optional<QString> CapturedTextSoFar() const override;
    std::optional<QString> SavedText() const override { return Saved; }
    bool SetText(const QString &NewText, WindowId NewReader) override;
    bool AwaitRead() override
    {
        Requests << QStringLiteral("await read");
        return !Unread;
    }
    void Restore() override;
    QString LineBreak() const override { return NewLine; }

    QString Text;
    QString Saved;
    // The last text offered for a paste.
    QString LastSet;
    // The window that was to read it.
    WindowId Reader = 0;
    // Runs as Restore begins, where the real clipboard waits for the target to read the text.
    std::function<void()> DuringRestore;
    QStringList Requests;
    // The desktop's line break, LF as on X11 unless a test asks for another.
    QString NewLine = QStringLiteral("\n");
    // The user's content cannot be read, the copied selection cannot be read, the clipboard
    // cannot be taken for the composed text.
    bool SavedUnreadable = false;
    bool SelectionUnreadable = false;
    bool Unwritable = false;
    // The target never reads the offered text.
    bool Unread = false;
};
