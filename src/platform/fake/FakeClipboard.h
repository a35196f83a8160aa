#pragma once

#include "Clipboard.h"

#include <QStringList>

// A clipboard for tests: holds one text and logs what was asked.
class FakeClipboard : public Clipboard
{
public:
    void SaveAndClear() override;
    QString CapturedText() override { return Text; }
    void SetText(const QString &NewText) override;
    void Restore() override;

    QString Text;
    QString Saved;
    QStringList Requests;
};
