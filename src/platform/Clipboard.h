#pragma once

#include <QString>

// The clipboard as an activation borrows it: the user's content is saved whole (every format)
// and given back afterwards; in between, the selection arrives and the composed text leaves.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    // Saves the user's content in all its formats and empties the clipboard.
    virtual void SaveAndClear() = 0;
    // The text that another program put on the clipboard since SaveAndClear, waiting a little
    // for it; empty when nothing arrived (the target copied nothing).
    virtual QString CapturedText() = 0;
    // Offers Text until another program has read it.
    virtual void SetText(const QString &Text) = 0;
    // Gives the saved content back: at once when nothing was offered (the picker was
    // cancelled), else once the text offered by SetText has been read (or after a ceiling), and
    // then only while the clipboard still holds that text.
    virtual void Restore() = 0;
};
