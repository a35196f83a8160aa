#pragma once

#include "Clipboard.h"

#include <QStringList>

// A clipboard for tests: holds one text, logs what was asked, and fails on request.
class FakeClipboard : public Clipboard
{
public:
    bool SaveAndClear() override;
    std::optional<QString> CapturedText() override;
    bool SetText(const QString &NewText) override;
    void Restore() override;

    QString Text;
    QString Saved;
    QStringList Requests;
    // The user's content cannot be read, the copied selection cannot be read, the clipboard
    // cannot be taken for the composed text.
    bool SavedUnreadable = false;
    bool SelectionUnreadable = false;
    bool Unwritable = false;
};
