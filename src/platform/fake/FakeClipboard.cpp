#include "FakeClipboard.h"

void FakeClipboard::SaveAndClear()
{
    Requests << QStringLiteral("save");
    Saved = Text;
    Text.clear();
}

void FakeClipboard::SetText(const QString &NewText)
{
    Requests << QStringLiteral("set");
    Text = NewText;
}

void FakeClipboard::Restore()
{
    Requests << QStringLiteral("restore");
    Text = Saved;
}
